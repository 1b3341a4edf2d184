#pragma once

// Holds the time still from the start of a pass to the end of its send step while a session
// is recorded, so that everything the client reads from the clock in that work is the one time
// the recording keeps for the pass (and its replay sets). Pacing and drawing see the real time.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/platform.h"

class PassClock : public platform::Clock {
 public:
  explicit PassClock(std::unique_ptr<platform::Clock> inner) : inner_(std::move(inner)) {}

  uint64_t NowMs() override { return held_ ? *held_ : inner_->NowMs(); }
  void SleepMs(uint32_t ms) override { inner_->SleepMs(ms); }

  void Hold() { held_ = inner_->NowMs(); }
  void Release() { held_.reset(); }

 private:
  std::unique_ptr<platform::Clock> inner_;
  std::optional<uint64_t> held_;
};
