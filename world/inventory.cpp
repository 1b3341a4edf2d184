/*
 * Keeps the stacks, a mask of covered grid cells and the carried weight in step. Every add, remove
 * or clear goes through Changed, which rebuilds the mask from the placed stacks, recomputes the
 * weight and bumps the revision. MoveItem rebuilds the mask itself, since a move changes no
 * amount. Lookups go by type through IndexOf, and placement tests the mask through CellTaken.
 */
#include "world/inventory.h"

#include <algorithm>
#include <limits>

#include "data/item_table.h"
#include "data/item_weight.h"

namespace {

constexpr int32_t kRowsPerWord = 2;

// The word and bit of a cell inside the grid; each word holds two rows, so no shift reaches 32.
size_t WordOf(int32_t row) {
  return static_cast<size_t>(row / kRowsPerWord);
}
uint32_t BitOf(int32_t col, int32_t row) {
  // Row 3, column 13 is bit 1 * 14 + 13 = 27 of word 1, the highest bit used.
  return uint32_t{1} << ((row % kRowsPerWord) * kInventoryColumns + col);
}

bool InGrid(int32_t col, int32_t row) {
  return col >= 0 && col < kInventoryColumns && row >= 0 && row < kInventoryRows;
}

}  // namespace

int32_t ZO_Inventory::AddItem(int32_t type, uint32_t amount, int32_t place,
                              bool keep_without_place) {
  const ZO_ItemData* item = FindItem(type);
  if (item == nullptr) return 1;
  if (ZO_InventoryStack* stack = FindMutable(type)) {
    const uint64_t sum = uint64_t{stack->Amount} + amount;
    // The sum is taken in 64 bits and capped: 4,000,000,000 plus 500,000,000 leaves 4,294,967,295.
    // `place` is ignored for an existing stack.
    stack->Amount = static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
    Changed();
    return 0;
  }
  ZO_InventoryStack stack;
  stack.ItemType = type;
  stack.Amount = amount;
  // A footprint of 0 in the item table still covers one cell.
  stack.SlotWidth = std::max(item->SlotWidth, 1);
  stack.SlotHeight = std::max(item->SlotHeight, 1);
  if (place == kAnyFreePlace) place = FindFreePlace(stack.SlotWidth, stack.SlotHeight);
  // No free place (0), or any place outside 1..56, falls to the else branch. An explicit place is
  // used without checking its footprint; place 16 gives column 1, row 1.
  if (place >= 1 && place <= kInventoryPlaces) {
    stack.Col = (place - 1) % kInventoryColumns;
    stack.Row = (place - 1) / kInventoryColumns;
  } else if (!keep_without_place) {
    return 1;
  }
  stacks_.push_back(stack);
  Changed();
  return 0;
}

bool ZO_Inventory::RemoveItem(int32_t type, uint32_t amount) {
  auto it = std::find_if(stacks_.begin(), stacks_.end(), [&](const ZO_InventoryStack& stack) {
    return stack.ItemType == type && stack.Amount >= amount;
  });
  if (it == stacks_.end()) return false;
  it->Amount -= amount;
  // Gold keeps its emptied stack, and its place, at amount 0.
  if (it->Amount == 0 && type != kGoldItem) stacks_.erase(it);
  Changed();
  return true;
}

bool ZO_Inventory::HasItem(int32_t type, uint32_t amount) const {
  const ZO_InventoryStack* stack = Find(type);
  return stack != nullptr && stack->Amount >= amount;
}

uint32_t ZO_Inventory::AmountOf(int32_t type) const {
  const ZO_InventoryStack* stack = Find(type);
  return stack != nullptr ? stack->Amount : 0;
}

int32_t ZO_Inventory::IndexOf(int32_t type) const {
  for (size_t i = 0; i < stacks_.size(); ++i) {
    if (stacks_[i].ItemType == type) return static_cast<int32_t>(i);
  }
  return -1;
}

