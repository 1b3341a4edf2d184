/*
 * Tests how TSpriteBitmap derives new pictures from a parent: cut-outs, mirrors, scaled copies and
 * size-limited fitted copies. Each parent is a canvas TSprite filled with a coordinate pattern and
 * wrapped by FromSprite, so every derived pixel can be checked against the parent coordinate it
 * should come from. Derived pictures start unloaded, and PixelOf locks before reading raw bytes.
 */
#include "library/sprite_bitmap.h"

#include <gtest/gtest.h>

#include "library/frame_buffer.h"
#include "library/sprite.h"

namespace {

constexpr uint32_t kKey = 0x00FF00;

// x goes in the top byte and y in the middle byte, each wrapped to 8 bits; the low byte is 1, so
// no pattern pixel equals the key 0x00FF00.
uint32_t Pattern(int x, int y) {
  return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 1;
}

// A parent picture over a canvas sprite's pixels, Pattern everywhere.
struct Parent {
  Parent(int16_t w, int16_t h) {
    canvas.NewImage(w, h);
    canvas.SetColourKey(kKey);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) canvas.SetPixel(x, y, Pattern(x, y));
    // FromSprite's bitmap uses the canvas's pixels, and canvas is declared first, so the bitmap is
    // destroyed before the pixels it refers to.
    bitmap = TSpriteBitmap::FromSprite(canvas);
  }
  TSprite canvas;
  std::unique_ptr<TSpriteBitmap> bitmap;
};

uint32_t PixelOf(TSpriteBitmap& b, int x, int y) {
  b.Lock();
  const uint8_t* p = b.PixelData + PixelOffset(x, y, b.Width, b.Height);
  b.Unlock();
  // Byte 0 of a pixel becomes the top byte, matching how Pattern packs x.
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

TEST(SpriteBitmap, CutOutHoldsTheParentsRectangle) {
  Parent parent(256, 50);
  // Corners here are left, top, right, bottom with right and bottom exclusive: 0..64 gives width
  // 64. The inner cut (100,10)-(103,12) is 3 x 2, so its pixel (2,1) is parent (102,11). The last
  // argument sets Disposable.
  auto cut = TSpriteBitmap::MakeCutOut(parent.bitmap.get(), 0, 0, 64, 50, false);
  EXPECT_EQ(cut->Width, 64);
  EXPECT_EQ(cut->Height, 50);
  EXPECT_EQ(cut->ColourKey, kKey);
  EXPECT_FALSE(cut->Loaded);
  EXPECT_TRUE(cut->Name.empty());
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelOf(*cut, x, y), Pattern(x, y));
  auto inner = TSpriteBitmap::MakeCutOut(parent.bitmap.get(), 100, 10, 103, 12, true);
  EXPECT_TRUE(inner->Disposable);
  EXPECT_EQ(PixelOf(*inner, 2, 1), Pattern(102, 11));
}

TEST(SpriteBitmap, CutOutReachingPastTheParentIsClippedToIt) {
  Parent parent(4, 3);
  // Corners (-2,-1)-(6,5) give an 8 x 6 picture. Cut pixel (x, y) maps to parent (x-2, y-1), and
  // positions outside the 4 x 3 parent hold the key colour.
  auto cut = TSpriteBitmap::MakeCutOut(parent.bitmap.get(), -2, -1, 6, 5, false);
  ASSERT_EQ(cut->Width, 8);
  ASSERT_EQ(cut->Height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      int px = x - 2, py = y - 1;
      bool inside = px >= 0 && py >= 0 && px < 4 && py < 3;
      ASSERT_EQ(PixelOf(*cut, x, y), inside ? Pattern(px, py) : kKey) << x << "," << y;
    }
  }
  // Neither rectangle encloses anything: (5,0)-(5,3) has no width, and (3,2)-(1,1) runs backwards.
  // Both give width 0 and size 0, yet Lock still marks them loaded.
  for (auto rect : {std::array{5, 0, 5, 3}, std::array{3, 2, 1, 1}}) {
    auto empty =
        TSpriteBitmap::MakeCutOut(parent.bitmap.get(), rect[0], rect[1], rect[2], rect[3], false);
    EXPECT_EQ(empty->Width, 0);
    EXPECT_EQ(empty->Size, 0u);
    empty->Lock();
    EXPECT_TRUE(empty->Loaded);
  }
}

