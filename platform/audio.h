#pragma once

// The sound device: one MIDI tune at a time and any number of wave sounds, each wave sound
// known by an id that stays unique for the whole run. Playing is fire and forget; a file that
// cannot be played, or a machine without sound output, simply gives no sound.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One opened wave sound; 0 stands for none.
using SoundId = uint32_t;

class Audio {
 public:
  virtual ~Audio() = default;

  // Music, from one thread at a time. Starts the MIDI file from its beginning, once; false when
  // it cannot be played. The tune stays open until StopMusic.
  virtual bool PlayMusic(const std::string& path) = 0;
  virtual void StopMusic() = 0;

  // Wave sounds, from any thread. OpenWave loads the file (0 when it cannot be played) and
  // StartWave starts it; a started sound is reported by TakeFinished once it has played out.
  // Every opened sound is closed with CloseWave, which also cuts it short.
  virtual SoundId OpenWave(const std::string& path) = 0;
  virtual bool StartWave(SoundId id) = 0;
  virtual void CloseWave(SoundId id) = 0;

  // The started sounds that played out since the last call, oldest first (main thread).
  virtual std::vector<SoundId> TakeFinished() = 0;
};

// No sound output at all.
class SilentAudio : public Audio {
 public:
  bool PlayMusic(const std::string&) override { return false; }
  void StopMusic() override {}
  SoundId OpenWave(const std::string&) override { return 0; }
  bool StartWave(SoundId) override { return false; }
  void CloseWave(SoundId) override {}
  std::vector<SoundId> TakeFinished() override { return {}; }
};

}  // namespace platform
