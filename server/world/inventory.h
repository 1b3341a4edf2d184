#pragma once

// The inventory grid as the client lays it out: 14 x 4 cells, a stack covering its item's
// footprint from its place (1..56 = row x 14 + column + 1), and the stack changes the
// server's replies make on the client, done the same way here so both grids stay equal.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "server/store/character_record.h"

inline constexpr int32_t kInventoryColumns = 14;
inline constexpr int32_t kInventoryRows = 4;
inline constexpr uint8_t kMaxInventoryPlace = kInventoryColumns * kInventoryRows;
// Amounts are 24 bits on the wire.
inline constexpr uint32_t kMaxStackAmount = (1u << 24) - 1;
inline constexpr uint16_t kGoldItem = 0;

// The place the client would pick for a new stack of that footprint: the leftmost column
// with room, then the topmost row in it; none when it fits nowhere.
std::optional<uint8_t> FindFreePlace(std::span<const InventoryEntry> items, int32_t width,
                                     int32_t height);
// True when every stack is a known item type in the grid and no two overlap.
bool FitsTheGrid(std::span<const InventoryEntry> items);

// The stack of the type, or null.
const InventoryEntry* StackOf(std::span<const InventoryEntry> items, uint16_t type);
InventoryEntry* StackOf(std::vector<InventoryEntry>& items, uint16_t type);
// What the stack of the type holds; 0 without one.
uint32_t AmountHeld(std::span<const InventoryEntry> items, uint16_t type);

enum class AddOutcome {
  kAdded,
  kNoRoom,   // a new stack would fit nowhere
  kTooMany,  // the stack would pass kMaxStackAmount
};
// Checks whether AddItems would succeed, changing nothing.
AddOutcome CanAddItems(std::span<const InventoryEntry> items, uint16_t type, uint32_t amount);
// Adds to the type's stack, or starts one where FindFreePlace puts it (as the client does
// with a picked-up, bought or unequipped item); nothing changes unless it is kAdded.
AddOutcome AddItems(std::vector<InventoryEntry>& items, uint16_t type, uint32_t amount);
// Takes 1..held from the type's stack; a stack that empties goes, except gold, which the
// client keeps at 0 in its place. False, nothing changed, when the stack holds less.
bool RemoveItems(std::vector<InventoryEntry>& items, uint16_t type, uint32_t amount);
// Whether the type's stack may move to the place: inside the grid and over no other stack.
bool CanMoveTo(std::span<const InventoryEntry> items, uint16_t type, uint8_t place);
// Carried weight in whole units, as the client shows it.
uint64_t CarriedWeight(std::span<const InventoryEntry> items);
