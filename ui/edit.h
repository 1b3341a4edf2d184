#pragma once

#include <functional>
#include <string>

#include "ui/control.h"

// Admission bits of an edit field's Allowed mask.
enum : uint8_t {
  kAllowNothing = 1,
  kAllowDigits = 2,
  kAllowLower = 4,
  kAllowUpper = 8,
  kAllowSpace = 16,
  kAllowSymbols = 32,  // "-", ".", "@", "_"
  kAllowCapitalise = 64,
  kAllowAll = 128,
};

// Key codes the text controls react to.
enum : int16_t {
  kVkBack = 8,
  kVkTab = 9,
  kVkEnter = 13,
  kVkShift = 16,
  kVkCtrl = 17,
  kVkAlt = 18,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
};

// Caret colour of edit fields and memos.
constexpr uint32_t kCaretColour = 0x21557B;

// The box picture of edit fields and memos.
ZO_Picture MakeEditBoxPicture(int32_t width, int32_t height);
// A key on the numeric pad (digits and decimal point) never types into a text control.
bool IsNumericPadKey(int32_t key);
// The character an event types into an edit field, or 0. Text comes from typed-text events,
// except a letter while Ctrl is down without Alt: Ctrl+letter yields no text of its own, so the
// letter key's press or repeat types the letter itself (and a letter text, should a platform
// send one, would type it twice).
uint8_t TypedCharacter(const KeyEvent& event);
// Whether typing `c` into `text` is admitted by the mask, and the character to append.
bool AdmitCharacter(uint8_t allowed, const std::string& text, uint8_t c, uint8_t& out);

// A one-line edit field.
class ZO_Edit : public ZO_Control {
 public:
  using EditCallback = std::function<void(ZO_Edit*)>;

  ZO_Edit(double x, double y, int32_t width, int32_t height);

  bool HandleMouse(const MouseEvent& event) override;
  void HandleKey(const KeyEvent& event) override;
  void Draw() override;
  void Update() override;

  // The text as drawn: stars for a password, the front cut off for scrolled text.
  std::string ShownText() const;

  uint32_t TextColour = 0;
  std::string Text;
  bool Password = false;
  int32_t MaxLength = 15;
  uint8_t Allowed = 30;
  bool NoBackground = false;
  bool ReadOnly = false;
  bool ScrollText = false;
  EditCallback OnEnter;
  EditCallback OnChange;
  int32_t BlinkCounter = 0;
  bool CaretOn = true;

 private:
  // Appends `c` typed by `key` when admitted. Returns false when a callback deleted this field.
  bool TypeCharacter(uint8_t c, int16_t key);
};
