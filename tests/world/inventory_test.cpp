#include "world/inventory.h"

#include <gtest/gtest.h>

#include "world/character_look.h"
#include "world/equipment_slots.h"

namespace {

// Item types of the content with the footprints and weights the cases need.
constexpr int32_t kGold = 0;             // 2 x 1, weightless
constexpr int32_t kOre = 12;             // 2 x 1, 3.7 each
constexpr int32_t kPotion = 20;          // 1 x 1, 0.2 each
constexpr int32_t kManaPotion = 37;      // 1 x 1
constexpr int32_t kLongsword = 65;       // 2 x 4
constexpr int32_t kSilverBracelet = 75;  // 1 x 1, 0.5 each
constexpr int32_t kCopperRing = 76, kSilverRing = 77;
constexpr int32_t kClothTunic = 5, kFemaleTunic = 4;
constexpr int32_t kWoodenSword = 31;
constexpr int32_t kBloodmoss = 8;  // 1 x 1, a material: cannot be worn

int32_t Place(int32_t col, int32_t row) {
  return row * kInventoryColumns + col + 1;
}

TEST(Inventory, FreePlacesAreSearchedColumnByColumn) {
  ZO_Inventory inventory;
  EXPECT_EQ(inventory.FindFreePlace(2, 1), 1);
  // Cells (0, 0) and (1, 0) taken: the first column still has room below, before column 2.
  ASSERT_EQ(inventory.AddItem(kOre, 1, Place(0, 0), false), 0);
  EXPECT_EQ(inventory.FindFreePlace(2, 1), Place(0, 1));
  EXPECT_EQ(inventory.FindFreePlace(2, 1), 15);
  // A 2 x 4 stack fits only in row 0, so the first columns with two free cells all the way down.
  EXPECT_EQ(inventory.FindFreePlace(2, 4), Place(2, 0));
  EXPECT_EQ(inventory.FindFreePlace(14, 4), 0);
  EXPECT_EQ(inventory.FindFreePlace(15, 1), 0);
  EXPECT_EQ(inventory.FindFreePlace(1, 5), 0);
  EXPECT_EQ(inventory.FindFreePlace(0, 1), 0);
}

TEST(Inventory, AFullGridTakesNoNewTypeButStillGrowsAStack) {
  ZO_Inventory inventory;
  // Stacks of the first item types, placed as they come, until every cell is covered.
  int32_t placed = 0;
  for (int32_t type = 0; type < 715 && placed < kInventoryPlaces; ++type) {
    if (type == kPotion) continue;
    if (inventory.AddItem(type, 1, kAnyFreePlace, false) == 0) ++placed;
  }
  ASSERT_EQ(inventory.FindFreePlace(1, 1), 0);
  for (int32_t row = 0; row < kInventoryRows; ++row) {
    for (int32_t col = 0; col < kInventoryColumns; ++col)
      EXPECT_TRUE(inventory.CellTaken(col, row));
  }
  const size_t stacks = inventory.Stacks().size();
  EXPECT_EQ(inventory.AddItem(kPotion, 3, kAnyFreePlace, false), 1);
  EXPECT_EQ(inventory.Stacks().size(), stacks);
  EXPECT_FALSE(inventory.HasItem(kPotion, 1));
  // Kept without a place, it covers nothing.
  EXPECT_EQ(inventory.AddItem(kPotion, 3, kAnyFreePlace, true), 0);
  EXPECT_EQ(inventory.Find(kPotion)->Place(), 0);
  const int32_t held = static_cast<int32_t>(inventory.AmountOf(inventory.Stacks()[0].ItemType));
  EXPECT_EQ(inventory.AddItem(inventory.Stacks()[0].ItemType, 4, kAnyFreePlace, false), 0);
  EXPECT_EQ(inventory.AmountOf(inventory.Stacks()[0].ItemType), static_cast<uint32_t>(held + 4));
}

TEST(Inventory, OutsideTheGridAndPastTheTableNothingIsTaken) {
  ZO_Inventory inventory;
  EXPECT_TRUE(inventory.CellTaken(-1, 0));
  EXPECT_TRUE(inventory.CellTaken(14, 0));
  EXPECT_TRUE(inventory.CellTaken(0, 4));
  EXPECT_FALSE(inventory.CellTaken(13, 3));
  // The last cell of the grid sits in the 28th bit of the second word.
  ASSERT_EQ(inventory.AddItem(kPotion, 1, kInventoryPlaces, false), 0);
  EXPECT_TRUE(inventory.CellTaken(13, 3));
  EXPECT_FALSE(inventory.CellTaken(13, 1));
  EXPECT_EQ(inventory.AddItem(715, 1, kAnyFreePlace, true), 1);
  EXPECT_EQ(inventory.AddItem(1023, 1, 1, true), 1);
  EXPECT_EQ(inventory.AddItem(kManaPotion, 1, 57, false), 1);  // a place past the grid
  EXPECT_EQ(inventory.Stacks().size(), 1u);
}

TEST(Inventory, MovingOntoTakenCellsIsRefusedAndTheStackKeepsItsPlace) {
  ZO_Inventory inventory;
  ASSERT_EQ(inventory.AddItem(kLongsword, 1, Place(0, 0), false), 0);
  ASSERT_EQ(inventory.AddItem(kPotion, 1, Place(3, 2), false), 0);
  // Onto the potion.
  EXPECT_EQ(inventory.MoveItem(kLongsword, Place(2, 0), false), 1);
  EXPECT_EQ(inventory.Find(kLongsword)->Place(), Place(0, 0));
  EXPECT_TRUE(inventory.CellTaken(1, 3));
  EXPECT_FALSE(inventory.CellTaken(2, 0));
  // Partly onto its own cells is fine.
  EXPECT_EQ(inventory.MoveItem(kLongsword, Place(1, 0), false), 0);
  EXPECT_FALSE(inventory.CellTaken(0, 0));
  EXPECT_TRUE(inventory.CellTaken(2, 3));
  // A 2 x 4 stack cannot move down a row or off the right edge.
  EXPECT_EQ(inventory.MoveItem(kLongsword, Place(1, 1), false), 1);
  EXPECT_EQ(inventory.MoveItem(kLongsword, Place(13, 0), false), 1);
  EXPECT_EQ(inventory.Find(kLongsword)->Place(), Place(1, 0));
  // Forced, it goes anyway.
  EXPECT_EQ(inventory.MoveItem(kPotion, Place(1, 0), true), 0);
  EXPECT_EQ(inventory.MoveItem(kManaPotion, Place(5, 0), false), 1);  // not held
}

TEST(Inventory, RemovingKeepsGoldAndIgnoresWhatIsNotHeld) {
  ZO_Inventory inventory;
  ASSERT_EQ(inventory.AddItem(kGold, 100, kAnyFreePlace, false), 0);
  ASSERT_EQ(inventory.AddItem(kPotion, 2, kAnyFreePlace, false), 0);
  EXPECT_TRUE(inventory.RemoveItem(kGold, 100));
  ASSERT_NE(inventory.Find(kGold), nullptr);
  EXPECT_EQ(inventory.AmountOf(kGold), 0u);
  EXPECT_TRUE(inventory.CellTaken(0, 0));
  EXPECT_FALSE(inventory.RemoveItem(kPotion, 3));
  EXPECT_FALSE(inventory.RemoveItem(kManaPotion, 1));
  EXPECT_EQ(inventory.AmountOf(kPotion), 2u);
  EXPECT_TRUE(inventory.RemoveItem(kPotion, 2));
  EXPECT_EQ(inventory.Find(kPotion), nullptr);
  EXPECT_EQ(inventory.IndexOf(kPotion), -1);
  EXPECT_FALSE(inventory.CellTaken(2, 0));
}

TEST(Inventory, WeightRoundsAnyTenthUp) {
  struct Case {
    uint32_t bracelets;
    uint64_t tenths, shown;
  } cases[] = {{0, 0, 0}, {2, 10, 1}, {3, 15, 2}, {4, 20, 2}, {5, 25, 3}};
  for (const Case& c : cases) {
    ZO_Inventory inventory;
    if (c.bracelets > 0) inventory.AddItem(kSilverBracelet, c.bracelets, kAnyFreePlace, false);
    EXPECT_EQ(inventory.Weight(), c.tenths) << c.bracelets;
    EXPECT_EQ(inventory.GetIntWeight(), c.shown) << c.bracelets;
  }
  // Sums in 64 bits: the largest amounts do not wrap.
  ZO_Inventory heavy;
  heavy.AddItem(kOre, 0xFFFFFFFFu, kAnyFreePlace, false);
  heavy.AddItem(kOre, 5, kAnyFreePlace, false);  // the amount stays at its largest
  EXPECT_EQ(heavy.AmountOf(kOre), 0xFFFFFFFFu);
  EXPECT_EQ(heavy.Weight(), uint64_t{0xFFFFFFFFu} * 37);
}

TEST(EquipmentSlots, AnItemGoesToTheFirstSlotOfItsClassOrTheSecondOfAPair) {
  VPlayerInformation look;
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) *look.PDSlot(slot) = 52;
  EXPECT_EQ(EquipSlotFor(kCopperRing, look), 0);
  *look.PDSlot(0) = kCopperRing;
  EXPECT_EQ(EquipSlotFor(kSilverRing, look), 1);
  EXPECT_EQ(EquipSlotFor(kSilverBracelet, look), 2);
  EXPECT_EQ(EquipSlotFor(kWoodenSword, look), 8);
  // Both armour lists go to slot 13; an item of no list goes nowhere.
  EXPECT_EQ(EquipSlotFor(kClothTunic, look), 13);
  EXPECT_EQ(EquipSlotFor(kFemaleTunic, look), 13);
  EXPECT_EQ(EquipSlotFor(kBloodmoss, look), -1);
  EXPECT_EQ(EquipSlotFor(1023, look), -1);
  EXPECT_EQ(SlotClass(15), -1);
  EXPECT_EQ(SlotClass(13), 3);
}

}  // namespace
