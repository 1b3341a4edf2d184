#pragma once

// Carried weight as the client shows it and the server checks it: the sum over the stacks of
// the item's weight (tenths of the unit shown) times the amount, summed in 64 bits so no
// amount can wrap it; the whole-unit figure rounds any remainder up.

#include <cstdint>
#include <span>

struct ItemStack {
  int32_t Type = 0;
  uint32_t Amount = 0;
};

// Tenths of the unit; item types outside the table weigh nothing.
uint64_t WeightTenths(std::span<const ItemStack> stacks);
// Whole units, a remainder counting as one more.
uint64_t IntWeight(uint64_t tenths);
