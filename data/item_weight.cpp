/*
 * Sums carried weight in tenths over item stacks and converts tenths to whole units, rounding up.
 */
#include "data/item_weight.h"

#include "data/item_table.h"

uint64_t WeightTenths(std::span<const ItemStack> stacks) {
  uint64_t total = 0;
  for (const ItemStack& stack : stacks) {
    const ZO_ItemData* item = FindItem(stack.Type);
    if (item == nullptr || item->Weight <= 0) continue;
    total += static_cast<uint64_t>(item->Weight) * stack.Amount;
  }
  return total;
}

uint64_t IntWeight(uint64_t tenths) {
  // 25 tenths gives 2 + 1 = 3 units; 20 tenths gives exactly 2.
  return tenths / 10 + (tenths % 10 != 0 ? 1 : 0);
}
