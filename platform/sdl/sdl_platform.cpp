/*
 * Assembles the SDL back end: the identity file and adapter list first, then SDL's clock, the
 * window and sound only once SDL's video and timer start.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>

#include "library/log.h"
#include "platform/posix/file_identity_store.h"
#include "platform/posix/network_adapters.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"

namespace platform {
namespace {

class SdlClock : public Clock {
 public:
  uint64_t NowMs() override { return SDL_GetTicks64(); }
  void SleepMs(uint32_t ms) override { SDL_Delay(ms); }
};

}  // namespace

Platform CreateSdlPlatform() {
  Platform p;
  p.identity = std::make_unique<FileIdentityStore>(DefaultIdentityPath());
  p.adapters = std::make_unique<PosixNetworkAdapters>();
  // On failure the platform comes back with clock, window and audio empty, while identity and
  // adapters are already set.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    LogError("SDL", SDL_GetError());
    return p;
  }
  p.clock = std::make_unique<SdlClock>();
  p.window = std::make_unique<SdlWindow>();
  p.audio = std::make_unique<SdlAudio>();
  return p;
}

}  // namespace platform
