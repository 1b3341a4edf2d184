/*
 * Maps paperdoll slots to equipment classes and picks the slot an item is put on. SlotClassOfItem
 * reads the item's list and folds the first armour list into the second. EquipSlotFor scans
 * kSlotClass for the first slot of that class.
 */
#include "world/equipment_slots.h"

#include <array>

#include "data/item_table.h"
#include "protocol/equipment_lists.h"
#include "world/character_look.h"

namespace {

// Each paired class has two adjacent slots (0-1, 2-3, 4-5), so slot + 1 is the second of its pair.
constexpr std::array<int32_t, kPaperdollSlots> kSlotClass = {10, 10, 11, 11, 12, 12, 9, 4,
                                                             0,  1,  8,  5,  7,  3,  6};
// The armour list of one gender counts as the other's.
constexpr int32_t kFirstArmourList = 2, kSecondArmourList = 3;
// Rings, bracelets and bracers: two slots each, the second used when the first is taken.
constexpr int32_t kPairedFirst = 10, kPairedLast = 12;

}  // namespace

int32_t SlotClass(int32_t slot) {
  if (slot < 0 || slot >= kPaperdollSlots) return -1;
  return kSlotClass[static_cast<size_t>(slot)];
}

int32_t SlotClassOfItem(int32_t item_type) {
  const uint8_t list = EquipmentClassOf(item_type);
  if (list == kNotWearable) return -1;
  return list == kFirstArmourList ? kSecondArmourList : list;
}

int32_t EquipSlotFor(int32_t item_type, const VPlayerInformation& look) {
  const int32_t item_class = SlotClassOfItem(item_type);
  if (item_class < 0) return -1;
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) {
    if (kSlotClass[static_cast<size_t>(slot)] != item_class) continue;
    const uint16_t* worn = look.PDSlot(slot);
    const bool taken = worn != nullptr && *worn != kNoneItem;
    // Only the first slot of the class is checked. When it is taken, slot + 1 is returned whether
    // or not that one holds something; a slot with no record counts as free.
    if (item_class >= kPairedFirst && item_class <= kPairedLast && taken) return slot + 1;
    return slot;
  }
  return -1;
}
