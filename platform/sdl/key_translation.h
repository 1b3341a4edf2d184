#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/key_bindings.h"
#include "platform/platform.h"

namespace platform {

// The client's virtual-key code (1..255) for an SDL key code, or 0 when the key has none.
int TranslateSdlKey(int32_t sdl_keycode);

// Turns SDL's keyboard and text events into the sink's key and text events. SDL sends the text
// a key types right after that key's press; the translator credits the text to that key (the
// edit fields refuse what the numeric pad types) and to no key when anything came between.
// A key bound to a game key delivers the game key's code; the text it types stays credited to
// its own code, so a bound letter still types.
class SdlKeyboardTranslator {
 public:
  void SetBindings(const KeyBindings& bindings) { bindings_ = bindings; }

  // Delivers the event when it is a key or text event and returns whether it was one. Every
  // event of the queue passes through here, so that the credit ends with the next one.
  bool Translate(const SDL_Event& event, WindowEventSink& sink);

 private:
  KeyBindings bindings_;
  int last_pressed_vk_ = 0;
};

}  // namespace platform
