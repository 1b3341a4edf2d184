#pragma once

// The inventory grid as the client lays it out: 14 x 4 cells, a stack covering its item's
// footprint from its place (1..56 = row x 14 + column + 1).

#include <cstdint>
#include <optional>
#include <span>

#include "server/store/character_record.h"

inline constexpr int32_t kInventoryColumns = 14;
inline constexpr int32_t kInventoryRows = 4;
inline constexpr uint8_t kMaxInventoryPlace = kInventoryColumns * kInventoryRows;

// The place the client would pick for a new stack of that footprint: the leftmost column
// with room, then the topmost row in it; none when it fits nowhere.
std::optional<uint8_t> FindFreePlace(std::span<const InventoryEntry> items, int32_t width,
                                     int32_t height);
// True when every stack is a known item type in the grid and no two overlap.
bool FitsTheGrid(std::span<const InventoryEntry> items);
