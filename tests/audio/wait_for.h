#pragma once

#include <chrono>
#include <thread>

// Polls until `done` holds, for at most five seconds; the worker threads answer in
// milliseconds, the limit only keeps a broken build from hanging.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
