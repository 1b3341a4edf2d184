/*
 * Fail starts or restarts a key's window and counts one failure in it; Locked reports whether a
 * key has reached the limit within a live window.
 */
#include "server/login/attempt_limiter.h"

namespace {

constexpr size_t kPruneAbove = 4096;

}  // namespace

bool TAttemptLimiter::Locked(const std::string& key, uint64_t now_ms) const {
  // A limit of zero turns locking off.
  if (MaxFailures == 0) return false;
  auto it = Entries.find(key);
  return it != Entries.end() && !Expired(it->second, now_ms) && it->second.Failures >= MaxFailures;
}

void TAttemptLimiter::Fail(const std::string& key, uint64_t now_ms) {
  // Pruning runs only above 4096 keys and removes only expired ones, so the map can stay larger
  // while windows are live.
  if (Entries.size() > kPruneAbove) {
    std::erase_if(Entries, [&](const auto& e) { return Expired(e.second, now_ms); });
  }
  Entry& entry = Entries[key];
  // An expired key starts a fresh window at this failure, so its count restarts at 1.
  if (entry.Failures == 0 || Expired(entry, now_ms)) {
    entry.Failures = 0;
    entry.WindowStart = now_ms;
  }
  ++entry.Failures;
}
