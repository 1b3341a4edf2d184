/*
 * Builds a speech bubble in a fixed order. The bubble font's character widths come first, then a
 * greedy wrap of the text into lines, then a lifetime from the line count. Last, a rounded box
 * with a tail is painted into a colour-keyed sprite, and for normal talk the lines are also
 * rendered into it through a temporary canvas. Draw blits that cached picture, translucent for
 * party talk, and draws the lines on top only when they are not already in the picture.
 */
#include "world/speech_bubble.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/text.h"

namespace {

// Clear paints these components; they must be the colour given to SetColourKey, or cleared corners
// and tail sides would show.
constexpr uint8_t kKeyRed = 0, kKeyGreen = 255, kKeyBlue = 0;
constexpr uint32_t kKeyColour = 0x00FF00;  // stored blue, green, red
constexpr uint8_t kPartyTranslucency = 80;
// The image is h + kTailRows tall: the box above, the tail in these extra rows.
constexpr int32_t kTailRows = 3;

struct Rgb {
  uint8_t R, G, B;
};
constexpr Rgb kNormalFill{198, 189, 181}, kPartyFill{220, 190, 150}, kBlack{0, 0, 0},
    kTailShade{107, 90, 66};

int32_t LineWidth(std::string_view line, const CharWidths& widths) {
  int32_t w = 0;
  for (char c : line) w += widths[static_cast<uint8_t>(c)];
  return w;
}

void Put(TSprite& image, int32_t x, int32_t y, Rgb c) {
  image.SetPixelRGB(x, y, c.R, c.G, c.B);
}
void Clear(TSprite& image, int32_t x, int32_t y) {
  image.SetPixelRGB(x, y, kKeyRed, kKeyGreen, kKeyBlue);
}

// The box of w x h (without its tail) with rounded corners, and the tail under its middle.
void PaintBox(TSprite& image, int32_t w, int32_t h, Rgb fill) {
  // The whole box is filled and the tail rows are cleared, so in those rows only the tail pixels
  // painted later stay visible.
  for (int32_t y = 0; y < h + kTailRows; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (y < h) {
        Put(image, x, y, fill);
      } else {
        Clear(image, x, y);
      }
    }
  }
  // Straight edges stop 4 pixels short of each corner (w = 20 gives x 4..15); the corner loop
  // draws the rest.
  for (int32_t x = 4; x <= w - 5; ++x) {
    Put(image, x, 0, kBlack);
    Put(image, x, h - 1, kBlack);
  }
  for (int32_t y = 4; y <= h - 5; ++y) {
    Put(image, 0, y, kBlack);
    Put(image, w - 1, y, kBlack);
  }
  // Each corner as the top-left one, mirrored.
  for (const auto& [mx, my] :
       {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    auto at = [&, mx = mx, my = my](int32_t x, int32_t y) {
      return std::pair{mx ? w - 1 - x : x, my ? h - 1 - y : y};
    };
    // Eight pixels per corner are cut to the key colour, and the four below draw the rounded
    // outline.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}}) {
      const auto [px, py] = at(x, y);
      Clear(image, px, py);
    }
    for (auto [x, y] : {std::pair{2, 1}, {3, 1}, {1, 2}, {1, 3}}) {
      const auto [px, py] = at(x, y);
      Put(image, px, py, kBlack);
    }
  }
  // The tail's three fill columns start on the bottom border row h - 1, opening the tail into the
  // box.
  const int32_t c = w / 2;
  for (int32_t y = h - 1; y < h + kTailRows; ++y) {
    for (int32_t x = c - 1; x <= c + 1; ++x) Put(image, x, y, fill);
  }
  for (int32_t y = h; y < h + 2; ++y) {
    Put(image, c - 1, y, kBlack);
    Put(image, c + 1, y, kBlack);
  }
  Put(image, c - 2, h, kBlack);
  Put(image, c + 2, h, kBlack);
  Put(image, c - 1, h, kTailShade);
  Put(image, c + 1, h, kTailShade);
}

}  // namespace

CharWidths BubbleCharWidths(const TFontGlyphs* fonts) {
  CharWidths widths{};
  // With every width 0 the wrap never reaches the limit, so the text stays one line.
  if (fonts == nullptr) return widths;
  for (int32_t code = 0; code < 256; ++code) {
    const TSpriteBitmap* glyph = fonts->Get(kBubbleFont, static_cast<uint8_t>(code));
    // Missing glyphs and negative widths count as 0.
    widths[static_cast<size_t>(code)] = glyph != nullptr ? std::max<int32_t>(glyph->Width, 0) : 0;
  }
  return widths;
}

