#pragma once

// Which paperdoll slot takes which equipment: the class each of the fifteen slots accepts and
// the slot an item goes to when it is put on.

#include <cstdint>

struct VPlayerInformation;

// The equipment class paperdoll slot `slot` accepts, or -1 outside 0..14.
int32_t SlotClass(int32_t slot);
// The equipment class of an item type as the slots count it (the list that holds it; both
// armour lists count as the second), or -1 for an item that cannot be worn.
int32_t SlotClassOfItem(int32_t item_type);
// The slot an item is put on: the first slot of its class, or the second ring, bracelet or
// bracer slot when the first holds something. -1 for an item that cannot be worn.
int32_t EquipSlotFor(int32_t item_type, const VPlayerInformation& look);
