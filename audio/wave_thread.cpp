#include "audio/wave_thread.h"

void WaveThread::SoundFinished(platform::SoundId id) {
  if (id == 0 || !Playing.load(std::memory_order_acquire)) return;
  if (DeviceId.load(std::memory_order_acquire) != id) return;
  StopRequested.store(true, std::memory_order_release);
  Wake();
}

bool WaveThread::ServeOnce() {
  if (StopRequested.load(std::memory_order_acquire)) {
    CloseDevice();
    StopRequested.store(false, std::memory_order_release);
    return true;
  }
  std::optional<std::string> file = RequestedFile.Take();
  if (!file) return false;
  // While a sound plays the request is dropped, not queued.
  if (!Playing.load(std::memory_order_acquire) && !file->empty()) {
    const platform::SoundId id = device_.OpenWave(*file);
    // A file that cannot be played leaves the thread free for the next sound.
    if (id != 0) {
      // Playing is visible before the sound starts, so its finish notice always finds it.
      DeviceId.store(id, std::memory_order_release);
      Playing.store(true, std::memory_order_release);
      if (!device_.StartWave(id)) CloseDevice();
    }
  }
  CountServed();
  return true;
}

void WaveThread::CloseDevice() {
  if (!Playing.load(std::memory_order_acquire)) return;
  device_.CloseWave(DeviceId.load(std::memory_order_acquire));
  DeviceId.store(0, std::memory_order_release);
  Playing.store(false, std::memory_order_release);
}
