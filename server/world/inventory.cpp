/*
 * Keeps a server copy of the client's inventory grid and changes it the same way the client does.
 * Each query rebuilds a fresh occupancy grid from the stacks: Fill looks up each type's footprint
 * and Cover marks its cells. An unknown type, a stack off the grid or an overlap fails the whole
 * check. The add, remove and move functions build on these grid checks. AddItems runs CanAddItems
 * first and changes nothing unless it gets kAdded.
 */
#include "server/world/inventory.h"

#include <algorithm>
#include <array>

#include "data/item_table.h"
#include "data/item_weight.h"

namespace {

using Grid = std::array<std::array<bool, kInventoryColumns>, kInventoryRows>;

// Marks the stack's cells; false when one is outside the grid or already taken.
bool Cover(Grid& grid, int32_t place, int32_t width, int32_t height) {
  // Places run 1..kMaxInventoryPlace, and a footprint needs at least one cell each way.
  if (place < 1 || place > kMaxInventoryPlace || width < 1 || height < 1) return false;
  // Place 17 gives column (16 % 14) = 2 and row (16 / 14) = 1.
  const int32_t column = (place - 1) % kInventoryColumns;
  const int32_t row = (place - 1) / kInventoryColumns;
  // A stack at column 12 with width 3 would reach column 15, past the 14 columns, so it is
  // refused.
  if (column + width > kInventoryColumns || row + height > kInventoryRows) return false;
  for (int32_t r = row; r < row + height; ++r) {
    for (int32_t c = column; c < column + width; ++c) {
      // Cells before the clash stay marked, so a failed Cover leaves the grid partly changed.
      if (grid[r][c]) return false;
      grid[r][c] = true;
    }
  }
  return true;
}

bool Fill(Grid& grid, std::span<const InventoryEntry> items) {
  for (const InventoryEntry& item : items) {
    const ZO_ItemData* data = FindItem(item.Type);
    if (!data || !Cover(grid, item.Place, data->SlotWidth, data->SlotHeight)) return false;
  }
  return true;
}

}  // namespace

std::optional<uint8_t> FindFreePlace(std::span<const InventoryEntry> items, int32_t width,
                                     int32_t height) {
  Grid taken{};
  // If the current stacks do not fit the grid themselves, no place is offered.
  if (!Fill(taken, items)) return std::nullopt;
  // Columns form the outer loop, so the leftmost column with room wins, then the topmost row in
  // it.
  for (int32_t column = 0; column + width <= kInventoryColumns; ++column) {
    for (int32_t row = 0; row + height <= kInventoryRows; ++row) {
      // Each trial starts from a copy because a failed Cover leaves cells marked behind it.
      Grid trial = taken;
      // Column 0, row 0 gives place 1; column 3, row 2 gives 2 × 14 + 3 + 1 = 32.
      const int32_t place = row * kInventoryColumns + column + 1;
      if (Cover(trial, place, width, height)) return static_cast<uint8_t>(place);
    }
  }
  return std::nullopt;
}

bool FitsTheGrid(std::span<const InventoryEntry> items) {
  Grid grid{};
  return Fill(grid, items);
}

const InventoryEntry* StackOf(std::span<const InventoryEntry> items, uint16_t type) {
  auto it = std::find_if(items.begin(), items.end(),
                         [type](const InventoryEntry& e) { return e.Type == type; });
  return it == items.end() ? nullptr : &*it;
}

InventoryEntry* StackOf(std::vector<InventoryEntry>& items, uint16_t type) {
  // The const_cast is valid because the vector's elements are not const.
  return const_cast<InventoryEntry*>(StackOf(std::span<const InventoryEntry>(items), type));
}

uint32_t AmountHeld(std::span<const InventoryEntry> items, uint16_t type) {
  const InventoryEntry* stack = StackOf(items, type);
  return stack ? stack->Amount : 0;
}

namespace {

// Where a new stack of the type would go, or none.
std::optional<uint8_t> NewPlaceFor(std::span<const InventoryEntry> items, uint16_t type) {
  const ZO_ItemData* item = FindItem(type);
  if (!item) return std::nullopt;
  return FindFreePlace(items, item->SlotWidth, item->SlotHeight);
}

}  // namespace

AddOutcome CanAddItems(std::span<const InventoryEntry> items, uint16_t type, uint32_t amount) {
  // A zero amount, an amount over the limit and an unknown type are all reported as kTooMany.
  if (amount == 0 || amount > kMaxStackAmount || !IsItemType(type)) return AddOutcome::kTooMany;
  if (const InventoryEntry* stack = StackOf(items, type)) {
    // Written as a subtraction so the sum cannot overflow. For example, a stack of 16777200 plus
    // 20 is compared with 16777215 − 20 = 16777195 and refused.
    return stack->Amount > kMaxStackAmount - amount ? AddOutcome::kTooMany : AddOutcome::kAdded;
  }
  // Only a new stack needs a free place; adding to an existing one never checks the grid.
  return NewPlaceFor(items, type) ? AddOutcome::kAdded : AddOutcome::kNoRoom;
}

AddOutcome AddItems(std::vector<InventoryEntry>& items, uint16_t type, uint32_t amount) {
  const AddOutcome outcome = CanAddItems(items, type, amount);
  if (outcome != AddOutcome::kAdded) return outcome;
  if (InventoryEntry* stack = StackOf(items, type)) {
    stack->Amount += amount;
  } else {
    // NewPlaceFor has a value here because CanAddItems just found one for these same stacks.
    items.push_back({type, amount, *NewPlaceFor(items, type)});
  }
  return AddOutcome::kAdded;
}

bool RemoveItems(std::vector<InventoryEntry>& items, uint16_t type, uint32_t amount) {
  InventoryEntry* stack = StackOf(items, type);
  // A zero amount is refused, so a success always takes at least one.
  if (!stack || amount == 0 || stack->Amount < amount) return false;
  stack->Amount -= amount;
  if (stack->Amount == 0 && type != kGoldItem) {
    // The index is recovered from the pointer's offset into the vector's storage.
    items.erase(items.begin() + (stack - items.data()));
  }
  return true;
}

bool CanMoveTo(std::span<const InventoryEntry> items, uint16_t type, uint8_t place) {
  const InventoryEntry* stack = StackOf(items, type);
  if (!stack) return false;
  std::vector<InventoryEntry> trial;
  trial.reserve(items.size());
  for (const InventoryEntry& item : items) {
    // Every stack of the type is left out, so the moved stack is tested only against the others.
    if (item.Type != type) trial.push_back(item);
  }
  trial.push_back({type, stack->Amount, place});
  return FitsTheGrid(trial);
}

uint64_t CarriedWeight(std::span<const InventoryEntry> items) {
  std::vector<ItemStack> stacks;
  stacks.reserve(items.size());
  for (const InventoryEntry& item : items) stacks.push_back({item.Type, item.Amount});
  // Weights are summed in tenths over all stacks and converted once by IntWeight.
  return IntWeight(WeightTenths(stacks));
}
