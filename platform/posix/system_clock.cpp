/*
 * Monotonic milliseconds and millisecond sleeps for the clock interface.
 */
#include "platform/posix/system_clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

uint64_t SystemClock::NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void SystemClock::SleepMs(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  // nanosleep writes the time still left back into ts, so a sleep cut short by a signal resumes
  // for the remainder.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
