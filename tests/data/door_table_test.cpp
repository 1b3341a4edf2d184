#include "data/door_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(DoorTableTest, ClosedDoorsOpenToTheirTwin) {
  struct Case {
    int32_t graphic;
    std::optional<uint16_t> open;
  };
  const Case cases[] = {
      {331, 332},
      {347, 348},
      {430, 431},
      {848, 849},
      // Open doors, even numbers in the odd run, neighbours of listed doors and the ends.
      {332, std::nullopt},
      {849, std::nullopt},
      {334, std::nullopt},
      {349, std::nullopt},
      {329, std::nullopt},
      {431, std::nullopt},
      {0, std::nullopt},
      {-1, std::nullopt},
      {70000, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenDoorGraphic(c.graphic), c.open) << c.graphic;
}

TEST(DoorTableTest, NoOpenGraphicIsItselfADoor) {
  // Otherwise a second open message would swap an open door's picture again.
  for (uint16_t closed : ClosedDoorGraphics()) {
    ASSERT_TRUE(OpenDoorGraphic(closed).has_value()) << closed;
    EXPECT_FALSE(OpenDoorGraphic(*OpenDoorGraphic(closed)).has_value()) << closed;
  }
  EXPECT_EQ(ClosedDoorGraphics().size(), 36u);
}

}  // namespace
