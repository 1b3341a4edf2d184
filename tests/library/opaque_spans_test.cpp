#include "library/opaque_spans.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"

namespace {

constexpr uint32_t kKey = 0x00FF00;

// Pixels from rows of text, top row first: '.' is the key colour, anything else visible.
std::vector<uint8_t> FromRows(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = px.data() + PixelOffset(x, y, w, h);
      const bool key = rows[y][x] == '.';
      p[0] = key ? 0x00 : static_cast<uint8_t>(x);
      p[1] = key ? 0xFF : static_cast<uint8_t>(y);
      p[2] = key ? 0x00 : 7;
    }
  }
  return px;
}

std::string RunsOf(const OpaqueSpans& spans, int32_t y) {
  std::string out;
  for (const OpaqueRun* r = spans.RowBegin(y); r != spans.RowEnd(y); ++r) {
    out += "[" + std::to_string(r->Begin) + "," + std::to_string(r->End) + ")";
  }
  return out;
}

TEST(OpaqueSpans, RunsOfEveryRow) {
  const std::vector<std::string> rows = {
      "........",  // nothing visible
      "########",  // all of it
      "#......#",  // both edges
      ".##..###",  //
      "...#....",  // one pixel
  };
  const std::vector<std::string> want = {"", "[0,8)", "[0,1)[7,8)", "[1,3)[5,8)", "[3,4)"};
  const std::vector<uint8_t> px = FromRows(rows);
  OpaqueSpans spans(px.data(), 8, 5, kKey);
  ASSERT_TRUE(spans.Usable());
  for (int y = 0; y < 5; ++y) EXPECT_EQ(RunsOf(spans, y), want[y]) << "row " << y;
  EXPECT_TRUE(spans.Describes(px.data(), 8, 5, kKey));
  EXPECT_FALSE(spans.Describes(px.data(), 8, 5, 0xFF00FF));
}

TEST(OpaqueSpans, SpeckledPicturesKeepNoRunsAndThinOnesDo) {
  struct Case {
    std::vector<std::string> rows;
    bool usable;
  };
  const Case cases[] = {
      {{"#.#.#.#.", ".#.#.#.#", "#.#.#.#."}, false},  // a run every second pixel
      {{"#", "#", ".", "#"}, true},                   // one column: one run a row at most
      {{"#.", ".#"}, true},
      {{"#.#", "#.."}, false},  // three runs in six pixels
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> px = FromRows(c.rows);
    OpaqueSpans spans(px.data(), static_cast<int32_t>(c.rows[0].size()),
                      static_cast<int32_t>(c.rows.size()), kKey);
    EXPECT_EQ(spans.Usable(), c.usable) << c.rows[0];
  }
  EXPECT_FALSE(OpaqueSpans(nullptr, 4, 4, kKey).Usable());
  const std::vector<uint8_t> px = FromRows({"##"});
  EXPECT_FALSE(OpaqueSpans(px.data(), 0, 1, kKey).Usable());
  EXPECT_FALSE(OpaqueSpans(px.data(), 2, 0, kKey).Usable());
}

// A width x height picture whose key pixels come in clumps; `holes` of 8 is a quarter key.
std::vector<uint8_t> Clumpy(int w, int h, int holes, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < px.size(); i += 3) {
    const bool key = static_cast<int>(random() % 32) < holes;
    px[i] = key ? 0x00 : static_cast<uint8_t>(random());
    px[i + 1] = key ? 0xFF : static_cast<uint8_t>(random());
    px[i + 2] = key ? 0x00 : static_cast<uint8_t>(random() % 3);  // black now and then
  }
  return px;
}

struct Target {
  Target() : surface(48, 40, nullptr), port(&surface, 5, 4, 36, 30) {
    for (size_t i = 0; i < surface.Pixels.size(); ++i) {
      surface.Pixels[i] = static_cast<uint8_t>(i * 7);
    }
  }
  TDrawingInterface surface;
  TCanvasPort port;
};

// Drawing a picture through its runs gives exactly what testing every pixel gives (the way
// pixels the sprite holds itself are drawn), for every clip, blend and recolouring.
TEST(OpaqueSpans, DrawingByRunsMatchesTestingEveryPixel) {
  struct Place {
    double x, y;
  };
  const Place places[] = {{3, 4},   {-7, 2},  {25, 5},    {4, -9},   {6, 20},
                          {-9, -8}, {28, 22}, {-30, -30}, {40.9, 3}, {-0.5, 2.7}};
  const int densities[] = {0, 3, 12, 31, 32};
  for (int holes : densities) {
    std::vector<uint8_t> px = Clumpy(17, 13, holes, static_cast<uint32_t>(holes) + 1);
    TSpriteBitmap picture;
    picture.SetDimensions(17, 13);
    picture.ColourKey = kKey;
    picture.PixelData = px.data();
    picture.Loaded = true;
    for (const Place& at : places) {
      for (int variant = 0; variant < 8; ++variant) {
        const uint8_t translucency = variant & 1 ? 77 : 0;
        const bool recolour = (variant & 2) != 0;
        const bool opaque = (variant & 4) != 0;
        Target by_runs, by_pixels;
        TSprite borrowed(&by_runs.port), own(&by_pixels.port);
        borrowed.SetBitmap(&picture, false);
        own.SetImage(px.data(), 17, 13, kKey, 0, 0, false);
        for (TSprite* s : {&borrowed, &own}) {
          s->Translucency = translucency;
          s->Opaque = opaque;
          if (recolour) {
            s->DrawRecoloured(at.x, at.y, 0x123456);
          } else {
            s->Draw(at.x, at.y);
          }
        }
        ASSERT_EQ(by_runs.surface.Pixels, by_pixels.surface.Pixels)
            << "holes " << holes << " at " << at.x << "," << at.y << " variant " << variant;
      }
    }
  }
}

TEST(OpaqueSpans, RunsFollowWritesThroughABorrowingSpriteAndAnotherKey) {
  std::vector<uint8_t> px = Clumpy(12, 6, 10, 3);
  TSpriteBitmap picture;
  picture.SetDimensions(12, 6);
  picture.ColourKey = kKey;
  picture.PixelData = px.data();
  picture.Loaded = true;
  Target first;
  TSprite drawer(&first.port);
  drawer.SetBitmap(&picture, false);
  drawer.Draw(0, 0);  // the runs exist now
  // Another sprite on the same picture paints a visible row into it and a hole.
  TSprite painter;
  painter.SetBitmap(&picture, false);
  for (int x = 0; x < 12; ++x) painter.SetPixel(x, 2, 0x000080);
  painter.SetPixel(5, 4, kKey);
  // A key other than the picture's is honoured too.
  for (uint32_t key : {kKey, 0x000080u}) {
    Target by_runs, by_pixels;
    drawer.Port = &by_runs.port;
    drawer.SetColourKey(key);
    drawer.Draw(1, 1);
    TSprite own(&by_pixels.port);
    own.SetImage(px.data(), 12, 6, key, 0, 0, false);
    own.Draw(1, 1);
    EXPECT_EQ(by_runs.surface.Pixels, by_pixels.surface.Pixels) << key;
  }
  // Unloading drops the runs with the pixels.
  picture.Unload();
  EXPECT_EQ(picture.Spans(), nullptr);
}

}  // namespace
