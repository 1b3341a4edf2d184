#pragma once

// The item table: the static description of every item type, compiled in from
// content/items.tsv. The server sends item types as 10-bit numbers (up to 1023), so every
// lookup of a number from outside goes through FindItem or ItemOrNone.

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int32_t ZO_ItemCount = 715;
// Item 52, "NONE": the empty slot of the paperdoll and of the equipment lists.
inline constexpr int32_t kNoneItem = 52;

struct ZO_ItemData {
  std::string_view Name;
  int32_t GroundGraphic = -1;  // group 23
  int32_t IconGraphic = -1;    // always GroundGraphic + 1
  int32_t SlotWidth = 0;
  int32_t SlotHeight = 0;
  int32_t Weight = 0;  // tenths of the unit shown
  int32_t EquipGraphic = -1;
  int32_t ItemType = -1;
  int32_t Class = 0;
};

extern const std::array<ZO_ItemData, ZO_ItemCount> ItemTable;

constexpr bool IsItemType(int32_t type) {
  return type >= 0 && type < ZO_ItemCount;
}
// The row of an item type, or null for a number outside the table.
const ZO_ItemData* FindItem(int32_t type);
// The row of an item type, or an empty row (no name, ItemType -1, no graphics, class 0,
// footprint 0 x 0, weight 0) for a number outside the table.
const ZO_ItemData& ItemOrNone(int32_t type);
