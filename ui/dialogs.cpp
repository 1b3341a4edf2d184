/*
 * Builds modal dialogs on a shared base. OpenWindow creates the window, makes it the dialog's
 * child and sets it as the toolkit's modal control; the Add helpers create children placed
 * relative to the window and record them for deletion. The ZO_ModalScope member captures the modal
 * and focused controls when the dialog is constructed and hands them back in the destructor.
 * Buttons find their dialog through the parent chain, button to window to dialog. A closing button
 * either deletes the dialog directly or runs the caller's callback through CallThenClose, which
 * deletes the dialog only if the callback did not.
 */
#include "ui/dialogs.h"

#include <algorithm>

#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "ui/chat_window.h"

// --- modal scope -----------------------------------------------------------------------------

ZO_ModalScope::ZO_ModalScope()
    : SavedModal(Toolkit().ModalControl),
      SavedFocus(Toolkit().FocusedControl),
      HadModal(Toolkit().ModalControl != nullptr) {}

// Each saved control is reached through its kill check, so one deleted in the meantime is skipped;
// focus goes back before the modal control.
void ZO_ModalScope::Restore() {
  if (ZO_Control* focus = SavedFocus.Get()) focus->SetFocus();
  SavedFocus.Release();
  if (ZO_Control* modal = SavedModal.Get(); modal != nullptr && modal->Visible) {
    Toolkit().ModalControl = modal;
  }
  SavedModal.Release();
}

// "a\nb\n" with max 3 gives "a", "b" and an empty last line; "a\nb\nc" with max 2 gives "a" and
// "b" and drops the rest; max 0 gives no lines.
std::vector<std::string> SplitLines(std::string_view text, size_t max_lines) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (lines.size() < max_lines) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Space kept clear of the notice box's frame on either side of its text.
constexpr int32_t kNoticeMargin = 20;

// --- dialog base -----------------------------------------------------------------------------

ZO_Dialog::~ZO_Dialog() {
  // Focus first, while the dialog's own fields still exist to lose it; then the children, whose
  // window clears the modal control as it goes; then the modal control that was in force.
  if (ZO_Control* focus = scope_.SavedFocus.Get()) focus->SetFocus();
  scope_.SavedFocus.Release();
  // Children are deleted in reverse order of creation.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) delete *it;
  owned_.clear();
  delete Window;
  Window = nullptr;
  scope_.Restore();
}

void ZO_Dialog::OpenWindow(ZO_Picture picture, double x, double y, int32_t layer, bool draggable) {
  Window = new ZO_Window(std::move(picture), x, y);
  Window->Sprite->Opaque = true;
  Window->Draggable = draggable;
  Sprite->X = x;
  Sprite->Y = y;
  // The layer is set before the window is parented, so SetParent then lifts the window to at least
  // this layer.
  SetLayer(layer);
  Window->SetParent(this);
  Toolkit().ModalControl = Window;
}

ZO_TextLabel* ZO_Dialog::AddText(double x, double y, std::string text, int32_t font,
                                 uint32_t colour, uint8_t translucency) {
  // x and y are offsets from the window's top-left corner.
  return Own(new ZO_TextLabel(Window->X() + x, Window->Y() + y, font, std::move(text), colour,
                              translucency));
}

ZO_Button* ZO_Dialog::AddButton(int32_t row, double x, double y,
                                ZO_Button::ButtonCallback on_click) {
  return Own(MakeStripButton(row, Window->X() + x, Window->Y() + y, std::move(on_click)));
}

ZO_Edit* ZO_Dialog::AddField(double x, double y, int32_t width, uint8_t allowed,
                             int32_t max_length) {
  ZO_Edit* field = Own(new ZO_Edit(Window->X() + x, Window->Y() + y, width, 20));
  field->NoBackground = true;
  field->TextColour = 0xFFFFFF;
  field->Allowed = allowed;
  field->MaxLength = max_length;
  return field;
}

