#include "server/net/rate_limit.h"

#include <algorithm>

namespace {

constexpr uint64_t kUnit = 1000;

}  // namespace

TRateLimit::TRateLimit(uint32_t per_second, uint32_t burst)
    : PerSecond(per_second), Capacity(uint64_t{std::max(burst, 1u)} * kUnit) {
  Tokens = Capacity;
}

bool TRateLimit::Allow(uint64_t now_ms) {
  if (PerSecond == 0) return true;
  if (!Started) {
    Started = true;
    Last = now_ms;
  }
  if (now_ms > Last) {
    // A thousandth of an event per millisecond for each event a second; a long pause fills
    // the bucket without the product overflowing.
    const uint64_t elapsed = now_ms - Last;
    const uint64_t room = Capacity - Tokens;
    Tokens = elapsed >= room / PerSecond + 1 ? Capacity : Tokens + elapsed * PerSecond;
    Tokens = std::min(Tokens, Capacity);
    Last = now_ms;
  }
  if (Tokens < kUnit) return false;
  Tokens -= kUnit;
  return true;
}
