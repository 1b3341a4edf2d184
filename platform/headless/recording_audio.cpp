/*
 * Every request is recorded under one mutex, and each record wakes waiters, so a test thread can
 * block in WaitUntil until the client thread has made the requests it expects. Ids come from a
 * counter and are never reused; open_ holds those not yet closed.
 */
#include "platform/headless/recording_audio.h"

#include <fstream>

namespace platform {

std::vector<std::string> RecordingAudio::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

bool RecordingAudio::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                               std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked first, so this returns true at once when `done` already holds; `done`
  // runs with the mutex held and must not call Events.
  return changed_.wait_for(lock, timeout, [&] { return done(events_); });
}

void RecordingAudio::Record(std::string event) {
  // Callers hold mutex_; every caller locks before calling.
  events_.push_back(std::move(event));
  changed_.notify_all();
}

void RecordingAudio::Finish(SoundId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An id already closed is dropped; whether it was started is not checked.
  if (open_.count(id) != 0) finished_.push_back(id);
}

bool RecordingAudio::PlayMusic(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("music " + path);
  // The request is recorded even for an unreadable file.
  return std::ifstream(path).good();
}

void RecordingAudio::StopMusic() {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("stop music");
}

SoundId RecordingAudio::OpenWave(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("open " + path);
  if (!std::ifstream(path).good()) return 0;
  // Pre-increment makes the first id 1, keeping 0 for none; a failed open uses no id.
  open_.insert(++last_id_);
  return last_id_;
}

bool RecordingAudio::StartWave(SoundId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("start " + std::to_string(id));
  return open_.count(id) != 0;
}

void RecordingAudio::CloseWave(SoundId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Record("close " + std::to_string(id));
  open_.erase(id);
}

std::vector<SoundId> RecordingAudio::TakeFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<SoundId> out;
  out.swap(finished_);
  return out;
}

}  // namespace platform
