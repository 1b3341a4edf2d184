// The arithmetic of the server's loop statistics: nearest-rank percentiles, and the report
// line with its rates and CPU share.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "server/net/loop_stats.h"

namespace {

std::vector<uint32_t> OneTo(uint32_t n) {
  std::vector<uint32_t> samples(n);
  std::iota(samples.begin(), samples.end(), 1u);
  std::shuffle(samples.begin(), samples.end(), std::mt19937(3));
  return samples;
}

TEST(LoopStatsTest, MedianP99AndMaxByNearestRank) {
  struct Case {
    std::vector<uint32_t> Samples;
    uint32_t Median, P99, Max;
  };
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{7}, 7, 7, 7},
      {{3, 1, 4, 2}, 2, 4, 4},
      {OneTo(100), 50, 99, 100},
      {OneTo(1000), 500, 990, 1000},
      // One slow tick in a hundred is the p99; in a thousand, it is only the max.
      {[] {
         std::vector<uint32_t> s(99, 10);
         s.push_back(5000);
         return s;
       }(),
       10, 10, 5000},
      {[] {
         std::vector<uint32_t> s(98, 10);
         s.push_back(4000);
         s.push_back(5000);
         return s;
       }(),
       10, 4000, 5000},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> samples = c.Samples;
    const DurationSummary summary = Summarise(samples);
    EXPECT_EQ(summary.Count, c.Samples.size());
    EXPECT_EQ(summary.Median, c.Median) << c.Samples.size() << " samples";
    EXPECT_EQ(summary.P99, c.P99) << c.Samples.size() << " samples";
    EXPECT_EQ(summary.Max, c.Max) << c.Samples.size() << " samples";
  }
}

TEST(LoopStatsTest, TheReportCoversItsWindowAndStartsTheNext) {
  TLoopStats stats;
  stats.Start(1'000'000, 500'000);
  for (uint32_t i = 1; i <= 100; ++i) stats.AddTick(i * 100, i == 100 ? 40 : 0);
  stats.AddRound(250);
  stats.AddRound(750);
  stats.AddIn(300);
  stats.AddOut(4000);
  // 10 s of wall time, 2.5 s of CPU.
  const std::string line = stats.Report(11'000'000, 3'000'000, 12);
  EXPECT_EQ(line,
            "10.0 s, 12 clients; 100 ticks: median 5.00 ms, p99 9.90 ms, max 10.00 ms, late p99 "
            "0 ms, max 40 ms; 2 rounds: busy median 0.25 ms, p99 0.75 ms, max 0.75 ms; cpu "
            "25.0% of a core; messages in 30/s, out 400/s");
  // The next window is empty and measured from the report on.
  EXPECT_EQ(stats.Report(12'000'000, 3'100'000, 0),
            "1.0 s, 0 clients; 0 ticks: median 0.00 ms, p99 0.00 ms, max 0.00 ms, late p99 0 ms, "
            "max 0 ms; 0 rounds: busy median 0.00 ms, p99 0.00 ms, max 0.00 ms; cpu 10.0% of a "
            "core; messages in 0/s, out 0/s");
}

}  // namespace