namespace {

// The dialog that holds a dialog button: the button's parent is the window, whose parent is
// the dialog.
ZO_Dialog* DialogOf(ZO_Control* button) {
  if (button == nullptr || button->Parent == nullptr) return nullptr;
  // A parent chain that does not end in a dialog gives nullptr through the dynamic_cast.
  return dynamic_cast<ZO_Dialog*>(button->Parent->Parent);
}

// Runs the callback, then deletes the dialog unless the callback already did.
void CallThenClose(ZO_Dialog* dialog, const std::function<void()>& callback) {
  // The kill-check reference tells whether the callback deleted the dialog; it is released before
  // the delete so the destructor finds no reference left on the check.
  ZO_KillCheckRef alive(dialog);
  if (callback) callback();
  if (ZO_Control* d = alive.Get()) {
    alive.Release();
    delete d;
  }
}

ZO_Picture CentredPicture(uint16_t group, uint16_t id, bool on_game_area, double& x, double& y) {
  ZO_Picture picture = ArchivePicture(group, id);
  const int32_t w = picture ? picture->Width : 0, h = picture ? picture->Height : 0;
  // Centred on x 320 and on y 154 (game area) or 240, with integer halves: a 301 by 120 picture on
  // the game area gives x 170 and y 94. A missing picture puts the corner at the centre point
  // itself.
  x = 320 - w / 2;
  y = (on_game_area ? 154 : 240) - h / 2;
  return picture;
}

}  // namespace

// --- message box -----------------------------------------------------------------------------

ZO_NoticeWindow::ZO_NoticeWindow(std::string_view text, std::string title,
                                 ZO_Button::ButtonCallback on_close)
    : OnClose(std::move(on_close)), Text(text) {
  double x = 0, y = 0;
  ZO_Picture picture = CentredPicture(1, 17, false, x, y);
  OpenWindow(std::move(picture), x, y);
  Title = AddText(60, 24, std::move(title), 2, 0xFFFFFF, 0);
  // A line longer than the box (a sign's text, a server's notice) wraps inside it.
  std::vector<std::string> lines;
  // Each of at most three split lines is wrapped to the window width less 40; pieces beyond the
  // third line are dropped.
  for (const std::string& line : SplitLines(text, kMaxLines)) {
    for (std::string& part : WrapChatText(line, Window->Width() - 2 * kNoticeMargin)) {
      if (lines.size() < kMaxLines) lines.push_back(std::move(part));
    }
  }
  const size_t n = lines.size();
  // One line sits at (25, 65); two start at 60, 18 apart; three start at 56 with spacing 16,
  // giving 56, 72 and 88.
  const int32_t left = n == 1 ? 25 : 20;
  const int32_t top = n == 1 ? 65 : n == 2 ? 60 : 56;
  const int32_t spacing = n == 3 ? 16 : 18;
  for (size_t i = 0; i < n; ++i) {
    Lines.push_back(AddText(left, top + static_cast<int32_t>(i) * spacing, lines[i]));
  }
  AddButton(kStripOkRow, 181, 113, [](ZO_Button* button) {
    auto* notice = static_cast<ZO_NoticeWindow*>(DialogOf(button));
    // Set before the callback, so a ShowNotice made from inside it opens a new box rather than
    // returning this one.
    notice->Closing = true;
    CallThenClose(notice, [&] {
      if (notice->OnClose) notice->OnClose(button);
    });
  });
}

ZO_NoticeWindow* ShowNotice(std::string_view text, std::string title,
                            ZO_Button::ButtonCallback on_close) {
  LinkedList<ZO_Control>& all = Toolkit().AllControls;
  for (auto* node = all.First; node != nullptr && node->Data != nullptr; node = node->Next) {
    auto* open = dynamic_cast<ZO_NoticeWindow*>(node->Data);
    // Boxes already closing or with a hidden window are passed over; on a match the new on_close
    // is discarded.
    if (open != nullptr && !open->Closing && open->Window->Visible && open->Text == text &&
        open->Title->Text == title) {
      return open;
    }
  }
  auto* notice = new ZO_NoticeWindow(text, std::move(title), std::move(on_close));
  notice->Window->Draggable = true;
  notice->Window->SetFocus();
  RequestRedraw();
  return notice;
}

// --- input box -------------------------------------------------------------------------------

ZO_InputBox::ZO_InputBox(std::string line1, std::string line2, ZO_Button::ButtonCallback on_ok,
                         ZO_Control* creator, uint8_t allowed, int32_t max_length)
    : Creator(creator), OnOk(std::move(on_ok)) {
  // Type marks the control as an input box for code that checks it.
  Type = ZO_INPUTBOX;
  OpenWindow(ArchivePicture(2, 55), 188, 166);
  AddText(22, 20, std::move(line1));
  AddText(22, 37, std::move(line2));
  Field = AddField(41, 73, 180, allowed, max_length);
  AddButton(kStripOkRow, 41, 103, [](ZO_Button* button) {
    auto* box = static_cast<ZO_InputBox*>(DialogOf(button));
    if (box->OnOk) box->OnOk(button);  // closing is the callback's decision
  });
  // Cancel deletes the box without calling OnOk.
  AddButton(kStripCancelRow, 134, 103, [](ZO_Button* button) { delete DialogOf(button); });
  Field->SetFocus();
  RequestRedraw();
}

