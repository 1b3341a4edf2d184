#include "platform/presentation.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PresentationTest, WindowedPictureSitsAtOriginAtItsOutputSize) {
  Rect r = PictureRect(1280, 960, 1280, 960, 640, 480, false);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 1280);
  EXPECT_EQ(r.h, 960);
}

TEST(PresentationTest, FullScreenKeepsFourToThreeWithBars) {
  struct Case {
    int cw, ch;
    Rect expected;
  };
  const Case cases[] = {
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
      {640, 480, {0, 0, 640, 480}},        // exact fit
  };
  for (const Case& c : cases) {
    Rect r = PictureRect(c.cw, c.ch, 640, 480, 640, 480, true);
    EXPECT_EQ(r.x, c.expected.x) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.y, c.expected.y) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.w, c.expected.w) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.h, c.expected.h) << c.cw << "x" << c.ch;
  }
}

TEST(PresentationTest, MouseMapsIntoFrameBuffer) {
  struct Case {
    Rect picture;
    int x, y;
    int ex, ey;
  };
  const Case cases[] = {
      {{0, 0, 1280, 960}, 1279, 959, 639, 479},  // stretched window, far corner
      {{0, 0, 1280, 960}, 0, 0, 0, 0},
      {{0, 0, 1280, 960}, 641, 3, 320, 1},     // truncated toward zero
      {{0, 0, 640, 480}, 100, 200, 100, 200},  // native size
      {{240, 0, 1440, 1080}, 240, 0, 0, 0},    // full screen, left edge of the picture
      {{240, 0, 1440, 1080}, 1679, 1079, 639, 479},
      {{240, 0, 1440, 1080}, 10, 500, 0, 222},      // on the left bar: clamped
      {{240, 0, 1440, 1080}, 1900, 500, 639, 222},  // on the right bar: clamped
      {{0, 0, 0, 0}, 0, 0, 0, 0},                   // a zero-sized window counts as one pixel
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    MapToPicture(c.picture, 640, 480, c.x, c.y, x, y);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace platform