TEST(SpriteBitmap, MirrorReversesEveryRow) {
  Parent parent(5, 2);
  auto mirror = TSpriteBitmap::MakeMirror(parent.bitmap.get());
  EXPECT_EQ(TSpriteBitmap::MakeMirror(nullptr), nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(*mirror, x, y), Pattern(4 - x, y));
}

TEST(SpriteBitmap, ScaledCopyAveragesAndKeepsTransparency) {
  TSprite canvas;
  canvas.NewImage(4, 4);
  canvas.SetColourKey(kKey);
  canvas.ClearToKey();
  // Top-left block: two pixels 10 and 30 (per channel) plus two transparent ones.
  canvas.SetPixel(0, 0, 0x0A0A0A);
  canvas.SetPixel(1, 1, 0x1E1E1E);
  // Top-right block: opaque 0x101010 everywhere.
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) canvas.SetPixel(x, y, 0x101010);
  // Bottom-left block: one pixel.
  canvas.SetPixel(0, 3, 0x030201);
  auto parent = TSpriteBitmap::FromSprite(canvas);
  auto scaled = TSpriteBitmap::MakeScaled(parent.get(), 2, 2);
  // Each 2 x 2 block averages only its opaque pixels: (10 + 30) / 2 = 20 = 0x14 per channel. A
  // block with one opaque pixel keeps it, and an all-key block stays key.
  EXPECT_EQ(PixelOf(*scaled, 0, 0), 0x141414u);
  EXPECT_EQ(PixelOf(*scaled, 1, 0), 0x101010u);
  EXPECT_EQ(PixelOf(*scaled, 0, 1), 0x030201u);
  EXPECT_EQ(PixelOf(*scaled, 1, 1), kKey);
}

TEST(SpriteBitmap, ScalingToOddSizesStaysInsideTheParent) {
  Parent parent(7, 5);
  // Covers sizes that do not divide 7 x 5 evenly, the same size, 1 x 1, zero and negative widths.
  // Each result must lock as loaded, with width clamped at 0.
  for (auto [w, h] : {std::pair{3, 2}, {2, 3}, {6, 4}, {7, 5}, {1, 1}, {0, 4}, {-3, 2}}) {
    auto scaled = TSpriteBitmap::MakeScaled(parent.bitmap.get(), w, h);
    scaled->Lock();
    EXPECT_TRUE(scaled->Loaded);
    EXPECT_EQ(scaled->Width, std::max(w, 0));
  }
  // Scaling to the parent's own size must reproduce it pixel for pixel.
  auto same = TSpriteBitmap::MakeScaled(parent.bitmap.get(), 7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(*same, x, y), Pattern(x, y));
}

TEST(SpriteBitmap, FittedNeverEnlargesAndKeepsTheAspect) {
  Parent parent(100, 50);
  struct Case {
    int max_w, max_h, w, h;
  };
  // The 2:1 aspect is kept and nothing grows. A 40 x 40 limit gives 40 x 20, and 200 x 200 leaves
  // 100 x 50. A 100 x 10 limit gives 20 x 10 because height is the tighter bound.
  for (Case c : {Case{40, 40, 40, 20}, Case{200, 200, 100, 50}, Case{100, 10, 20, 10},
                 Case{100, 50, 100, 50}, Case{0, 0, 0, 0}}) {
    auto fitted = TSpriteBitmap::MakeFitted(parent.bitmap.get(), c.max_w, c.max_h);
    EXPECT_EQ(fitted->Width, c.w) << c.max_w << "x" << c.max_h;
    EXPECT_EQ(fitted->Height, c.h) << c.max_w << "x" << c.max_h;
  }
  Parent flat(0, 5);
  // A parent of zero width fits to zero width.
  auto fitted = TSpriteBitmap::MakeFitted(flat.bitmap.get(), 10, 10);
  EXPECT_EQ(fitted->Width, 0);
}

}  // namespace
