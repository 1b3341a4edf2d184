// What worn items add: attack and defence from the content rows or the default rule, stat
// bonuses of their effects, and what a defence lets through.
#include <gtest/gtest.h>

#include "protocol/equipment_lists.h"
#include "server/world/character_state.h"
#include "server/world/gear.h"
#include "server/world/progression.h"

namespace {

constexpr uint16_t kWoodenSword = 31;   // 105 tenths
constexpr uint16_t kIronMace = 64;      // 85 tenths
constexpr uint16_t kBerserkerAxe = 68;  // +2 strength, +2 agility
constexpr uint16_t kFeltHat = 56;       // -2 wisdom
constexpr uint16_t kClothDress = 59;
constexpr uint16_t kLeatherGloves = 114;
constexpr uint16_t kCopperRing = 76;
constexpr uint16_t kSmallHealingPotion = 20;

TEST(GearTest, ContentRowsOverrideTheDefaultRule) {
  const EquipmentStats rows[] = {
      {kWoodenSword, 9, 0}, {kClothDress, 0, 7}, {kSmallHealingPotion, 50, 50}};
  const TGear gear(rows);
  struct Case {
    uint16_t Item;
    uint32_t Attack, Defence;
  };
  const Case cases[] = {
      {kWoodenSword, 9, 0},         // its row
      {kIronMace, 3 + 85 / 20, 0},  // a weapon without a row: by its weight
      {kClothDress, 0, 7},
      {5, 0, 4},  // body armour without a row
      {kLeatherGloves, 0, 1},
      {kCopperRing, 0, 0},
      {kSmallHealingPotion, 0, 0},  // never worn: its row is left out
      {1023, 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(gear.AttackOf(k.Item), k.Attack) << k.Item;
    EXPECT_EQ(gear.DefenceOf(k.Item), k.Defence) << k.Item;
  }
  CharacterRecord c;
  EXPECT_EQ(gear.Attack(c), 0u);
  EXPECT_EQ(gear.Defence(c), 0u);
  c.Equipment[8] = kWoodenSword;
  c.Equipment[13] = kClothDress;
  c.Equipment[14] = kLeatherGloves;
  EXPECT_EQ(gear.Attack(c), 9u);
  EXPECT_EQ(gear.Defence(c), 8u);
  EXPECT_EQ(MaxMeleeDamage(c, gear), 2 + 1 + 5 / 2 + 9u);
}

TEST(GearTest, StatBonusesOfWornItemsCountButNeverBelowZero) {
  ASSERT_EQ(EquipmentClassOf(kBerserkerAxe), 0);
  ASSERT_EQ(EquipmentClassOf(kFeltHat), 4);
  CharacterRecord c;
  c.BaseStats = {5, 5, 1, 5, 5, 5};
  const uint32_t carried = MaxWeightOf(c);
  c.Equipment[8] = kBerserkerAxe;
  c.Equipment[7] = kFeltHat;
  EXPECT_EQ(EffectiveStats(c), (std::array<uint32_t, 6>{7, 5, 0, 7, 5, 5}));
  EXPECT_EQ(MaxWeightOf(c), carried + 10);
  // Carried, not worn, they count for nothing.
  c.Equipment.fill(kEmptySlotItem);
  c.Items = {{kBerserkerAxe, 1, 1}};
  EXPECT_EQ(EffectiveStats(c), (std::array<uint32_t, 6>{5, 5, 1, 5, 5, 5}));
}

TEST(GearTest, DefenceLetsThroughFiftyPartsInFiftyPlusItsOwn) {
  struct Case {
    uint32_t Damage, Defence, Through;
  };
  const Case cases[] = {
      {20, 0, 20},
      {20, 50, 10},
      {11, 50, 6},
      {3, 4, 3},
      {10, 5, 9},
      {1, 1000, 1},  // a blow always does something
      {0, 10, 0},    // a miss stays a miss
      {4000000000u, 0, 4000000000u},
      {4000000000u, 4000000000u, 50},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DamageThrough(k.Damage, k.Defence), k.Through) << k.Damage << " / " << k.Defence;
  }
}

}  // namespace
