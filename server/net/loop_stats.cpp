/*
 * Samples the loop's tick and round durations into capped vectors and turns each window of them
 * into one log line. AddTick and AddRound count every call but keep at most kMaxSamples values per
 * series, so the counts can exceed the samples behind the percentiles. Report sorts each series
 * through Summarise and divides the frame counts and the CPU time by the window's wall seconds. It
 * then resets the whole object and starts the next window at the times it was given.
 */
#include "server/net/loop_stats.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {

uint64_t MicrosOf(clockid_t clock) {
  timespec t = {};
  clock_gettime(clock, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_nsec) / 1000u;
}

// The sample at 1-based rank ceil(n * percent / 100) of sorted samples.
uint32_t AtRank(const std::vector<uint32_t>& sorted, size_t percent) {
  // Nearest rank by integer ceiling: 10 samples at 99 give (990 + 99) / 100 = 10, the last one; at
  // 50 they give (500 + 99) / 100 = 5, the fifth. The max with 1 keeps a rank of 0 from indexing
  // before the first sample.
  const size_t rank = (sorted.size() * percent + 99) / 100;
  return sorted[std::max<size_t>(rank, 1) - 1];
}

void Keep(std::vector<uint32_t>& samples, uint32_t value) {
  if (samples.size() < TLoopStats::kMaxSamples) samples.push_back(value);
}

std::string Millis(uint32_t micros) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", micros / 1000.0);
  return text;
}

}  // namespace

DurationSummary Summarise(std::vector<uint32_t>& samples) {
  DurationSummary summary;
  summary.Count = samples.size();
  if (samples.empty()) return summary;
  std::sort(samples.begin(), samples.end());
  summary.Median = AtRank(samples, 50);
  summary.P99 = AtRank(samples, 99);
  summary.Max = samples.back();
  return summary;
}

uint64_t MonotonicMicros() {
  return MicrosOf(CLOCK_MONOTONIC);
}

uint64_t ProcessCpuMicros() {
  return MicrosOf(CLOCK_PROCESS_CPUTIME_ID);
}

void TLoopStats::AddTick(uint32_t micros, uint32_t late_ms) {
  ++TickCount;
  Keep(Ticks, micros);
  Keep(Late, late_ms);
}

void TLoopStats::AddRound(uint32_t busy_micros) {
  ++RoundCount;
  Keep(Rounds, busy_micros);
}

void TLoopStats::Start(uint64_t wall_micros, uint64_t cpu_micros) {
  WallStart = wall_micros;
  CpuStart = cpu_micros;
}

std::string TLoopStats::Report(uint64_t wall_micros, uint64_t cpu_micros, size_t clients) {
  const DurationSummary ticks = Summarise(Ticks);
  const DurationSummary late = Summarise(Late);
  const DurationSummary rounds = Summarise(Rounds);
  // At least one microsecond, so a report right after Start never divides by zero. The cpu figure
  // is the process's CPU time as a share of wall time over all threads, so 2 s of CPU in a 1 s
  // window reads 200%.
  const double seconds = std::max<uint64_t>(wall_micros - WallStart, 1) / 1e6;
  const double cpu = 100.0 * static_cast<double>(cpu_micros - CpuStart) / 1e6 / seconds;
  char text[512];
  std::snprintf(text, sizeof(text),
                "%.1f s, %zu clients; %llu ticks: median %s ms, p99 %s ms, max %s ms, late p99 "
                "%u ms, max %u ms; %llu rounds: busy median %s ms, p99 %s ms, max %s ms; "
                "cpu %.1f%% of a core; messages in %.0f/s, out %.0f/s",
                seconds, clients, static_cast<unsigned long long>(TickCount),
                Millis(ticks.Median).c_str(), Millis(ticks.P99).c_str(), Millis(ticks.Max).c_str(),
                late.P99, late.Max, static_cast<unsigned long long>(RoundCount),
                Millis(rounds.Median).c_str(), Millis(rounds.P99).c_str(),
                Millis(rounds.Max).c_str(), cpu, static_cast<double>(FramesIn) / seconds,
                static_cast<double>(FramesOut) / seconds);
  *this = TLoopStats();
  Start(wall_micros, cpu_micros);
  return text;
}
