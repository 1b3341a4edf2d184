#pragma once

#include <cstdint>

namespace platform {

// The client's virtual-key code (1..255) for an SDL key code, or 0 when the key has none.
int TranslateSdlKey(int32_t sdl_keycode);

}  // namespace platform
