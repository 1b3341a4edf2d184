#pragma once

// What worn items add to a character: the attack and defence of content/equipment.tsv, or of
// the default rule for items without a row, and the stat bonuses of their effects (kind 1).
// Stats raised this way count wherever a stat does (carried weight, melee and spell power,
// healing) but leave the HP and TP maxima as they are.

#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "server/content/equipment_table.h"
#include "server/store/character_record.h"

class TGear {
 public:
  TGear() = default;
  // Rows for item types that cannot be worn are left out.
  explicit TGear(std::span<const EquipmentStats> rows);

  // One worn item's share: its row, or weapons 3 + weight / 20 (weight at most 200 tenths)
  // to attack; body armour 4, shields 3, helmets 2, boots, gloves and bracers 1 to defence.
  uint32_t AttackOf(uint16_t item) const;
  uint32_t DefenceOf(uint16_t item) const;
  // Summed over everything the character wears.
  uint32_t Attack(const CharacterRecord& character) const;
  uint32_t Defence(const CharacterRecord& character) const;

 private:
  std::map<uint16_t, EquipmentStats> Rows;
};

// The base stats with the kind 1 effects of the worn items added, never below 0.
std::array<uint32_t, kBaseStats> EffectiveStats(const CharacterRecord& character);
// What a blow of `damage` does through a defence: 50 / (50 + defence) of it, rounded to the
// nearest, and at least 1 of a blow that does any.
uint32_t DamageThrough(uint32_t damage, uint32_t defence);