std::vector<std::string> WrapBubbleText(std::string_view text, const CharWidths& widths) {
  std::vector<std::string> lines;
  const size_t n = text.size();
  size_t start = 0;
  // Each pass adds widths from `start` until they pass kBubbleWrapWidth or the text ends, then
  // cuts one line.
  while (start < n) {
    int32_t width = 0;
    size_t blank = std::string_view::npos;
    for (size_t i = start; i < n; ++i) {
      width += widths[static_cast<uint8_t>(text[i])];
      if (text[i] == ' ') blank = i;
      const bool last = i == n - 1;
      // Exactly 145 pixels still fits; on the last character the rest of the text is taken whole.
      if (width <= kBubbleWrapWidth && !last) continue;
      if (last) {
        lines.emplace_back(text.substr(start));
        start = n;
      } else if (blank == std::string_view::npos) {
        // A character wider than a whole line still moves on.
        const size_t end = std::max(i, start + 1);
        lines.emplace_back(text.substr(start, end - start));
        start = end;
      } else {
        // The blank itself is dropped, and the next line starts after it.
        lines.emplace_back(text.substr(start, blank - start));
        start = blank + 1;
      }
      break;
    }
  }
  return lines;
}

uint32_t BubbleLifetime(size_t lines) {
  // One line stays 150 passes; more get 20 per line, capped at 160 extra: 3 lines give 210, 8 or
  // more give 310.
  if (lines <= 1) return 150;
  return 150 + static_cast<uint32_t>(std::min<size_t>(20 * lines, 160));
}

ZO_SpeechBubble::ZO_SpeechBubble(std::string text, int32_t kind, uint32_t created_at,
                                 TFontGlyphs* fonts)
    : Text(std::move(text)), Kind(kind), CreatedAt(created_at) {
  const CharWidths widths = BubbleCharWidths(fonts);
  Lines = WrapBubbleText(Text, widths);
  Lifetime = BubbleLifetime(Lines.size());
  // Without fonts or lines there is no Image or Picture, so Draw does nothing and Width and Height
  // are 0.
  if (fonts == nullptr || Lines.empty()) return;
  LineHeight = TextHeight(*fonts, kBubbleFont, Text);
  int32_t widest = 0;
  for (const std::string& line : Lines) widest = std::max(widest, LineWidth(line, widths));
  const int32_t count = static_cast<int32_t>(Lines.size());
  // Several lines get one more pixel of padding per side, e.g. widest 100, two lines of 12: w =
  // 115, h = 34, image 115 x 37.
  const int32_t extra = count > 1 ? 2 : 0;
  const int32_t w = widest + 13 + extra, h = LineHeight * count + 8 + extra;
  // Sprite sizes are 16-bit, so an oversized bubble gets no picture.
  if (w > INT16_MAX || h + kTailRows > INT16_MAX) return;
  Image = std::make_unique<TSprite>();
  Image->NewImage(static_cast<int16_t>(w), static_cast<int16_t>(h + kTailRows));
  Image->SetColourKey(kKeyColour);
  PaintBox(*Image, w, h, kind == 1 ? kPartyFill : kNormalFill);
  // Over an opaque box the text looks the same drawn once into the picture as drawn every
  // frame; party talk's box is translucent and its text is not, so that text is drawn apart.
  if (kind != 1) {
    TCanvasPort canvas(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h + kTailRows), nullptr);
    std::vector<uint8_t>& pixels = canvas.Surface->Pixels;
    const size_t bytes = static_cast<size_t>(Image->Width) * static_cast<size_t>(Image->Height) * 3;
    // Three bytes per pixel; on a size mismatch TextInPicture stays false and Draw writes the
    // lines each time.
    if (pixels.size() == bytes) {
      std::copy(Image->Bitmap, Image->Bitmap + bytes, pixels.begin());
      DrawLines(*fonts, &canvas, 0, 0);
      std::copy(pixels.begin(), pixels.end(), Image->Bitmap);
      TextInPicture = true;
    }
  }
  // Made after the text is painted, so the picture includes it.
  Picture = TSpriteBitmap::FromSprite(*Image);
}

void ZO_SpeechBubble::DrawLines(TFontGlyphs& fonts, TCanvasPort* port, int32_t x, int32_t y) const {
  const int32_t d = Lines.size() > 1 ? 1 : 0;
  for (size_t i = 0; i < Lines.size(); ++i) {
    // Offsets 7 and 4 (plus d) centre the text in the 13 and 8 pixels of padding added to the box
    // size.
    DrawText(fonts, port, x + 7 + d, y + static_cast<int32_t>(i) * LineHeight + 4 + d, kBubbleFont,
             Lines[i], 0, 0);
  }
}

void ZO_SpeechBubble::Draw(TCanvasPort* port, TFontGlyphs* fonts, int32_t x, int32_t y) {
  if (!Picture || port == nullptr || fonts == nullptr) return;
  TSprite box(port);
  box.SetBitmap(Picture.get(), false);
  box.Translucency = Kind == 1 ? kPartyTranslucency : 0;
  box.Draw(x, y);
  if (!TextInPicture) DrawLines(*fonts, port, x, y);
}
