/*
 * Tests TSprite drawing and pixel editing on a TDrawingInterface surface seen through a
 * TCanvasPort window. Drawing tests check every surface pixel against an independently computed
 * expectation. They cover clipping to the overlap of sprite and port, colour-key and translucency
 * blending, and the result codes for a missing port, a missing image or a hidden sprite. The rest
 * cover bounds-checked pixel access, region copies, mirroring, borrowed versus private images, and
 * the half-open Contains.
 */
#include "library/sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"

namespace {

constexpr uint32_t kBackground = 0x00102030;

uint32_t Pattern(int x, int y) {
  // Gives each pixel a distinct colour: x+1 in the top byte, y+1 in the middle byte and 0x40 low.
  // No pixel can equal zero or the 0x00FF00 key.
  return 0x00010000u * (x + 1) + 0x100u * (y + 1) + 0x40;
}

void Fill(TDrawingInterface& s, uint32_t colour) {
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) s.SetPixel(x, y, colour);
}

struct ClipCase {
  double x, y;
};

class SpriteClipping : public ::testing::TestWithParam<ClipCase> {};

// A 6 x 4 sprite drawn into a 16 x 10 port placed at (4, 3) of a 32 x 24 surface: every
// surface pixel must show the sprite exactly where sprite and port overlap, else stay as it
// was.
TEST_P(SpriteClipping, DrawsExactlyTheOverlapOfSpriteAndPort) {
  TDrawingInterface surface(32, 24, nullptr);
  Fill(surface, kBackground);
  TCanvasPort port(&surface, 4, 3, 16, 10);
  TSprite sprite(&port);
  sprite.NewImage(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) sprite.SetPixel(x, y, Pattern(x, y));
  sprite.SetColourKey(0x00FF00);
  const ClipCase c = GetParam();
  EXPECT_EQ(sprite.Draw(c.x, c.y), TSprite::kDrawn);
  // Positions of a million or more, and NaN (every comparison with NaN is false), must draw
  // nothing. An offset of 2^30 puts the sprite outside every port.
  const bool far = !(std::fabs(c.x) < 1e6 && std::fabs(c.y) < 1e6);
  // Finite positions are truncated toward zero, so -0.5 places the sprite at column 0, not -1.
  const int ox = far ? 1 << 30 : static_cast<int>(std::trunc(c.x));
  const int oy = far ? 1 << 30 : static_cast<int>(std::trunc(c.y));
  for (int y = 0; y < surface.Height; ++y) {
    for (int x = 0; x < surface.Width; ++x) {
      int px = x - port.X, py = y - port.Y;
      // (sx, sy) is the sprite pixel that should land on surface (x, y): the surface position
      // minus the port origin and the sprite offset.
      int sx = px - ox, sy = py - oy;
      bool in_port = px >= 0 && py >= 0 && px < port.Width && py < port.Height;
      bool in_sprite = sx >= 0 && sy >= 0 && sx < 6 && sy < 4;
      uint32_t expected = in_port && in_sprite ? Pattern(sx, sy) : kBackground;
      ASSERT_EQ(surface.GetPixel(x, y), expected) << "at " << x << "," << y;
    }
  }
}

// Covers each edge and corner partly overlapped and the sprite wholly outside on each side: -6 and
// 16 against width 6 and port width 16, and -4 and 10 against height 4 and port height 10. Also
// covers a fractional negative, values beyond 16 bits, 1e300 and NaN.
INSTANTIATE_TEST_SUITE_P(EveryEdge, SpriteClipping,
                         ::testing::Values(ClipCase{5, 3}, ClipCase{-5, 2}, ClipCase{13, 2},
                                           ClipCase{2, -3}, ClipCase{2, 9}, ClipCase{-4, -2},
                                           ClipCase{14, 8}, ClipCase{-6, 0}, ClipCase{16, 0},
                                           ClipCase{0, -4}, ClipCase{0, 10}, ClipCase{-20, 0},
                                           ClipCase{-0.5, -0.5}, ClipCase{-2, -1},
                                           ClipCase{40000, 0}, ClipCase{-70000, 3},
                                           ClipCase{1e300, 0}, ClipCase{NAN, 0}));

