#pragma once

// Ready-made modal dialogs. Each owns its window and, as the window's children, its buttons,
// fields and texts; it deletes itself when a button closes it and restores the modal control
// and focus that were in force when it opened.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/button.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/window.h"

class ZO_ScrollBar;
class ZO_ScrollBarButton;

// The modal control and focused control in force when a dialog opened, held through their kill
// checks and given back when it closes.
class ZO_ModalScope {
 public:
  ZO_ModalScope();
  // Restores the focus if that control still lives, and the modal control if it still lives
  // and is visible.
  void Restore();

  ZO_KillCheckRef SavedModal;
  ZO_KillCheckRef SavedFocus;
  bool HadModal = false;
};

// Splits a text at line feeds, keeping at most `max_lines` lines.
std::vector<std::string> SplitLines(std::string_view text, size_t max_lines);

// Common base: the modal protocol, the window and the deletion of every owned child.
class ZO_Dialog : public ZO_Control {
 public:
  // Deletes the children it made, then restores modal control and focus.
  ~ZO_Dialog() override;

  ZO_Window* Window = nullptr;

 protected:
  ZO_Dialog() = default;
  // Makes the window (on layer 10, draggable, opaque) and the dialog's modal state.
  void OpenWindow(ZO_Picture picture, double x, double y, int32_t layer = 10,
                  bool draggable = true);
  template <typename T>
  T* Own(T* control) {
    control->SetParent(Window);
    owned_.push_back(control);
    return control;
  }
  ZO_TextLabel* AddText(double x, double y, std::string text, int32_t font = 1,
                        uint32_t colour = 0xFFFFFF, uint8_t translucency = 50);
  ZO_Button* AddButton(int32_t row, double x, double y, ZO_Button::ButtonCallback on_click);
  ZO_Edit* AddField(double x, double y, int32_t width, uint8_t allowed, int32_t max_length);

  ZO_ModalScope scope_;
  std::vector<ZO_Control*> owned_;
};

// The message box: a title, up to three lines and an OK button.
class ZO_NoticeWindow : public ZO_Dialog {
 public:
  static constexpr size_t kMaxLines = 3;
  ZO_NoticeWindow(std::string_view text, std::string title, ZO_Button::ButtonCallback on_close);

  ZO_Button::ButtonCallback OnClose;
  // The whole text as given, before it was cut to lines.
  std::string Text;
  // Set while its close callback runs, just before the box goes.
  bool Closing = false;
  ZO_TextLabel* Title = nullptr;
  std::vector<ZO_TextLabel*> Lines;
};

// Opens a message box; its window is draggable and focused. While a box with the same text and
// title is open, that box is returned instead and keeps its own close callback: a server
// repeating a refusal must not stack boxes.
ZO_NoticeWindow* ShowNotice(std::string_view text, std::string title,
                            ZO_Button::ButtonCallback on_close = nullptr);

// One field with two lines of question; the OK callback decides whether to close.
class ZO_InputBox : public ZO_Dialog {
 public:
  ZO_InputBox(std::string line1, std::string line2, ZO_Button::ButtonCallback on_ok,
              ZO_Control* creator, uint8_t allowed, int32_t max_length);

  ZO_Control* Creator = nullptr;
  ZO_Button::ButtonCallback OnOk;
  ZO_Edit* Field = nullptr;
};

// Yes or no; the result callback runs before the dialog is deleted.
class ZO_PromptWindow : public ZO_Dialog {
 public:
  using ResultCallback = std::function<void(ZO_Dialog*, bool)>;
  static constexpr size_t kMaxLines = 2;
  ZO_PromptWindow(std::string_view text, std::string title, ResultCallback on_result);

  ResultCallback OnResult;
};

// A long message: title and up to eight lines, closed with its Cancel-look button.
class ZO_LargeMessageBox : public ZO_Dialog {
 public:
  static constexpr size_t kMaxLines = 8;
  ZO_LargeMessageBox(std::string title, std::string_view text);

 protected:
  ZO_LargeMessageBox(std::string title, std::string_view text, bool with_ok);
};

class ZO_LargePromptWindow : public ZO_LargeMessageBox {
 public:
  ZO_LargePromptWindow(std::string title, std::string_view text,
                       ZO_PromptWindow::ResultCallback on_result);

  ZO_PromptWindow::ResultCallback OnResult;
};

// The form with 2 or more captioned fields; beyond five a scroll bar shows five at a time.
class ZO_MultipleInputBox : public ZO_Dialog {
 public:
  ZO_MultipleInputBox(std::string heading, std::string heading2,
                      const std::vector<std::string>& captions, ZO_Button::ButtonCallback on_ok,
                      intptr_t caller_value);

  ZO_Button::ButtonCallback OnOk;
  intptr_t CallerValue = 0;
  std::vector<ZO_Edit*> Fields;
  std::vector<ZO_TextLabel*> Captions;
  ZO_ScrollBar* Scroll = nullptr;

 private:
  void ShowFields(int32_t first);
};

// The quantity prompt: an amount field and a slider kept in step.
class ZO_DropWindow : public ZO_Dialog {
 public:
  ZO_DropWindow(std::string line1, std::string line2, int32_t max_amount, ZO_Picture item_picture,
                int32_t item_number, ZO_Button::ButtonCallback on_ok, intptr_t value1,
                intptr_t value2);

  void Update() override;
  // The amount in the field (0 for an empty field).
  int32_t Amount() const;

  int32_t MaxAmount = 1;
  int32_t ItemNumber = 0;
  ZO_Edit* AmountField = nullptr;
  ZO_ScrollBarButton* Slider = nullptr;
  std::string LastText;
  double LastSliderX = 0;
  ZO_Button::ButtonCallback OnOk;
  intptr_t Value1 = 0, Value2 = 0;
};

// The password-change form: account, current, new and repeated new password.
class ZO_ChangePasswordWindow : public ZO_Dialog {
 public:
  explicit ZO_ChangePasswordWindow(ZO_Button::ButtonCallback on_ok);

  ZO_Edit* Fields[4] = {};
};
