/*
 * Window handlers call the Push methods, which append to the fixed-size queues and keep the
 * held-key and button tables current for the main loop.
 */
#include "platform/input.h"

#include "library/assertion.h"

void InputState::PushKeyEvent(int key, bool down) {
  ZO_ASSERT(key >= 0 && key <= 255, "input");
  KeyEvent e;
  e.Key = static_cast<int16_t>(key);
  // The kind comes from the state before this event: a down on a key already down is a repeat
  // (kKeyHeld); KeyDown is updated only afterwards.
  e.Kind = !down ? kKeyReleased : KeyDown[key] ? kKeyHeld : kKeyPressed;
  KeyQueue.Push(e);
  KeyDown[key] = down;
}

void InputState::PushHeldKey(int key) {
  // Only queues a repeat for a key already down and leaves the table as it is.
  if (!IsKeyDown(key)) return;
  KeyEvent e;
  e.Key = static_cast<int16_t>(key);
  e.Kind = kKeyHeld;
  KeyQueue.Push(e);
}

void InputState::PushMouseEvent(uint8_t kind, int x, int y, int16_t button) {
  MouseX = x;
  MouseY = y;
  // Moves (button 0) leave the table alone but are still queued.
  if (button >= 1 && button <= 2) {
    if (kind == kMouseDown) MouseButtonDown[button] = true;
    if (kind == kMouseUp) MouseButtonDown[button] = false;
  }
  MouseEvent e;
  e.X = static_cast<int16_t>(x);
  e.Y = static_cast<int16_t>(y);
  e.Kind = kind;
  e.Button = button;
  MouseQueue.Push(e);
}

void InputState::PushTypedChar(uint8_t c, int key) {
  // Drops C0 controls and DEL; bytes 128..255 pass as text.
  if (c < 32 || c == 127) return;
  KeyEvent e;
  e.Key = static_cast<int16_t>(key >= 0 && key <= 255 ? key : 0);
  e.Kind = kKeyTyped;
  e.Char = c;
  KeyQueue.Push(e);
}

void InputState::ClearKeyState() {
  KeyDown.fill(false);
  MouseButtonDown.fill(false);
}
