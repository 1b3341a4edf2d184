/*
 * Works out what a character's worn items give. AttackOf and DefenceOf take an item's table row
 * when there is one and otherwise a value by equipment class; Attack and Defence sum these over
 * every slot not holding kEmptySlotItem. EffectiveStats adds stat effects to the base stats, and
 * DamageThrough cuts a blow by a defence such as Defence gives.
 */
#include "server/world/gear.h"

#include <algorithm>

#include "data/item_effects.h"
#include "data/item_table.h"
#include "protocol/equipment_lists.h"

namespace {

constexpr int16_t kStatEffect = 1;
constexpr uint32_t kDefenceScale = 50;

// Equipment lists (the item's equipment class) by what they are.
constexpr int32_t kWeapons = 0;
constexpr int32_t kShields = 1;
constexpr int32_t kDresses = 2;
constexpr int32_t kTunics = 3;
constexpr int32_t kHelmets = 4;
constexpr int32_t kGloves = 6;
constexpr int32_t kBoots = 9;
constexpr int32_t kBracers = 12;

}  // namespace

// A later row for the same item replaces an earlier one.
TGear::TGear(std::span<const EquipmentStats> rows) {
  for (const EquipmentStats& row : rows) {
    if (EquipmentClassOf(row.Item) != kNotWearable) Rows[row.Item] = row;
  }
}

uint32_t TGear::AttackOf(uint16_t item) const {
  if (auto it = Rows.find(item); it != Rows.end()) return it->second.Attack;
  if (EquipmentClassOf(item) != kWeapons) return 0;
  // Weight is clamped to 0..200 first: 90 gives 3 + 4 = 7, and 300 counts as 200 for 13.
  return 3 + static_cast<uint32_t>(std::clamp(ItemOrNone(item).Weight, 0, 200)) / 20u;
}

uint32_t TGear::DefenceOf(uint16_t item) const {
  if (auto it = Rows.find(item); it != Rows.end()) return it->second.Defence;
  switch (EquipmentClassOf(item)) {
    case kDresses:
    case kTunics:
      return 4;
    case kShields:
      return 3;
    case kHelmets:
      return 2;
    case kBoots:
    case kGloves:
    case kBracers:
      return 1;
    default:
      return 0;
  }
}

uint32_t TGear::Attack(const CharacterRecord& c) const {
  uint32_t sum = 0;
  for (uint16_t item : c.Equipment) {
    if (item != kEmptySlotItem) sum += AttackOf(item);
  }
  return sum;
}

uint32_t TGear::Defence(const CharacterRecord& c) const {
  uint32_t sum = 0;
  for (uint16_t item : c.Equipment) {
    if (item != kEmptySlotItem) sum += DefenceOf(item);
  }
  return sum;
}

std::array<uint32_t, kBaseStats> EffectiveStats(const CharacterRecord& c) {
  // Summed in 64 bits so negative effects can take a stat below 0 before the clamp.
  std::array<int64_t, kBaseStats> sum{};
  for (size_t i = 0; i < kBaseStats; ++i) sum[i] = c.BaseStats[i];
  for (uint16_t item : c.Equipment) {
    if (item == kEmptySlotItem) continue;
    for (const ZO_BuffEffect& effect : ItemEffectView(item)) {
      if (effect.Kind == kStatEffect && effect.Param >= 0 &&
          static_cast<size_t>(effect.Param) < kBaseStats) {
        sum[static_cast<size_t>(effect.Param)] += effect.Amount;
      }
    }
  }
  std::array<uint32_t, kBaseStats> stats{};
  for (size_t i = 0; i < kBaseStats; ++i)
    stats[i] = static_cast<uint32_t>(std::max<int64_t>(0, sum[i]));
  return stats;
}

uint32_t DamageThrough(uint32_t damage, uint32_t defence) {
  if (damage == 0) return 0;
  const uint64_t scale = uint64_t{kDefenceScale} + defence;
  // Adding half the scale rounds to nearest: damage 10 through defence 50 gives 550 / 100 = 5.
  const uint64_t through = (uint64_t{damage} * kDefenceScale + scale / 2) / scale;
  // Damage 1 through defence 200 rounds to 0 and is raised to 1.
  return static_cast<uint32_t>(std::max<uint64_t>(1, through));
}
