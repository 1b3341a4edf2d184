#pragma once

// What an object says, in a rounded box with a tail over its head: the text wrapped to lines of
// at most 145 pixels, the box drawn once as a picture, and how long it stays.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/sprite.h"
#include "library/sprite_bitmap.h"

class TCanvasPort;
class TFontGlyphs;

inline constexpr int32_t kBubbleWrapWidth = 145;
inline constexpr int32_t kBubbleFont = 0;

// The width of each character in the bubble's font.
using CharWidths = std::array<int32_t, 256>;
CharWidths BubbleCharWidths(const TFontGlyphs* fonts);

// Lines of at most kBubbleWrapWidth pixels: a line breaks at its last blank, or inside a word
// that has none; a character wider than the limit makes a line of its own.
std::vector<std::string> WrapBubbleText(std::string_view text, const CharWidths& widths);
// Passes a bubble of `lines` lines stays.
uint32_t BubbleLifetime(size_t lines);

struct ZO_SpeechBubble {
  // Wraps the text and paints the box. Without fonts (nothing to draw with) the text stays
  // one line.
  ZO_SpeechBubble(std::string text, int32_t kind, uint32_t created_at, TFontGlyphs* fonts);

  // The box with its text at (x, y); kind 1 (party talk) is drawn translucent.
  void Draw(TCanvasPort* port, TFontGlyphs* fonts, int32_t x, int32_t y);
  int32_t Width() const { return Image ? Image->Width : 0; }
  int32_t Height() const { return Image ? Image->Height : 0; }

  std::string Text;
  int32_t Kind = 0;  // 0 normal, 1 party talk
  std::vector<std::string> Lines;
  int32_t LineHeight = 0;
  uint32_t CreatedAt = 0;
  uint32_t Lifetime = 150;  // passes
  std::unique_ptr<TSprite> Image;
  // The box as a picture of Image's pixels, whose runs of visible pixels are kept between draws.
  std::unique_ptr<TSpriteBitmap> Picture;
  // The lines are part of the picture (all but party talk).
  bool TextInPicture = false;

 private:
  void DrawLines(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y) const;
};
