#pragma once

// Keyboard and mouse capture: the window's handlers turn input into small records queued for
// the next pass of the main loop, and keep the table of held keys and buttons.

#include <array>
#include <cstdint>

// One entry of the key queue: a key going down, repeating or up, or a typed character. Typed
// text has its own entries, in order with the keys, because the keys that type it need not have
// a virtual-key code at all (dead keys, AltGr, keys of other layouts).
struct KeyEvent {
  // Virtual-key code 0..255; for kKeyTyped the key whose press typed the character, 0 when no
  // known key did.
  int16_t Key = 0;
  uint8_t Kind = 0;  // kKeyPressed, kKeyReleased, kKeyHeld or kKeyTyped
  uint8_t Char = 0;  // kKeyTyped only: the character, Windows-1252, 32 or more
};

struct MouseEvent {
  int16_t X = 0;
  int16_t Y = 0;
  uint8_t Kind = 0;    // kMouseDown, kMouseMove or kMouseUp
  int16_t Button = 0;  // 1 left, 2 any other, 0 for a move
};

enum : uint8_t { kKeyPressed = 0, kKeyReleased = 1, kKeyHeld = 2, kKeyTyped = 3 };
enum : uint8_t { kMouseDown = 0, kMouseMove = 1, kMouseUp = 2 };

constexpr int kInputQueueCapacity = 100;

template <typename Event>
struct EventQueue {
  std::array<Event, kInputQueueCapacity> Events{};
  int16_t Count = 0;
  // Events beyond the capacity before the next pass are dropped.
  bool Push(const Event& e) {
    if (Count >= kInputQueueCapacity) return false;
    Events[Count++] = e;
    return true;
  }
  void Clear() { Count = 0; }
  const Event* begin() const { return Events.data(); }
  const Event* end() const { return Events.data() + Count; }
};

class InputState {
 public:
  void PushKeyEvent(int key, bool down);
  void PushHeldKey(int key);
  void PushMouseEvent(uint8_t kind, int x, int y, int16_t button);
  // Queues a typed character after the key events already queued. `key` is the virtual key that
  // typed it (0 when unknown). Control characters are no text and are dropped.
  void PushTypedChar(uint8_t c, int key);
  void ClearKeyState();

  bool IsKeyDown(int key) const { return key >= 0 && key <= 255 && KeyDown[key]; }
  bool IsMouseButtonDown(int button) const {
    return button >= 1 && button <= 2 && MouseButtonDown[button];
  }

  EventQueue<KeyEvent> KeyQueue;
  EventQueue<MouseEvent> MouseQueue;
  std::array<bool, 256> KeyDown{};
  std::array<bool, 3> MouseButtonDown{};  // indexed by button 1 and 2
  int32_t MouseX = 0;
  int32_t MouseY = 0;
};
