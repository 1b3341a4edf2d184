/*
 * Implements the letter list window: a sheet with a title, a New button, a Close button and a
 * scroll bar. The entries are not drawn here. Callers use FirstShown to fit the scroll range to
 * their entry count and learn the first index to draw. They use PressedEntry to turn a press into
 * an entry index under the same scroll offset. The window counts itself in InteractionWindowCount.
 * It is deleted by its Close button or a lost connection, and its destructor returns focus and
 * restores the modal state.
 */
#include "game/windows/letter_list_window.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 60;
constexpr int32_t kSheetWidth = 484, kSheetHeight = 290;
constexpr int32_t kTitleX = 20, kTitleY = 16;
constexpr int32_t kNewX = 285, kCloseX = 380, kButtonsY = 251;
constexpr int32_t kScrollX = 449, kScrollY = 42, kScrollLength = 186;
constexpr int32_t kPressLeft = 20, kPressTop = 46, kPressBottom = 238;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

ZO_Picture ListSheetPicture() {
  // Only the top-left 484 by 290 of the archive picture is used as the sheet.
  return CropPicture(ArchivePicture(kSheetGroup, kSheetPicture), 0, 0, kSheetWidth, kSheetHeight);
}

ZO_LetterListWindow::ZO_LetterListWindow(std::string title, std::function<void()> on_new,
                                         std::function<void()> on_scroll)
    : ZO_Window(ListSheetPicture(), 0, 0) {
  ++Toolkit().InteractionWindowCount;
  SetLayer(kLayer);
  Sprite->Opaque = true;
  Bounded = true;
  Center();
  TitleLabel = new ZO_TextLabel(X() + kTitleX, Y() + kTitleY, 0, std::move(title), kWhite, 0);
  Adopt(TitleLabel);
  NewButton =
      MakeSheetButton(1, 16, {0, 174, 91, 203}, {91, 174, 182, 203}, X() + kNewX, Y() + kButtonsY,
                      [on_new = std::move(on_new)](ZO_Button*) { on_new(); });
  Adopt(NewButton);
  // Close deletes the window, which runs the destructor below.
  CloseButton = MakeStripButton(kStripCancelRow, X() + kCloseX, Y() + kButtonsY,
                                [this](ZO_Button*) { delete this; });
  Adopt(CloseButton);
  Scroll = new ZO_ScrollBar(X() + kScrollX, Y() + kScrollY, kScrollLength, true, 0, 0, false,
                            [on_scroll = std::move(on_scroll)](ZO_ScrollBar*) { on_scroll(); });
  Adopt(Scroll);
}

ZO_LetterListWindow::~ZO_LetterListWindow() {
  // Focus returns to the control saved in modal_, if there is one. The saved reference is then
  // released before the controls are deleted.
  if (ZO_Control* focus = modal_.SavedFocus.Get()) focus->SetFocus();
  modal_.SavedFocus.Release();
  delete Scroll;
  delete NewButton;
  delete CloseButton;
  delete TitleLabel;
  --Toolkit().InteractionWindowCount;
  modal_.Restore();
  RequestRedraw();
}

void ZO_LetterListWindow::HandleMessage(ServerMessage&, uint8_t kind) {
  if (kind == kLostConnectionKind) delete this;
}

void ZO_LetterListWindow::Adopt(ZO_Control* control) {
  control->SetParent(this);
  control->SetLayer(kLayer);
}

int32_t ZO_LetterListWindow::FirstShown(size_t count) {
  // With no more than kRows entries, Maximum is 0. When the list has shrunk, a Value past the new
  // Maximum is pulled back, so the view does not run past the end.
  Scroll->Maximum = std::max(static_cast<int32_t>(count) - kRows, 0);
  if (Scroll->Value > Scroll->Maximum) Scroll->SetValue(Scroll->Maximum);
  RequestRedraw();
  return Scroll->Value;
}

std::optional<size_t> ZO_LetterListWindow::PressedEntry(const MouseEvent& event, int32_t right,
                                                        size_t count, bool left_only) const {
  // Only button-down events count, and with left_only only button 1.
  if (event.Kind != kMouseDown || (left_only && event.Button != 1)) return std::nullopt;
  const int32_t x = event.X - static_cast<int32_t>(X()), y = event.Y - static_cast<int32_t>(Y());
  // right is the caller's right edge of the pressable area. All four edges are inclusive.
  if (x < kPressLeft || x > right || y < kPressTop || y > kPressBottom) return std::nullopt;
  // The index counts from the first shown entry, so it matches the drawing only if Value is still
  // what FirstShown returned.
  const int32_t index = (y - kPressTop) / kRowHeight + Scroll->Value;
  // Presses below the last entry, or on an empty list, give none.
  if (index < 0 || index >= static_cast<int32_t>(count)) return std::nullopt;
  return static_cast<size_t>(index);
}

void ZO_LetterListWindow::TakeModal() {
  // Makes this window the toolkit's modal control and gives it focus.
  Toolkit().ModalControl = this;
  SetFocus();
}
