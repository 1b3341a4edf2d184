#include "library/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/frame_buffer.h"

namespace {

constexpr uint32_t kKey = 0x00FF00;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kBackground = 0x00402010;

// Font 0 with three glyphs over test-owned pixels:
//   'A' 3 x 2:  black key grey / key black key
//   'B' 2 x 4:  all black
//   ' ' 2 x 2:  all key
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts_ = std::make_unique<TFontGlyphs>();
    Glyph('A', 3, 2, {0, kKey, kGrey, kKey, 0, kKey});
    Glyph('B', 2, 4, std::vector<uint32_t>(8, 0));
    Glyph(' ', 2, 2, std::vector<uint32_t>(4, kKey));
    for (int y = 0; y < surface_.Height; ++y)
      for (int x = 0; x < surface_.Width; ++x) surface_.SetPixel(x, y, kBackground);
  }

  void Glyph(uint8_t code, int16_t w, int16_t h, const std::vector<uint32_t>& colours) {
    std::vector<uint8_t>& px = pixels_.emplace_back(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t c = colours[y * w + x];
        uint8_t* p = px.data() + PixelOffset(x, y, w, h);
        p[0] = c >> 16;
        p[1] = c >> 8;
        p[2] = c;
      }
    }
    TSpriteBitmap& g = fonts_->Glyphs[0][code];
    g.SetDimensions(w, h);
    g.ColourKey = kKey;
    g.PixelData = px.data();
    g.Loaded = true;
  }

  std::unique_ptr<TFontGlyphs> fonts_;
  std::vector<std::vector<uint8_t>> pixels_;
  TDrawingInterface surface_{16, 6, nullptr};
};

TEST_F(TextDrawing, WidthAndHeight) {
  EXPECT_EQ(TextWidth(*fonts_, 0, ""), 0);
  EXPECT_EQ(TextWidth(*fonts_, 0, "AB"), 5);
  EXPECT_EQ(TextWidth(*fonts_, 0, "A B"), 7);
  EXPECT_EQ(TextHeight(*fonts_, 0, ""), 0);
  EXPECT_EQ(TextHeight(*fonts_, 0, "AB"), 2);
  EXPECT_EQ(TextHeight(*fonts_, 0, "BA"), 4);
  // Control characters and fonts that do not exist measure as nothing.
  EXPECT_EQ(TextWidth(*fonts_, 0, std::string("A\n\x01", 3)), 3);
  EXPECT_EQ(TextWidth(*fonts_, 14, "AB"), 0);
  EXPECT_EQ(TextWidth(*fonts_, -1, "AB"), 0);
  EXPECT_EQ(TextHeight(*fonts_, 99, "AB"), 0);
}

TEST_F(TextDrawing, ColourReplacesOnlyPureBlack) {
  TCanvasPort port(&surface_, 0, 0, 16, 6);
  DrawText(*fonts_, &port, 1, 1, 0, "A", 0xFFFFFF, 0);
  const uint32_t expected[2][3] = {{0xFFFFFF, kBackground, kGrey},
                                   {kBackground, 0xFFFFFF, kBackground}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(surface_.GetPixel(1 + x, 1 + y), expected[y][x]);
  EXPECT_EQ(surface_.GetPixel(0, 1), kBackground);
  // The glyph itself is left as stored.
  EXPECT_EQ(fonts_->Glyphs[0]['A'].PixelData[PixelOffset(0, 0, 3, 2)], 0);
  DrawText(*fonts_, &port, 8, 1, 0, "A", 0, 0);
  EXPECT_EQ(surface_.GetPixel(8, 1), 0u);
  // Text in the key colour itself is still drawn; only the background is transparent.
  DrawText(*fonts_, &port, 12, 1, 0, "A", kKey, 0);
  EXPECT_EQ(surface_.GetPixel(12, 1), kKey);
  EXPECT_EQ(surface_.GetPixel(13, 1), kBackground);
}

TEST_F(TextDrawing, GlyphsFollowEachOtherAndBoldAddsAColumn) {
  TCanvasPort port(&surface_, 0, 0, 16, 6);
  DrawText(*fonts_, &port, 0, 0, 0, "B B", 0x0000FF, 0);
  for (int x = 0; x < 6; ++x) {
    bool ink = x < 2 || x >= 4;
    EXPECT_EQ(surface_.GetPixel(x, 3), ink ? 0x0000FFu : kBackground) << x;
  }
  DrawTextBold(*fonts_, &port, 8, 0, 0, "B", 0x00FF0000, 0);
  for (int x = 7; x < 12; ++x) {
    bool ink = x >= 8 && x <= 10;
    EXPECT_EQ(surface_.GetPixel(x, 0), ink ? 0x00FF0000u : kBackground) << x;
  }
  EXPECT_EQ(TextWidth(*fonts_, 0, "B"), 2);
}

TEST_F(TextDrawing, ClippedGlyphByGlyphAtThePortEdge) {
  // A port of 7 columns starting at surface column 2: "BBBB" is 8 wide.
  TCanvasPort port(&surface_, 2, 0, 7, 6);
  DrawText(*fonts_, &port, 0, 0, 0, "BBBB", 0x0000FF, 0);
  for (int x = 0; x < 16; ++x) {
    bool ink = x >= 2 && x < 9;
    EXPECT_EQ(surface_.GetPixel(x, 0), ink ? 0x0000FFu : kBackground) << x;
  }
  DrawText(*fonts_, &port, -3, 5, 0, "BB", 0x00FFFFFF, 0);
  EXPECT_EQ(surface_.GetPixel(2, 5), 0xFFFFFFu);
  EXPECT_EQ(surface_.GetPixel(3, 5), kBackground);
}

TEST_F(TextDrawing, ControlCharactersAndEmptyGlyphsDrawNothing) {
  TCanvasPort port(&surface_, 0, 0, 16, 6);
  // A control code given a record with pixels still is not drawn; a code with an empty
  // record (no glyph in the font) is skipped.
  Glyph('\t', 2, 2, std::vector<uint32_t>(4, 0));
  DrawText(*fonts_, &port, 0, 0, 0, std::string("\t\x80\xff", 3), 0x0000FF, 0);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(surface_.GetPixel(x, 0), kBackground) << x;
  DrawText(*fonts_, &port, 0, 0, 7, "AB", 0x0000FF, 0);
  DrawText(*fonts_, &port, 0, 0, 0, "B", 0x0000FF, 255);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(surface_.GetPixel(x, 0), kBackground) << x;
}

TEST_F(TextDrawing, TranslucentText) {
  TCanvasPort port(&surface_, 0, 0, 16, 6);
  DrawText(*fonts_, &port, 0, 0, 0, "B", 0x00FFFFFF, 128);
  // (255 * 127 + background byte * 128) >> 8 per channel.
  uint32_t expected = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t d = (kBackground >> shift) & 0xFF;
    expected |= ((255 * 127 + d * 128) >> 8) << shift;
  }
  EXPECT_EQ(surface_.GetPixel(0, 0), expected);
}

}  // namespace
