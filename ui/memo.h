#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

// A multi-line text editor without automatic wrapping: Enter starts a new line, a full line
// takes no more characters.
class ZO_Memo : public ZO_Control {
 public:
  using MemoCallback = std::function<void(ZO_Memo*)>;

  ZO_Memo(double x, double y, int32_t width, int32_t height);

  bool HandleMouse(const MouseEvent& event) override;
  void HandleKey(const KeyEvent& event) override;
  void Draw() override;
  void Update() override;

  // The line lengths plus one per line break.
  int32_t TextLength() const;
  void TypeCharacter(uint8_t c);
  void EraseCharacter();

  uint32_t TextColour = 0xFFFFFF;
  std::vector<std::string> Lines;
  int32_t VisibleLines = 0;
  int32_t TopLine = 0;
  MemoCallback OnChange;
  int32_t BlinkCounter = 0;
  bool CaretOn = true;
  bool ReadOnly = false;
  // Drawn over a window's own text area instead of its box.
  bool NoBackground = false;
  void* Owner = nullptr;

 private:
  // Scrolls so the last line stays in view, through OnChange when the owner scrolls.
  void FollowLastLine();
};
