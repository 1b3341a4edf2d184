#pragma once

// What the server's loop spends its time on, summed up per window: the world ticks (how long
// each took and how late it started), the busy part of each round (everything but the wait
// for the sockets), the messages in and out, and the process's CPU time (all threads).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DurationSummary {
  size_t Count = 0;
  // Nearest rank: the median is the sample at rank ceil(n / 2), the 99th percentile the one
  // at ceil(0.99 n); all 0 without samples.
  uint32_t Median = 0;
  uint32_t P99 = 0;
  uint32_t Max = 0;
};

// Reorders the samples.
DurationSummary Summarise(std::vector<uint32_t>& samples);

class TLoopStats {
 public:
  // A window keeps at most this many samples of each series; later ones are counted only.
  static constexpr size_t kMaxSamples = 1u << 20;

  void AddTick(uint32_t micros, uint32_t late_ms);
  void AddRound(uint32_t busy_micros);
  void AddIn(uint64_t frames) { FramesIn += frames; }
  void AddOut(uint64_t frames) { FramesOut += frames; }

  // The line for the window that ends now, which starts the next one. Times are of a
  // monotonic clock and of the process's CPU clock, in microseconds.
  std::string Report(uint64_t wall_micros, uint64_t cpu_micros, size_t clients);
  // Starts the first window.
  void Start(uint64_t wall_micros, uint64_t cpu_micros);

 private:
  std::vector<uint32_t> Ticks;  // microseconds
  std::vector<uint32_t> Late;   // milliseconds
  std::vector<uint32_t> Rounds;
  uint64_t TickCount = 0;
  uint64_t RoundCount = 0;
  uint64_t FramesIn = 0;
  uint64_t FramesOut = 0;
  uint64_t WallStart = 0;
  uint64_t CpuStart = 0;
};

// Microseconds of the monotonic clock and of the CPU time of the whole process.
uint64_t MonotonicMicros();
uint64_t ProcessCpuMicros();
