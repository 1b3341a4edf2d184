#include <gtest/gtest.h>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "protocol/equipment_lists.h"

namespace {

// Each listed item's class belongs to its list, and every item of a worn class is listed:
// the two tables are written in different places and must never drift apart.
TEST(EquipmentAgreement, ListedItemsHaveTheirListsClass) {
  for (int32_t list = 0; list < kEquipmentListCount; ++list) {
    const auto items = EquipmentList(list);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], kNoneItem);
    for (size_t position = 1; position < items.size(); ++position) {
      const ZO_ItemData* item = FindItem(items[position]);
      ASSERT_NE(item, nullptr) << "list " << list << " position " << position;
      EXPECT_EQ(EquipmentListOfClass(item->Class), list)
          << "item " << item->ItemType << " (" << item->Name << ") class " << item->Class;
    }
  }
}

TEST(EquipmentAgreement, EveryWornClassItemIsListed) {
  for (int32_t t = 0; t < ZO_ItemCount; ++t) {
    if (t == kNoneItem) continue;
    const int32_t list = EquipmentListOfClass(ItemTable[t].Class);
    const uint8_t held_by = EquipmentClassOf(t);
    if (list < 0) {
      EXPECT_EQ(held_by, kNotWearable) << "item " << t << " class " << ItemTable[t].Class;
    } else {
      EXPECT_EQ(held_by, list) << "item " << t << " class " << ItemTable[t].Class;
    }
  }
}

TEST(EquipmentAgreement, WeaponListHoldsBothWeaponKinds) {
  int32_t melee = 0;
  int32_t ranged = 0;
  for (int32_t t : EquipmentList(0).subspan(1)) {
    melee += ItemTable[t].Class == kClassMeleeWeapon;
    ranged += ItemTable[t].Class == kClassRangedWeapon;
  }
  EXPECT_GT(melee, 0);
  EXPECT_GT(ranged, 0);
  // The shot of item 393 has its own sound: it is a ranged weapon.
  EXPECT_EQ(ItemTable[393].Class, kClassRangedWeapon);
}

}  // namespace
