#pragma once

// A sound device for tests: it plays nothing but records every request, treats a readable
// file as playable, and reports a started sound as played out only when the test says so.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

class RecordingAudio : public Audio {
 public:
  // Requests as they arrived: "music PATH", "stop music", "open PATH" (also for files that
  // cannot be played), "start ID", "close ID".
  std::vector<std::string> Events() const;
  // Waits until `done` holds for the recorded requests; false when the time runs out.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Reports a started sound as played out.
  void Finish(SoundId id);

  bool PlayMusic(const std::string& path) override;
  void StopMusic() override;
  SoundId OpenWave(const std::string& path) override;
  bool StartWave(SoundId id) override;
  void CloseWave(SoundId id) override;
  std::vector<SoundId> TakeFinished() override;

 private:
  void Record(std::string event);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> events_;
  std::set<SoundId> open_;
  std::vector<SoundId> finished_;
  SoundId last_id_ = 0;
};

}  // namespace platform
