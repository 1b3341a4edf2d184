#pragma once

// What each spell does on the server, by spell number. The client's spell table
// (content/spells.tsv) holds the rest: the name, the delay after the last cast, the TP cost,
// whether the spell needs a target, and `number2`, which is the spell's effect number here
// (13..43 in our table, all within the client's 58 effects).
//
//   heal self    3 Self Heal, 6 Greater Self Heal
//   heal other   7 Heal Other (a player in reach, the caster too)
//   group heal   8 Group Heal (the caster and every player in reach)
//   bolt         1, 2, 4, 5, 10, 11, 12, 15, 16, 18, 19, 20, 21, 23, 24 (a monster in reach)
//   drain        14 Drain Life (a bolt that gives half its damage back to the caster)
//   ward         9 Aura, 13 Stone Skin (the caster takes less damage for a while)
//   mend         22 Regeneration (the caster heals every few seconds for a while)
//   haste        17 Haste (the caster's swings never miss for a while)

#include <cstdint>
#include <optional>

#include "server/store/character_record.h"

enum class SpellFamily : uint8_t {
  kNone,  // spell 0 and numbers outside the table: never cast
  kHealSelf,
  kHealOther,
  kGroupHeal,
  kBolt,
  kDrain,
  kWard,
  kMend,
  kHaste,
};

struct SpellRule {
  SpellFamily Family = SpellFamily::kNone;
  // Heals and bolts: the amount before level and stats. Ward: percent of damage kept off.
  // Mend: the amount of each pulse before level and stats.
  uint16_t Power = 0;
  uint32_t DurationMs = 0;  // ward, mend and haste
};

inline constexpr uint32_t kMendPulseMs = 2000;

// Spell numbers the tests and the world's defaults name.
inline constexpr int16_t kSpellSmallThunder = 1;
inline constexpr int16_t kSpellSelfHeal = 3;
inline constexpr int16_t kSpellHealOther = 7;
inline constexpr int16_t kSpellGroupHeal = 8;
inline constexpr int16_t kSpellAura = 9;
inline constexpr int16_t kSpellStoneSkin = 13;
inline constexpr int16_t kSpellDrainLife = 14;
inline constexpr int16_t kSpellHaste = 17;
inline constexpr int16_t kSpellRegeneration = 22;

// The rule of a spell number; family kNone outside 1..24.
const SpellRule& SpellRuleOf(int32_t number);
// Heal other, bolts and drains are aimed; the client's table says the same of their spells.
bool SpellNeedsTarget(SpellFamily family);
// The effect shown with a cast (server kind 31): the spell's number2 when the client has that
// effect, none otherwise. Greater Self Heal's number2 names effect 14, which has no pictures;
// it shows the Self Heal's effect instead.
std::optional<uint8_t> SpellEffectOf(int32_t number);
// The most a bolt does (at least 1): its power, twice the level and intelligence.
uint32_t MaxSpellDamage(const CharacterRecord& caster, const SpellRule& rule);
// What a heal restores: its power, the level and wisdom; a mend pulse a fifth of the latter.
uint32_t SpellHealing(const CharacterRecord& caster, const SpellRule& rule);
