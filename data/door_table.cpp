/*
 * Looks door graphics up in a sorted table of closed-door numbers; each closed graphic's open twin
 * is the next number, so only closed numbers are stored and searched.
 */
#include "data/door_table.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint16_t, 36> kClosedDoors = {
    331, 333, 335, 337, 339, 341, 343, 345, 347, 430, 483, 485, 487, 489, 573, 575, 641, 649,
    690, 705, 723, 725, 733, 735, 751, 758, 760, 778, 780, 785, 799, 807, 824, 828, 840, 848};
// Checked at compile time because binary_search needs ascending order.
static_assert(std::is_sorted(kClosedDoors.begin(), kClosedDoors.end()));

}  // namespace

std::optional<uint16_t> OpenDoorGraphic(int32_t closed) {
  if (!std::binary_search(kClosedDoors.begin(), kClosedDoors.end(), closed)) return std::nullopt;
  return static_cast<uint16_t>(closed + 1);
}

std::span<const uint16_t> ClosedDoorGraphics() {
  return kClosedDoors;
}
