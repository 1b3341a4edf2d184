/*
 * Draws a tip box straight onto the toolkit's screen. The translucent box is as wide as the widest
 * line and tall enough for every line, and each line is then drawn on it in white.
 */
#include "ui/tip_box.h"

#include <algorithm>

#include "library/sprite.h"
#include "ui/toolkit.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Not a colour of the box, so none of its black pixels is keyed out.
constexpr uint32_t kUnusedKey = 0xFF00FF;
constexpr int32_t kPadX = 6, kPadY = 4, kTextX = 3, kTextY = 2;
constexpr int32_t kMaxSide = 640;

}  // namespace

void DrawTipBox(int32_t x, int32_t y, std::span<const std::string> lines, int32_t line_step) {
  // Nothing is drawn without lines or, below, without a screen.
  if (lines.empty()) return;
  ZO_Toolkit& toolkit = ZO_Toolkit::Get();
  if (toolkit.Screen == nullptr) return;
  int32_t width = 0;
  for (const std::string& line : lines) width = std::max(width, toolkit.TextWidth(kTipFont, line));
  const int32_t height = line_step * static_cast<int32_t>(lines.size() - 1) +
                         toolkit.TextHeight(kTipFont, lines.back());
  TSprite box(toolkit.Screen);
  box.NewImage(static_cast<int16_t>(std::clamp(width + kPadX, 1, kMaxSide)),
               static_cast<int16_t>(std::clamp(height + kPadY, 1, kMaxSide)));
  box.SetColourKey(kUnusedKey);
  box.Translucency = kTipTranslucency;
  box.Draw(x, y);
  for (size_t i = 0; i < lines.size(); ++i) {
    toolkit.DrawText(x + kTextX, y + kTextY + line_step * static_cast<int32_t>(i), kTipFont,
                     lines[i], kWhite, 0);
  }
}
