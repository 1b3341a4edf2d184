#pragma once

// What the inventory grid, the paperdoll and the hotkeys share: where the grid's cells are on
// the screen, and the requests that put an item on or take it off.

#include <cstdint>

struct GameContext;

// The inventory page's corner and its grid of 26-pixel cells inside it.
inline constexpr int32_t kInventoryPageX = 102, kInventoryPageY = 330;
inline constexpr int32_t kGridLeft = 13, kGridTop = 9, kCellSize = 26;

struct GridCell {
  int32_t Col = 0, Row = 0;
};

// The cell of the top-left corner of a stack of that footprint whose image is centred on
// (x, y): each coordinate to the nearest cell, halves going up. It may lie outside the grid.
GridCell DropCell(int32_t x, int32_t y, int32_t width, int32_t height);
// Whether a stack of that footprint fits the grid from the cell.
bool CellInGrid(const GridCell& cell, int32_t width, int32_t height);

// Asks to put the item on: into the first slot of its class, or the second of a pair of rings,
// bracelets or bracers when the first is taken. Nothing for an item that cannot be worn.
void EquipItem(GameContext& game, int32_t item_type);
// Asks to take the item of a paperdoll slot off.
void UnequipItem(GameContext& game, int32_t item_type, int32_t slot);