TEST(Sprite, WiderSpriteAtMinusFiveShowsItsColumnsFiveOnward) {
  TDrawingInterface surface(32, 2, nullptr);
  TCanvasPort port(&surface, 0, 0, 32, 2);
  TSprite sprite(&port);
  sprite.NewImage(20, 1);
  for (int x = 0; x < 20; ++x) sprite.SetPixel(x, 0, Pattern(x, 0));
  sprite.SetColourKey(0x00FF00);
  // Surface columns 0..14 show sprite columns 5..19. Column 15 keeps the surface's initial 0,
  // since this test does no Fill.
  sprite.Draw(-5, 0);
  for (int x = 0; x < 15; ++x) EXPECT_EQ(surface.GetPixel(x, 0), Pattern(x + 5, 0));
  EXPECT_EQ(surface.GetPixel(15, 0), 0u);
  EXPECT_DOUBLE_EQ(sprite.X, -5);
}

// Two pixels: the key colour and a colour, over a known background.
struct BlendCase {
  uint8_t translucency;
  bool opaque;
  uint32_t expect_key_pixel;
  uint32_t expect_colour_pixel;
};

constexpr uint32_t kMagentaKey = 0x00FF00FF;
constexpr uint32_t kColour = 0x00C86432;  // blue 200, green 100, red 50

// Blends each 8-bit channel: source weighted 255 - t, destination weighted t, the sum shifted
// right by 8. For the low bytes 50 and 48 at t = 128: (50*127 + 48*128) >> 8 = 12494 >> 8 = 48.
uint32_t Blend(uint32_t src, uint32_t dst, uint32_t t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * (255 - t) + d * t) >> 8) << shift;
  }
  return out;
}

class SpriteBlending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SpriteBlending, KeyAndTranslucency) {
  TDrawingInterface surface(4, 1, nullptr);
  Fill(surface, kBackground);
  TCanvasPort port(&surface, 0, 0, 4, 1);
  TSprite sprite(&port);
  sprite.NewImage(2, 1);
  sprite.SetColourKey(kMagentaKey);
  sprite.SetPixelRGB(0, 0, 255, 0, 255);  // magenta: red 255, green 0, blue 255
  sprite.SetPixel(1, 0, kColour);
  const BlendCase c = GetParam();
  sprite.Translucency = c.translucency;
  sprite.Opaque = c.opaque;
  EXPECT_EQ(sprite.Draw(0, 0), TSprite::kDrawn);
  EXPECT_EQ(surface.GetPixel(0, 0), c.expect_key_pixel);
  EXPECT_EQ(surface.GetPixel(1, 0), c.expect_colour_pixel);
  EXPECT_EQ(surface.GetPixel(2, 0), kBackground);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBlending,
    ::testing::Values(BlendCase{0, false, kBackground, kColour},
                      BlendCase{0, true, kMagentaKey, kColour},
                      BlendCase{255, false, kBackground, kBackground},
                      BlendCase{255, true, kBackground, kBackground},
                      BlendCase{128, false, kBackground, Blend(kColour, kBackground, 128)},
                      BlendCase{128, true, kBackground, Blend(kColour, kBackground, 128)},
                      BlendCase{1, false, kBackground, Blend(kColour, kBackground, 1)},
                      BlendCase{254, false, kBackground, Blend(kColour, kBackground, 254)}));

TEST(Sprite, ResultCodes) {
  TDrawingInterface surface(4, 4, nullptr);
  TCanvasPort port(&surface, 0, 0, 4, 4);
  TSprite no_port;
  no_port.NewImage(1, 1);
  // A sprite with an image but no port reports kNoPort.
  EXPECT_EQ(no_port.Draw(0, 0), TSprite::kNoPort);
  TSprite sprite(&port);
  EXPECT_EQ(sprite.Draw(0, 0), TSprite::kNoImage);
  sprite.NewImage(1, 1);
  sprite.Visible = false;
  // A hidden sprite still stores the requested position in X and Y.
  EXPECT_EQ(sprite.Draw(2, 3), TSprite::kHidden);
  EXPECT_DOUBLE_EQ(sprite.X, 2);
  EXPECT_DOUBLE_EQ(sprite.Y, 3);
}

