#pragma once

// Counts failed attempts per key (an account name, a session) in a fixed window; a key with
// too many failures is locked until its window ends. Bounded: expired keys are forgotten.

#include <cstdint>
#include <string>
#include <unordered_map>

class TAttemptLimiter {
 public:
  TAttemptLimiter(uint32_t max_failures, uint64_t window_ms)
      : MaxFailures(max_failures), WindowMs(window_ms) {}

  bool Locked(const std::string& key, uint64_t now_ms) const;
  void Fail(const std::string& key, uint64_t now_ms);
  void Forget(const std::string& key) { Entries.erase(key); }
  size_t Size() const { return Entries.size(); }

 private:
  struct Entry {
    uint32_t Failures = 0;
    uint64_t WindowStart = 0;
  };
  bool Expired(const Entry& entry, uint64_t now_ms) const {
    return now_ms - entry.WindowStart >= WindowMs;
  }

  uint32_t MaxFailures;
  uint64_t WindowMs;
  std::unordered_map<std::string, Entry> Entries;
};
