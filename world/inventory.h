#pragma once

// The player's items as the server reported them: stacks in order of arrival, at most one per
// item type, each covering its item's footprint in a grid of 14 x 4 cells from the place of its
// top-left cell. The carried weight follows every change. The client never changes amounts on
// its own; the server's replies call AddItem and RemoveItem.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kInventoryColumns = 14;
inline constexpr int32_t kInventoryRows = 4;
inline constexpr int32_t kInventoryPlaces = kInventoryColumns * kInventoryRows;
// The place AddItem is given to look for a free one itself.
inline constexpr int32_t kAnyFreePlace = 60;
inline constexpr int32_t kGoldItem = 0;

struct ZO_InventoryStack {
  int32_t ItemType = 0;
  uint32_t Amount = 0;
  // The top-left cell; Col -1: the stack has no place and covers nothing.
  int32_t Col = -1, Row = -1;
  int32_t SlotWidth = 1, SlotHeight = 1;

  bool Placed() const { return Col >= 0; }
  // 1..56, or 0 for none.
  int32_t Place() const { return Placed() ? Row * kInventoryColumns + Col + 1 : 0; }
};

// What the player drags with the mouse: a stack of the grid or an item of the own paperdoll.
// Only one thing is dragged at a time.
struct ItemDragMarker {
  enum Source : uint8_t { kNothing, kInventoryStack, kPaperdollSlot };
  Source From = kNothing;
  int32_t ItemType = -1;

  bool Active() const { return From != kNothing; }
  bool Is(Source from, int32_t type) const { return From == from && ItemType == type; }
};

class ZO_Inventory {
 public:
  // Adds to the stack of that type, or makes a new stack at `place` (kAnyFreePlace: the first
  // free place for its footprint). Returns 1, nothing added, for a new stack that finds no
  // place unless it may be kept without one, or for a type outside the item table; else 0.
  int32_t AddItem(int32_t type, uint32_t amount, int32_t place, bool keep_without_place);
  // The first stack of that type holding at least the amount loses it; an emptied stack goes,
  // except gold, which stays at 0. False, nothing changed, when no stack holds that much (the
  // server contradicted itself).
  bool RemoveItem(int32_t type, uint32_t amount);
  bool HasItem(int32_t type, uint32_t amount) const;
  uint32_t AmountOf(int32_t type) const;
  // The position of the type's stack in arrival order, or -1.
  int32_t IndexOf(int32_t type) const;
  const ZO_InventoryStack* Find(int32_t type) const;
  // The leftmost column with room, then the topmost row in it: place 1..56, or 0.
  int32_t FindFreePlace(int32_t width, int32_t height) const;
  // Moves a placed stack: 0 when its footprint is free at the new place (or `force`), else 1
  // and it stays. A stack without a place, or of a type not held, is not moved (1).
  int32_t MoveItem(int32_t type, int32_t place, bool force);
  // Whether the cell is covered; a cell outside the grid counts as taken.
  bool CellTaken(int32_t col, int32_t row) const;
  void Clear();

  std::span<const ZO_InventoryStack> Stacks() const { return stacks_; }
  // Tenths of the unit shown, summed in 64 bits.
  uint64_t Weight() const { return weight_; }
  // Whole units, a remainder counting as one more.
  uint64_t GetIntWeight() const;
  // Bumped by every change, so views know when to follow.
  uint32_t Revision() const { return revision_; }

  uint32_t MaxWeight = 0;
  ItemDragMarker DragMarker;

 private:
  void RebuildOccupancy();
  void RecomputeWeight();
  void Changed();
  bool FootprintFree(int32_t col, int32_t row, int32_t width, int32_t height) const;
  ZO_InventoryStack* FindMutable(int32_t type);

  std::vector<ZO_InventoryStack> stacks_;
  // Rows 0 and 1 in the first word, rows 2 and 3 in the second; 28 bits each.
  std::array<uint32_t, 2> occupancy_{};
  uint64_t weight_ = 0;
  uint32_t revision_ = 0;
};
