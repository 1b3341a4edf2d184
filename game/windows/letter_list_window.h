#pragma once

// The list half of the letter sheet, which the mail window and the town boards share: the
// title, thirteen rows of 15 pixels, a scroll bar, a button to write and a close button. The
// window is modal and an interaction window while it is open; the owner fills the rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;

// The list sheet, the upper half of the letter sheet, which the quest list shares.
ZO_Picture ListSheetPicture();

class ZO_LetterListWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 10;
  static constexpr int32_t kRows = 13;
  static constexpr int32_t kRowX = 23, kRowY = 46, kRowHeight = 15;

  // `on_new` runs for the write button, `on_scroll` when the scroll value changes.
  ZO_LetterListWindow(std::string title, std::function<void()> on_new,
                      std::function<void()> on_scroll);
  ~ZO_LetterListWindow() override;

  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // A child on the window's layer.
  void Adopt(ZO_Control* control);
  // The scroll range for `count` entries, the value kept inside it; the first entry shown.
  int32_t FirstShown(size_t count);
  // The entry under a press (of the left button only, when asked) within the rows, from the
  // left edge to `right`; none elsewhere or past the last entry.
  std::optional<size_t> PressedEntry(const MouseEvent& event, int32_t right, size_t count,
                                     bool left_only) const;
  // Makes the window modal, once its rows are there.
  void TakeModal();

  ZO_ScrollBar* Scroll = nullptr;
  ZO_Button* NewButton = nullptr;
  ZO_Button* CloseButton = nullptr;
  ZO_TextLabel* TitleLabel = nullptr;

 private:
  ZO_ModalScope modal_;
};
