/*
 * Tests logging. SetLogSink installs a capturing sink and returns the previous one so it can be
 * put back. The level filter drops debug lines by default and info lines after
 * SetLogLevel(kWarning). FormatLogLine prefixes the category and adds "warning:" or "error:", but
 * nothing for info. LogRateLimit lets a fixed number of lines through per second and reports how
 * many it held back.
 */
#include "library/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Log, LinesReachTheSwappedSinkAboveTheLowestLevel) {
  std::vector<std::string> lines;
  LogSink previous =
      SetLogSink([&](LogLevel level, std::string_view category, std::string_view text) {
        lines.push_back(FormatLogLine(level, category, text));
      });
  LogInfo("net", "connected");
  LogWarning("dispatch", "dropped");
  Log(LogLevel::kDebug, "net", "not shown at the default level");
  SetLogLevel(LogLevel::kWarning);
  LogInfo("net", "not shown either");
  LogError("graphics", "archive damaged");
  // Restores the default level and the previous sink so later tests log normally.
  SetLogLevel(LogLevel::kInfo);
  SetLogSink(std::move(previous));
  EXPECT_EQ(lines, (std::vector<std::string>{"net: connected", "dispatch: warning: dropped",
                                             "graphics: error: archive damaged"}));
}

TEST(LogRateLimit, AFloodIsHeldToAFewLinesASecondAndCounted) {
  LogRateLimit limit(3);
  int allowed = 0;
  // Times 5000 to 5899 all fall in the same second as 5000, so only the first three of the 1000
  // calls pass.
  for (int i = 0; i < 1000; ++i) allowed += limit.Allow(5000 + i % 900) ? 1 : 0;
  EXPECT_EQ(allowed, 3);
  EXPECT_EQ(limit.Suppressed(), 0u);  // nothing was held back before the three
  // A second later the next line goes out and tells how many were held back.
  ASSERT_TRUE(limit.Allow(6000));
  // Suppressed reports the 997 held back when the next second's first line passes, and then starts
  // again from zero.
  EXPECT_EQ(limit.Suppressed(), 997u);
  ASSERT_TRUE(limit.Allow(6001));
  EXPECT_EQ(limit.Suppressed(), 0u);
}

}  // namespace
