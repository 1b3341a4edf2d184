/*
 * Owns one music worker and ten wave workers and turns play calls into requests on them. Tunes go
 * to the music worker, and effects rotate over the wave workers. Finish notices taken from the
 * device are offered to every wave worker, and each ignores ids that are not its own.
 */
#include "audio/sound_system.h"

#include <cstdio>

SoundSystem::SoundSystem(platform::Audio& device, std::string program_folder, const bool& music_on,
                         const bool& sfx_on)
    : device_(device),
      program_folder_(std::move(program_folder)),
      music_on_(music_on),
      sfx_on_(sfx_on) {}

SoundSystem::~SoundSystem() {
  Stop();
}

// Threads are created in order, and the first refusal stops the rest. Stop then joins those
// already running and releases them all, so a failed start leaves none.
bool SoundSystem::Start() {
  MusicThread = std::make_unique<MIDIThread>(device_);
  bool started = MusicThread->Start();
  for (auto& thread : WaveThreads) {
    if (!started) break;
    thread = std::make_unique<WaveThread>(device_);
    started = thread->Start();
  }
  if (!started) Stop();
  return started;
}

void SoundSystem::Stop() {
  if (MusicThread) MusicThread->Stop();
  for (auto& thread : WaveThreads) {
    if (thread) thread->Stop();
  }
  MusicThread.reset();
  for (auto& thread : WaveThreads) thread.reset();
}

void SoundSystem::PlayMusic(const std::string& file_name) {
  // Nothing is posted while music is off or before Start has created the worker.
  if (!music_on_ || !MusicThread) return;
  MusicThread->Request(file_name.empty() ? std::string() : program_folder_ + "/mfx/" + file_name);
}

void SoundSystem::PlaySound(int32_t number) {
  if (!sfx_on_) return;
  WaveThread* thread = WaveThreads[NextWaveThread].get();
  if (thread == nullptr) return;
  char name[32];
  // The number 7 becomes sfx007.wav, and 1234 becomes sfx1234.wav.
  std::snprintf(name, sizeof name, "/sfx/sfx%03d.wav", static_cast<int>(number));
  thread->RequestPlay(program_folder_ + name);
  // The index advances on every call, cycling from 0 to 9.
  NextWaveThread = (NextWaveThread + 1) % kWaveThreadCount;
}

void SoundSystem::OnSoundFinished(platform::SoundId device_id) {
  for (auto& thread : WaveThreads) {
    if (thread) thread->SoundFinished(device_id);
  }
}

void SoundSystem::DeliverNotices() {
  for (platform::SoundId id : device_.TakeFinished()) OnSoundFinished(id);
}
