#pragma once

// A sound-effect worker: plays one wave file at a time. A play request that arrives while a
// sound plays is dropped; the sound plays until the device reports it finished and the main
// thread asks for the close.

#include <atomic>
#include <string>

#include "audio/audio_worker.h"
#include "audio/request_slot.h"

class WaveThread : public AudioWorker {
 public:
  using AudioWorker::AudioWorker;
  ~WaveThread() override { Stop(); }

  // Main thread: full path of the wave file to play.
  void RequestPlay(std::string file) {
    RequestedFile.Post(std::move(file));
    Wake();
  }
  // Main thread: the sound `id` finished; closes it when this thread still plays it.
  void SoundFinished(platform::SoundId id);

  bool PlayRequested() const { return RequestedFile.Pending(); }

  RequestSlot RequestedFile;
  std::atomic<bool> StopRequested{false};
  // Written by the worker: DeviceId before Playing is set, so a reader that sees Playing
  // (acquire) sees the sound's id.
  std::atomic<platform::SoundId> DeviceId{0};
  std::atomic<bool> Playing{false};

 protected:
  bool ServeOnce() override;
  void CloseDevice() override;
};
