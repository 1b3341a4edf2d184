#pragma once

// The small black boxes that name what the mouse is over: a translucent black box sized to its
// lines of white text.

#include <cstdint>
#include <span>
#include <string>

inline constexpr int32_t kTipFont = 0;
inline constexpr uint8_t kTipTranslucency = 120;

// The box with its top-left corner at (x, y) and the text 3 pixels right and 2 down, the lines
// `line_step` pixels apart.
void DrawTipBox(int32_t x, int32_t y, std::span<const std::string> lines, int32_t line_step);
