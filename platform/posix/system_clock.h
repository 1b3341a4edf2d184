#pragma once

#include "platform/platform.h"

namespace platform {

// The machine's monotonic clock; used by the headless back end when it runs for real.
class SystemClock : public Clock {
 public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

}  // namespace platform
