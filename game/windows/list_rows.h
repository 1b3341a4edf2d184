#pragma once

// The row of a window's list that a right-button press falls on: the list's area is given
// relative to the window (bounds included), rows counted from the first one shown.

#include <cstdint>
#include <optional>

#include "ui/control.h"

inline std::optional<int32_t> RightPressedRow(ZO_Control& window, const MouseEvent& event,
                                              ZO_Rect area, int32_t row_height,
                                              int32_t first_shown) {
  constexpr int32_t kRightButton = 2;
  if (event.Kind != kMouseDown || event.Button != kRightButton || !window.IsActive()) {
    return std::nullopt;
  }
  const int32_t left = static_cast<int32_t>(window.X()), top = static_cast<int32_t>(window.Y());
  if (event.X < left + area.Left || event.X > left + area.Right || event.Y < top + area.Top ||
      event.Y > top + area.Bottom) {
    return std::nullopt;
  }
  return (event.Y - top - area.Top) / row_height + first_shown;
}
