#pragma once

#include "platform/platform.h"

namespace platform {

// The real back end: an SDL2 window, SDL's clock, SDL2_mixer sound, the identity file and
// getifaddrs.
// Returns a platform with a null window when SDL's video cannot start.
Platform CreateSdlPlatform();

}  // namespace platform
