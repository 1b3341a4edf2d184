#pragma once

// The sound device on SDL2_mixer: MIDI through its FluidSynth decoder with a General MIDI sound
// font, wave sounds on mixer channels. Without a sound output it stays silent.

#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

// Debian's timgm6mb-soundfont.
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SdlAudio : public Audio {
 public:
  // Opens the sound output SDL chooses (SDL_AUDIODRIVER picks one). Only one SdlAudio holds the
  // mixer at a time; a second one stays silent.
  explicit SdlAudio(const std::string& sound_font = kDefaultSoundFont);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when there is no sound output: everything then plays nothing.
  bool Available() const;

  bool PlayMusic(const std::string& path) override;
  void StopMusic() override;
  SoundId OpenWave(const std::string& path) override;
  bool StartWave(SoundId id) override;
  void CloseWave(SoundId id) override;
  std::vector<SoundId> TakeFinished() override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