const ZO_InventoryStack* ZO_Inventory::Find(int32_t type) const {
  const int32_t index = IndexOf(type);
  return index >= 0 ? &stacks_[static_cast<size_t>(index)] : nullptr;
}

ZO_InventoryStack* ZO_Inventory::FindMutable(int32_t type) {
  const int32_t index = IndexOf(type);
  return index >= 0 ? &stacks_[static_cast<size_t>(index)] : nullptr;
}

bool ZO_Inventory::CellTaken(int32_t col, int32_t row) const {
  if (!InGrid(col, row)) return true;
  return (occupancy_[WordOf(row)] & BitOf(col, row)) != 0;
}

// A footprint crossing the grid edge fails, because CellTaken counts outside cells as taken.
bool ZO_Inventory::FootprintFree(int32_t col, int32_t row, int32_t width, int32_t height) const {
  for (int32_t r = row; r < row + height; ++r) {
    for (int32_t c = col; c < col + width; ++c) {
      if (CellTaken(c, r)) return false;
    }
  }
  return true;
}

int32_t ZO_Inventory::FindFreePlace(int32_t width, int32_t height) const {
  if (width <= 0 || height <= 0) return 0;
  // Columns form the outer loop and rows the inner, each only as far as the footprint still fits:
  // a 2 x 2 item tries columns 0..12 and rows 0..2.
  for (int32_t col = 0; col < kInventoryColumns + 1 - width; ++col) {
    for (int32_t row = 0; row < kInventoryRows + 1 - height; ++row) {
      if (FootprintFree(col, row, width, height)) return row * kInventoryColumns + col + 1;
    }
  }
  return 0;
}

int32_t ZO_Inventory::MoveItem(int32_t type, int32_t place, bool force) {
  ZO_InventoryStack* stack = FindMutable(type);
  if (stack == nullptr || !stack->Placed() || place < 1 || place > kInventoryPlaces) return 1;
  const int32_t col = (place - 1) % kInventoryColumns;
  const int32_t row = (place - 1) / kInventoryColumns;
  // Free its own cells first, so it may move onto part of where it was.
  const int32_t old_col = stack->Col;
  // Col -1 makes the stack unplaced for this rebuild only.
  stack->Col = -1;
  RebuildOccupancy();
  stack->Col = old_col;
  int32_t result = 1;
  // With force, the stack is put there even over other stacks' cells.
  if (force || FootprintFree(col, row, stack->SlotWidth, stack->SlotHeight)) {
    stack->Col = col;
    stack->Row = row;
    result = 0;
  }
  // The mask is rebuilt again for the stack's final place; the weight is left as it is.
  RebuildOccupancy();
  ++revision_;
  return result;
}

void ZO_Inventory::Clear() {
  stacks_.clear();
  MaxWeight = 0;
  DragMarker = {};
  Changed();
}

uint64_t ZO_Inventory::GetIntWeight() const {
  return IntWeight(weight_);
}

void ZO_Inventory::RebuildOccupancy() {
  occupancy_ = {};
  for (const ZO_InventoryStack& stack : stacks_) {
    if (!stack.Placed()) continue;
    for (int32_t r = stack.Row; r < stack.Row + stack.SlotHeight; ++r) {
      for (int32_t c = stack.Col; c < stack.Col + stack.SlotWidth; ++c) {
        // Only cells inside the grid are set, so a stack reaching over the edge covers just its
        // inner part.
        if (InGrid(c, r)) occupancy_[WordOf(r)] |= BitOf(c, r);
      }
    }
  }
}

void ZO_Inventory::RecomputeWeight() {
  std::vector<ItemStack> stacks;
  stacks.reserve(stacks_.size());
  for (const ZO_InventoryStack& stack : stacks_) stacks.push_back({stack.ItemType, stack.Amount});
  // The weight depends only on types and amounts, not on places.
  weight_ = WeightTenths(stacks);
}

void ZO_Inventory::Changed() {
  RebuildOccupancy();
  RecomputeWeight();
  ++revision_;
}
