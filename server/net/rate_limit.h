#pragma once

// A token bucket: on average `per_second` events a second, up to `burst` at once. Times are
// milliseconds of the server clock; a clock that goes back refills nothing. A limit of 0
// per second allows everything.

#include <cstdint>

class TRateLimit {
 public:
  TRateLimit() = default;
  TRateLimit(uint32_t per_second, uint32_t burst);

  // Counts one event; false when it is past the limit.
  bool Allow(uint64_t now_ms);

 private:
  // Thousandths of an event, so a rate below one a millisecond still refills exactly.
  uint64_t PerSecond = 0;
  uint64_t Capacity = 0;
  uint64_t Tokens = 0;
  uint64_t Last = 0;
  bool Started = false;
};
