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

TEST(PresentationTest, WholeFactorScalingFitsTheLargestMultipleWithBars) {
  struct Case {
    int cw, ch;
    int factor;
    Rect expected;
  };
  const Case cases[] = {
      {1280, 1024, 2, {0, 32, 1280, 960}},    // bars above and below
      {1920, 1080, 2, {320, 60, 1280, 960}},  // 2.25 high: bars all round
      {640, 480, 1, {0, 0, 640, 480}},        // exact fit
      {1920, 1440, 3, {0, 0, 1920, 1440}},
      {1919, 1440, 2, {319, 240, 1280, 960}},  // one pixel short of 3
      {639, 479, 1, {0, 0, 640, 480}},         // smaller: never 0, kept at the origin
      {2000, 300, 1, {680, 0, 640, 480}},      // too low, wide enough: centred across
      {0, 0, 1, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeScaleFactor(c.cw, c.ch, 640, 480), c.factor) << c.cw << "x" << c.ch;
    Rect r = WholeScaledRect(c.cw, c.ch, 640, 480);
    EXPECT_EQ(r.x, c.expected.x) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.y, c.expected.y) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.w, c.expected.w) << c.cw << "x" << c.ch;
    EXPECT_EQ(r.h, c.expected.h) << c.cw << "x" << c.ch;
  }
}

TEST(PresentationTest, MouseMapsBackThroughAWholeFactor) {
  const Rect picture = WholeScaledRect(1920, 1080, 640, 480);  // x2 at (320, 60)
  struct Case {
    int x, y, ex, ey;
  };
  const Case cases[] = {
      {320, 60, 0, 0},        {321, 61, 0, 0},    {322, 62, 1, 1},  // two screen pixels each
      {1599, 1019, 639, 479}, {100, 500, 0, 220},                   // left bar: clamped to the edge
      {1900, 1070, 639, 479},                                       // corner bar
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    MapToPicture(picture, 640, 480, c.x, c.y, x, y);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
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
