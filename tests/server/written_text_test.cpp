// Kept texts on their way back to the wire: ages from stored times of any value, and bodies
// edited into the database cut to what the fields carry.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "server/world/written_text.h"

namespace {

TEST(WrittenText, AgesAreClampedToTheirField) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    int64_t Now, Then;
    uint32_t Age;
  } cases[] = {
      {1000, 400, 600},
      {1000, 1000, 0},
      {1000, 5000, 0},  // a time to come
      {int64_t{1} << 31, 1, (1u << 30) - 1},
      {kMax, kMin, (1u << 30) - 1},
      {kMin, kMax, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AgeSeconds(c.Now, c.Then), c.Age) << c.Now << " " << c.Then;
}

TEST(WrittenText, KeptBodiesSplitIntoLinesTheWireCarries) {
  EXPECT_EQ(SplitLines(JoinLines({"one", "", "three"})),
            (std::vector<std::string>{"one", "", "three"}));
  EXPECT_EQ(SplitLines(""), (std::vector<std::string>{""}));
  const std::vector<std::string> long_lines =
      SplitLines(std::string(300, 'x') + "\n" + std::string(5000, '\n'));
  ASSERT_EQ(long_lines.size(), kMaxMailLines);
  EXPECT_EQ(long_lines[0].size(), kMaxMailLine);
  EXPECT_EQ(WireName("Mary"), "Mary");
  EXPECT_EQ(WireName("R2-D2"), "");
  EXPECT_EQ(WireSubject(std::string(200, 's')).size(), kMaxMailSubject);
}

}  // namespace
