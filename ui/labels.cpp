/*
 * Label controls: ZO_Label shows a picture, ZO_TextLabel draws one line of text that can be
 * shortened, bold, underlined and clicked, ZO_PlayerLabel hands drawing to the toolkit's
 * character-preview hook, and ZO_Border assembles four picture labels into a frame. Text labels
 * carry no picture and measure their text anew on each draw and click.
 */
#include "ui/labels.h"

#include <algorithm>

#include "library/sprite.h"
#include "library/sprite_bitmap.h"

ZO_Label::ZO_Label(ZO_Picture image, double x, double y) {
  Type = ZO_LABEL;
  SetLook(std::move(image));
  Sprite->X = x;
  Sprite->Y = y;
}

std::string FitText(std::string_view text, int32_t font, int32_t width) {
  ZO_Toolkit& toolkit = Toolkit();
  if (toolkit.TextWidth(font, text) <= width) return std::string(text);
  const int32_t dots = toolkit.TextWidth(font, "...");
  if (width < dots) return "";
  std::string shortened(text);
  // Drops characters from the end until text plus "..." fits; e.g. with "..." measuring 9 and
  // width 50, the text is trimmed to at most 41. If no character fits, the result is just "...".
  while (!shortened.empty() && toolkit.TextWidth(font, shortened) + dots > width) {
    shortened.pop_back();
  }
  return shortened + "...";
}

ZO_TextLabel::ZO_TextLabel(double x, double y, int32_t font, std::string text, uint32_t colour,
                           uint8_t translucency, LabelCallback on_click)
    : Font(font),
      Text(std::move(text)),
      Colour(colour),
      Translucency(translucency),
      OnClick(std::move(on_click)) {
  Type = ZO_LABEL;
  Sprite->X = x;
  Sprite->Y = y;
}

bool ZO_TextLabel::HandleMouse(const MouseEvent& event) {
  // Only a press on a visible, enabled label with a callback counts; the hit box is the text's
  // measured size from the label's top-left.
  if (!OnClick || !Enabled || !Visible || !AncestorsVisible() || event.Kind != kMouseDown) {
    return false;
  }
  ZO_Toolkit& toolkit = Toolkit();
  const double w = toolkit.TextWidth(Font, Text), h = toolkit.TextHeight(Font, Text);
  if (event.X < X() || event.Y < Y() || event.X >= X() + w || event.Y >= Y() + h) return false;
  OnClick(this);
  return true;
}

void ZO_TextLabel::Draw() {
  if (!Visible || !AncestorsVisible()) return;
  ZO_Toolkit& toolkit = Toolkit();
  const int32_t x = static_cast<int32_t>(X()), y = static_cast<int32_t>(Y());
  // Bold text is fitted to MaxWidth and drawn twice, one pixel apart; plain text is fitted to
  // MaxWidth - 1.
  if (Bold) {
    const std::string shown = MaxWidth == -1 ? Text : FitText(Text, Font, MaxWidth);
    toolkit.DrawText(x, y, Font, shown, Colour, Translucency);
    toolkit.DrawText(x + 1, y, Font, shown, Colour, Translucency);
  } else {
    const std::string shown = MaxWidth == -1 ? Text : FitText(Text, Font, MaxWidth - 1);
    toolkit.DrawText(x, y, Font, shown, Colour, Translucency);
  }
  if (Underline && !Text.empty()) {
    const int32_t row = y + toolkit.TextHeight(0, Text) - 2;
    const int32_t width = toolkit.TextWidth(0, Text);
    for (int32_t i = 0; i < width; ++i) {
      uint32_t colour = Colour;
      // With translucency t, each of the three low bytes blends as (old * t + new * (255 - t)) /
      // 256; e.g. t 128, old 200, new 0 gives 100. The top byte ends up 0.
      if (Translucency != 0) {
        const uint32_t old = toolkit.PixelAt(x + i, row);
        colour = 0;
        for (int32_t shift = 0; shift <= 16; shift += 8) {
          const uint32_t o = (old >> shift) & 0xFF, n = (Colour >> shift) & 0xFF;
          colour |= ((o * Translucency + n * (255 - Translucency)) / 256) << shift;
        }
      }
      toolkit.PutPixel(x + i, row, colour);
    }
  }
}

ZO_PlayerLabel::ZO_PlayerLabel(double x, double y, const VPlayerInformation* look) : Look(look) {
  Sprite->X = x;
  Sprite->Y = y;
}

void ZO_PlayerLabel::Draw() {
  if (Look == nullptr || !Visible || !AncestorsVisible()) return;
  ZO_Toolkit& toolkit = Toolkit();
  // Nothing is drawn while the toolkit has no preview hook set.
  if (toolkit.DrawCharacterPreview) {
    toolkit.DrawCharacterPreview(*Look, static_cast<int32_t>(X()), static_cast<int32_t>(Y()));
  }
}

ZO_Border::ZO_Border(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The minimums fit the fixed pieces: two 24-wide corners along the top, and 5 top plus 4 bottom
  // rows leaving a side of h - 9.
  const int32_t w = std::max(right - left, 48);
  const int32_t h = std::max(bottom - top, 9);
  Sprite->X = left;
  Sprite->Y = top;
  ZO_Picture top_left = ArchivePicture(2, 74), top_right = ArchivePicture(2, 73);
  ZO_Picture middle = ArchivePicture(2, 77), side = ArchivePicture(2, 78);
  ZO_Picture side_top = ArchivePicture(2, 80), side_bottom = ArchivePicture(2, 79);
  ZO_Picture bottom_left = ArchivePicture(2, 75), bottom_right = ArchivePicture(2, 76);

  ZO_Picture top_edge = ComposePicture(w, 5, kKeyGreen, [&](TSprite& c) {
    PastePicture(c, top_left, 0, 0, 0, 0, 24, 5);
    PastePicture(c, middle, 24, 0, 0, 0, w - 48, 5);
    PastePicture(c, top_right, w - 24, 0, 0, 0, 24, 5);
  });
  ZO_Picture side_edge = ComposePicture(4, h - 9, kKeyGreen, [&](TSprite& c) {
    PastePicture(c, side, 0, 0, 0, 0, 4, h - 9);
    // Sides taller than 46 get an 18-row top cap and a 19-row bottom cap, the latter ending
    // exactly at h - 9.
    if (h > 46) {
      PastePicture(c, side_top, 0, 0, 0, 0, 4, 18);
      PastePicture(c, side_bottom, 0, h - 28, 0, 0, 4, 19);
    }
  });
  ZO_Picture bottom_edge = ComposePicture(w, 4, kKeyGreen, [&](TSprite& c) {
    PastePicture(c, bottom_left, 0, 0, 0, 0, 23, 4);
    PastePicture(c, middle, 23, 0, 0, 0, w - 46, 4);
    PastePicture(c, bottom_right, w - 23, 0, 0, 0, 23, 4);
  });
  Edges[0] = new ZO_Label(top_edge, left, top);
  Edges[1] = new ZO_Label(side_edge, left, top + 5);
  // Both sides share one picture; the right one sits 4 pixels in from the right edge.
  Edges[2] = new ZO_Label(side_edge, left + w - 4, top + 5);
  Edges[3] = new ZO_Label(bottom_edge, left, top + h - 4);
  for (ZO_Label* edge : Edges) edge->SetParent(this);
}

ZO_Border::~ZO_Border() {
  for (ZO_Label*& edge : Edges) {
    delete edge;
    edge = nullptr;
  }
}
