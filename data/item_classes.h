#pragma once

// Item classes (the Class field of the item table) and how they meet the equipment lists:
// every item of a worn class sits in the one equipment list of that class, and no item of
// another class sits in any list. Weapons of both kinds share list 0.

#include <cstdint>

enum ZO_ItemClass : int32_t {
  kClassOther = 0,  // quest and event items, and item 52, the empty "NONE"
  kClassGold = 1,
  kClassArmourFirst = 2,
  kClassArmourSecond = 3,
  kClassMaterial = 4,
  kClassMeleeWeapon = 5,
  kClassHelmet = 6,
  kClassBoots = 7,
  kClassRangedWeapon = 8,
  kClassBracelet = 9,
  kClassRing = 10,
  kClassUsable = 11,
  kClassGloves = 12,
  kClassBracers = 13,
  kClassBelt = 14,
  kClassCrystal = 15,
  kClassNecklace = 16,
  kClassShield = 17,
  kClassInstrument = 18,
};

inline constexpr int32_t kItemClassCount = 19;

// The equipment list that holds the items of a class, or -1 for classes that are not worn.
constexpr int32_t EquipmentListOfClass(int32_t item_class) {
  switch (item_class) {
    case kClassMeleeWeapon:
    case kClassRangedWeapon:
      return 0;
    case kClassShield:
      return 1;
    case kClassArmourFirst:
      return 2;
    case kClassArmourSecond:
      return 3;
    case kClassHelmet:
      return 4;
    case kClassNecklace:
      return 5;
    case kClassGloves:
      return 6;
    case kClassBelt:
      return 7;
    case kClassCrystal:
      return 8;
    case kClassBoots:
      return 9;
    case kClassRing:
      return 10;
    case kClassBracelet:
      return 11;
    case kClassBracers:
      return 12;
    default:
      return -1;
  }
}
