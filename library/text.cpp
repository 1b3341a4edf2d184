/*
 * Draws and measures text whose glyphs are picture records held per font and character code.
 * DrawText walks the string left to right, points one reusable sprite at each glyph's pixels
 * without copying them, and advances x by the glyph width. TextWidth sums the same widths, so a
 * measured width matches the drawn advance. DrawTextBold draws the text twice, one pixel apart.
 */
#include "library/text.h"

#include "library/frame_buffer.h"
#include "library/sprite.h"

// Index i here is font number i in every Get call.
const char* const kFontNames[kFontCount] = {"ar8b",   "ar10b",  "ar11b",  "ar12b",  "ar16b",
                                            "ar24b",  "ver8b",  "ver10b", "ver11b", "ver12b",
                                            "ver14b", "ver16b", "ver24b", "ar7b"};

namespace {
// Control characters have no glyph and are never drawn.
constexpr uint8_t kFirstPrintable = 32;
}  // namespace

// code is a uint8_t, so only the font needs a range check; every code from 0 to 255 has a slot.
TSpriteBitmap* TFontGlyphs::Get(int32_t font, uint8_t code) {
  if (font < 0 || font >= kFontCount) return nullptr;
  return &Glyphs[font][code];
}

const TSpriteBitmap* TFontGlyphs::Get(int32_t font, uint8_t code) const {
  if (font < 0 || font >= kFontCount) return nullptr;
  return &Glyphs[font][code];
}

int32_t TextWidth(const TFontGlyphs& fonts, int32_t font, std::string_view text) {
  int32_t width = 0;
  for (char ch : text) {
    const TSpriteBitmap* glyph = fonts.Get(font, static_cast<uint8_t>(ch));
    if (glyph != nullptr) width += glyph->Width;
  }
  return width;
}

int32_t TextHeight(const TFontGlyphs& fonts, int32_t font, std::string_view text) {
  if (text.empty()) return 0;
  // Only the first character is looked up, so a text starting with a control code reports that
  // empty record's height of 0.
  const TSpriteBitmap* glyph = fonts.Get(font, static_cast<uint8_t>(text.front()));
  return glyph != nullptr ? glyph->Height : 0;
}

void DrawText(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y, int32_t font,
              std::string_view text, uint32_t colour, uint8_t translucency) {
  if (port == nullptr) return;
  // One sprite serves the whole string, borrowing each glyph's pixels in turn; copy false means no
  // pixel data is duplicated per character.
  TSprite sprite(port);
  sprite.Translucency = translucency;
  for (char ch : text) {
    // Glyphs lie side by side with non-negative advances: past the right edge nothing more
    // can show.
    if (x >= port->Width) break;
    const uint8_t code = static_cast<uint8_t>(ch);
    TSpriteBitmap* glyph = fonts.Get(font, code);
    // Get returns null only for a font out of range, and then no character of the text can be
    // drawn.
    if (glyph == nullptr) return;
    // Control codes and empty glyphs still advance by their width, keeping positions in step with
    // TextWidth.
    if (code < kFirstPrintable || glyph->Width <= 0 || glyph->Height <= 0) {
      x += glyph->Width;
      continue;
    }
    sprite.SetBitmap(glyph, false);
    if (colour != 0) {
      sprite.DrawRecoloured(x, y, colour);
    } else {
      sprite.Draw(x, y);
    }
    x += glyph->Width;
  }
}

void DrawTextBold(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y, int32_t font,
                  std::string_view text, uint32_t colour, uint8_t translucency) {
  DrawText(fonts, port, x, y, font, text, colour, translucency);
  DrawText(fonts, port, x + 1, y, font, text, colour, translucency);
}
