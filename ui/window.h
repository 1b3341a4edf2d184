#pragma once

#include <array>
#include <string>

#include "ui/control.h"

class ZO_Button;

// A window frame: its background picture, optionally dragged by its free surface.
class ZO_Window : public ZO_Control {
 public:
  ZO_Window(ZO_Picture background, double x, double y);

  bool HandleMouse(const MouseEvent& event) override;
  // Centres the window on the game area when bounded, else on the screen.
  virtual void Center();
  virtual void HandleDrag(const MouseEvent& event);

  bool Draggable = false;
  bool Bounded = false;
  bool Dragging = false;
  int32_t DragX = 0, DragY = 0;
  uint64_t LastMoveTick = 0;
};

// The on-screen keypad: a 6 x 6 grid of a..z and 0..9 walked with the arrow keys, Enter types
// the highlighted character.
class ZO_Password_Window : public ZO_Window {
 public:
  static constexpr int32_t kMaxEntered = 15;

  ZO_Password_Window(ZO_Picture background, double x, double y);
  ~ZO_Password_Window() override;

  void HandleKey(const KeyEvent& event) override;
  void Update() override;
  void Draw() override;

  // The character of key (column, row).
  static char KeyCharacter(int32_t column, int32_t row);

  std::string Caption;
  std::string Entered;
  std::array<ZO_Button*, 36> Keys{};
  int32_t CursorColumn = 0, CursorRow = 0;
  int32_t BlinkCounter = 0;
  bool CursorOn = true;
  bool JumpNext = true;

 private:
  void MoveCursor(int32_t column, int32_t row);
  ZO_Button* CursorKey() const { return Keys[CursorColumn * 6 + CursorRow]; }
};
