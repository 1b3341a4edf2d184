#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "library/sprite_bitmap.h"

class TCanvasPort;

constexpr int32_t kFontCount = 14;
// Glyph names are the font name followed by the character code in decimal ("ar8b65").
extern const char* const kFontNames[kFontCount];

// The glyph records of every font, indexed by font and character code. Codes below 32 stay
// empty records (no size, no pixels).
class TFontGlyphs {
 public:
  // None for a font index outside 0..13.
  TSpriteBitmap* Get(int32_t font, uint8_t code);
  const TSpriteBitmap* Get(int32_t font, uint8_t code) const;

  TSpriteBitmap Glyphs[kFontCount][256];
};

// Sum of the glyph widths of the text.
int32_t TextWidth(const TFontGlyphs& fonts, int32_t font, std::string_view text);
// Height of the first character's glyph; 0 for an empty text.
int32_t TextHeight(const TFontGlyphs& fonts, int32_t font, std::string_view text);
// Draws the text with its top-left corner at (x, y) of the port. Colour 0 keeps the glyphs'
// black shapes; any other colour (0x00BBGGRR) replaces their pure black pixels.
void DrawText(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y, int32_t font,
              std::string_view text, uint32_t colour, uint8_t translucency);
// DrawText at (x, y) and again one pixel to the right.
void DrawTextBold(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y, int32_t font,
                  std::string_view text, uint32_t colour, uint8_t translucency);