// --- prompts ---------------------------------------------------------------------------------

ZO_PromptWindow::ZO_PromptWindow(std::string_view text, std::string title, ResultCallback on_result)
    : OnResult(std::move(on_result)) {
  double x = 0, y = 0;
  ZO_Picture picture = CentredPicture(1, 22, false, x, y);
  OpenWindow(std::move(picture), x, y);
  AddText(20, 12, std::move(title), 2, 0xFFFFFF, 40);
  const std::vector<std::string> lines = SplitLines(text, kMaxLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    AddText(20, 40 + 16 * static_cast<int32_t>(i), lines[i]);
  }
  // Makes a button handler bound to true or false; both report to OnResult and then close the
  // prompt.
  auto answer = [](bool result) {
    return [result](ZO_Button* button) {
      auto* prompt = static_cast<ZO_PromptWindow*>(DialogOf(button));
      CallThenClose(prompt, [&] {
        if (prompt->OnResult) prompt->OnResult(prompt, result);
      });
    };
  };
  AddButton(kStripOkRow, 90, 83, answer(true));
  AddButton(kStripCancelRow, 183, 83, answer(false));
  Window->SetFocus();
  RequestRedraw();
}

ZO_LargeMessageBox::ZO_LargeMessageBox(std::string title, std::string_view text)
    : ZO_LargeMessageBox(std::move(title), text, false) {
  // The protected constructor builds everything but the buttons; this one adds only the close
  // button, while ZO_LargePromptWindow adds its own pair.
  AddButton(kStripCancelRow, 185, 146, [](ZO_Button* button) { delete DialogOf(button); });
}

ZO_LargeMessageBox::ZO_LargeMessageBox(std::string title, std::string_view text, bool) {
  double x = 0, y = 0;
  ZO_Picture picture = CentredPicture(1, 24, true, x, y);
  OpenWindow(std::move(picture), x, y);
  AddText(22, 12, std::move(title), 1, 0xBEFFFF, 30);
  const std::vector<std::string> lines = SplitLines(text, kMaxLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    AddText(20, 43 + 16 * static_cast<int32_t>(i), lines[i]);
  }
  Window->SetFocus();
  RequestRedraw();
}

ZO_LargePromptWindow::ZO_LargePromptWindow(std::string title, std::string_view text,
                                           ZO_PromptWindow::ResultCallback on_result)
    : ZO_LargeMessageBox(std::move(title), text, true), OnResult(std::move(on_result)) {
  auto answer = [](bool result) {
    return [result](ZO_Button* button) {
      auto* prompt = static_cast<ZO_LargePromptWindow*>(DialogOf(button));
      CallThenClose(prompt, [&] {
        if (prompt->OnResult) prompt->OnResult(prompt, result);
      });
    };
  };
  AddButton(kStripOkRow, 92, 146, answer(true));
  AddButton(kStripCancelRow, 185, 146, answer(false));
}

// --- password change -------------------------------------------------------------------------

ZO_ChangePasswordWindow::ZO_ChangePasswordWindow(ZO_Button::ButtonCallback on_ok) {
  // Layer 9 and not draggable, unlike the other dialogs.
  OpenWindow(ArchivePicture(1, 20), 140, 120, 9, false);
  for (int32_t i = 0; i < 4; ++i) {
    // Fields sit 30 apart at 60, 90, 120 and 150; all but the first, the account field, are
    // masked.
    Fields[i] = AddField(201, 60 + 30 * i, 120, i == 0 ? 12 : 6, 15);
    Fields[i]->Password = i > 0;
  }
  // on_ok goes straight to the button, so OK closes nothing by itself; Cancel deletes the form.
  AddButton(kStripOkRow, 157, 195, std::move(on_ok));
  AddButton(kStripCancelRow, 250, 195, [](ZO_Button* button) { delete DialogOf(button); });
  Fields[0]->SetFocus();
  RequestRedraw();
}
