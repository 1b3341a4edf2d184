#include "audio/audio_worker.h"

#include <system_error>

bool AudioWorker::Start() {
  if (thread_.joinable()) return true;
  stopping_.store(false, std::memory_order_release);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void AudioWorker::Stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true, std::memory_order_release);
  Wake();
  thread_.join();
}

void AudioWorker::Wake() {
  wakeups_.fetch_add(1, std::memory_order_release);
  wakeups_.notify_one();
}

void AudioWorker::Run() {
  for (;;) {
    // Read the counter before looking for work: a request posted after the look changes it,
    // so the wait below returns at once instead of missing the wake-up.
    const uint32_t seen = wakeups_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) break;
    if (!ServeOnce()) wakeups_.wait(seen, std::memory_order_acquire);
  }
  CloseDevice();
}
