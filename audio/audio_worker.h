#pragma once

// A worker thread that serves requests posted by the main thread. It sleeps until woken
// instead of polling, so an idle client costs no processor time, and it is stopped and joined
// by its owner.

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/audio.h"

class AudioWorker {
 public:
  explicit AudioWorker(platform::Audio& device) : device_(device) {}
  AudioWorker(const AudioWorker&) = delete;
  AudioWorker& operator=(const AudioWorker&) = delete;
  // The owner calls Stop first: the thread uses the derived object until it is joined.
  virtual ~AudioWorker() = default;

  // Creates the thread; false when the system refuses one.
  bool Start();
  // Lets the thread close its device and end, and joins it. Safe to call more than once.
  void Stop();
  // Called after posting a request.
  void Wake();

  // Requests taken and dealt with (played, refused or dropped), for whoever waits on them.
  uint32_t ServedRequests() const { return served_.load(std::memory_order_acquire); }

 protected:
  // Deals with one pending request; false when none was pending.
  virtual bool ServeOnce() = 0;
  // The thread's last step: closes what it still has open.
  virtual void CloseDevice() = 0;
  void CountServed() { served_.fetch_add(1, std::memory_order_release); }

  platform::Audio& device_;

 private:
  void Run();

  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> wakeups_{0};
  std::atomic<uint32_t> served_{0};
};