TEST(Sprite, PixelAccessOutsideTheImageIsHarmless) {
  TSprite sprite;
  // With no image, GetPixel returns 0 and SetPixel changes nothing.
  EXPECT_EQ(sprite.GetPixel(0, 0), 0u);
  sprite.SetPixel(0, 0, 1);
  sprite.NewImage(2, 2);
  sprite.SetPixel(0, 0, 0x123456);
  // Each coordinate just outside the 2 x 2 image is ignored on write and reads as 0, leaving pixel
  // (0,0) intact.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    sprite.SetPixel(x, y, 0xFFFFFF);
    EXPECT_EQ(sprite.GetPixel(x, y), 0u);
  }
  EXPECT_EQ(sprite.GetPixel(0, 0), 0x123456u);
}

TEST(Sprite, CopyRegionMirrorAndClearToKey) {
  TSprite source;
  source.NewImage(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) source.SetPixel(x, y, Pattern(x, y));
  TSprite dest;
  dest.NewImage(5, 5);
  dest.SetColourKey(0x00FF00);
  dest.ClearToKey();
  // Rectangle (1, 1)-(4, 3) from source (2, 1); the part past the source's right edge and the
  // part past the destination stay untouched.
  dest.CopyRegion(source, 1, 1, 6, 3, 2, 1);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      int sx = x - 1 + 2, sy = y - 1 + 1;
      bool copied = x >= 1 && y >= 1 && y < 3 && sx < 4;
      EXPECT_EQ(dest.GetPixel(x, y), copied ? Pattern(sx, sy) : 0x00FF00u) << x << "," << y;
    }
  }
  // MirrorHorizontally works in place: column x takes the old column 3 - x.
  source.MirrorHorizontally();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(source.GetPixel(x, y), Pattern(3 - x, y));
}

TEST(Sprite, BorrowedImageFollowsTheBitmapAndMakePrivateDetaches) {
  TSprite canvas;
  canvas.NewImage(2, 1);
  canvas.SetPixel(0, 0, 0x0000FF);
  canvas.SetColourKey(0x00FF00);
  canvas.Info2 = 7;
  auto bitmap = TSpriteBitmap::FromSprite(canvas);
  EXPECT_EQ(bitmap->Info2, 7);
  // FromSprite carries Info2 and the key but does not own the canvas's pixels.
  EXPECT_FALSE(bitmap->OwnsPixels);
  TSprite user;
  user.SetBitmap(bitmap.get(), false);
  EXPECT_EQ(user.SBitmap, bitmap.get());
  EXPECT_EQ(user.ColourKey, 0x00FF00u);
  EXPECT_EQ(user.GetPixel(0, 0), 0x0000FFu);
  // MakePrivate copies the pixels and drops SBitmap, so the canvas write that follows no longer
  // reaches user.
  user.MakePrivate();
  EXPECT_TRUE(user.PrivateImage);
  EXPECT_EQ(user.SBitmap, nullptr);
  canvas.SetPixel(0, 0, 0xFFFFFF);
  EXPECT_EQ(user.GetPixel(0, 0), 0x0000FFu);
  TSprite copier;
  // SetBitmap with true copies the bitmap's current pixels, which already hold the canvas write,
  // and marks the image private.
  copier.SetBitmap(bitmap.get(), true);
  EXPECT_EQ(copier.GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_TRUE(copier.PrivateImage);
}

TEST(Sprite, ContainsIsHalfOpen) {
  TSprite sprite;
  sprite.NewImage(10, 5);
  sprite.X = 2;
  sprite.Y = 3;
  // Contains covers [X, X + width) by [Y, Y + height), here 2..12 by 3..8. So 11.9 lies inside
  // while 12 and 1.9 do not.
  EXPECT_TRUE(sprite.Contains(2, 3));
  EXPECT_TRUE(sprite.Contains(11.9, 7.9));
  EXPECT_FALSE(sprite.Contains(12, 3));
  EXPECT_FALSE(sprite.Contains(2, 8));
  EXPECT_FALSE(sprite.Contains(1.9, 3));
}

}  // namespace
