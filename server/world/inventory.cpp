#include "server/world/inventory.h"

#include <array>

#include "data/item_table.h"

namespace {

using Grid = std::array<std::array<bool, kInventoryColumns>, kInventoryRows>;

// Marks the stack's cells; false when one is outside the grid or already taken.
bool Cover(Grid& grid, int32_t place, int32_t width, int32_t height) {
  if (place < 1 || place > kMaxInventoryPlace || width < 1 || height < 1) return false;
  const int32_t column = (place - 1) % kInventoryColumns;
  const int32_t row = (place - 1) / kInventoryColumns;
  if (column + width > kInventoryColumns || row + height > kInventoryRows) return false;
  for (int32_t r = row; r < row + height; ++r) {
    for (int32_t c = column; c < column + width; ++c) {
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
  if (!Fill(taken, items)) return std::nullopt;
  for (int32_t column = 0; column + width <= kInventoryColumns; ++column) {
    for (int32_t row = 0; row + height <= kInventoryRows; ++row) {
      Grid trial = taken;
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
