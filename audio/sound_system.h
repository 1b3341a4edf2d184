#pragma once

// Background music and sound effects: one music thread and ten wave threads, created at
// start-up and stopped at exit. Callers only post requests and never wait for the device.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/midi_thread.h"
#include "audio/wave_thread.h"
#include "platform/audio.h"

// The tune of the start screens.
constexpr const char* kTitleMusic = "mfx041.mid";

class SoundSystem {
 public:
  static constexpr int kWaveThreadCount = 10;

  // `music_on` and `sfx_on` are the settings, read at each request (the configuration is
  // loaded after the threads exist).
  SoundSystem(platform::Audio& device, std::string program_folder, const bool& music_on,
              const bool& sfx_on);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Creates the music thread, then the ten wave threads. False when one cannot be created.
  bool Start();
  // Stops and joins every thread; each closes what it has open.
  void Stop();

  // Plays "mfx/<file_name>" of the program folder; an empty name stops the music.
  void PlayMusic(const std::string& file_name);
  // Plays "sfx/sfxNNN.wav" (the number with at least three digits) on the next wave thread.
  void PlaySound(int32_t number);
  // The device reports a finished sound: the wave thread that plays it closes it.
  void OnSoundFinished(platform::SoundId device_id);
  // Main thread, once a pass: the device's finish notices go to OnSoundFinished.
  void DeliverNotices();

  std::unique_ptr<MIDIThread> MusicThread;
  std::array<std::unique_ptr<WaveThread>, kWaveThreadCount> WaveThreads;
  int NextWaveThread = 0;

 private:
  platform::Audio& device_;
  std::string program_folder_;
  const bool& music_on_;
  const bool& sfx_on_;
};
