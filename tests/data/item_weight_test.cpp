/*
 * Checks the weight helpers. WeightTenths adds up the weights of item stacks in tenths in 64 bits,
 * skipping item types outside the table. IntWeight turns tenths into whole units, rounding any
 * remainder up.
 */
#include "data/item_weight.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/item_table.h"

namespace {

TEST(ItemWeight, SumsInTenthsWithoutWrappingAndRoundsWholeUnitsUp) {
  // Finds the first item of at least one whole unit whose weight is not a whole number of units,
  // such as 15 tenths.
  int32_t heavy = -1;
  for (const ZO_ItemData& item : ItemTable) {
    if (item.Weight >= 10 && item.Weight % 10 != 0) {
      heavy = item.ItemType;
      break;
    }
  }
  ASSERT_GE(heavy, 0);
  const uint64_t w = static_cast<uint64_t>(ItemTable[static_cast<size_t>(heavy)].Weight);
  const std::vector<ItemStack> stacks = {
      {heavy, 3}, {ZO_ItemCount, 1000}, {-1, 5}, {heavy, 0xFFFFFFFFu}};
  EXPECT_EQ(WeightTenths(stacks), w * 3 + w * 0xFFFFFFFFull);  // past 32 bits, no wrap
  EXPECT_EQ(WeightTenths({}), 0u);
  struct Case {
    uint64_t Tenths, Whole;
  };
  // Each remainder rounds up: 11 tenths gives 2, while 10 gives 1 and 20 gives 2.
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{19, 2}, Case{20, 2}}) {
    EXPECT_EQ(IntWeight(c.Tenths), c.Whole) << c.Tenths;
  }
}

}  // namespace
