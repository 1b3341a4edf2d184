#include "server/world/spell_book.h"

#include <algorithm>
#include <array>

#include "data/spell_table.h"
#include "server/world/gear.h"
#include "server/world/progression.h"

namespace {

// The client's effects 0..57.
constexpr int32_t kEffectCount = 58;
// Effect 14 has no pictures on the client; 13 is the self heal's glow.
constexpr int32_t kFramelessEffect = 14;
constexpr uint8_t kHealEffect = 13;

using F = SpellFamily;
constexpr std::array<SpellRule, ZO_SpellCount> kRules = {{
    {F::kNone, 0, 0},        // 0 None
    {F::kBolt, 6, 0},        // 1 Small Thunder
    {F::kBolt, 10, 0},       // 2 Fire Ball
    {F::kHealSelf, 12, 0},   // 3 Self Heal
    {F::kBolt, 8, 0},        // 4 Ice Shard
    {F::kBolt, 8, 0},        // 5 Poison Dart
    {F::kHealSelf, 35, 0},   // 6 Greater Self Heal
    {F::kHealOther, 20, 0},  // 7 Heal Other
    {F::kGroupHeal, 25, 0},  // 8 Group Heal
    {F::kWard, 25, 60000},   // 9 Aura
    {F::kBolt, 16, 0},       // 10 Thunder
    {F::kBolt, 22, 0},       // 11 Flame Wave
    {F::kBolt, 26, 0},       // 12 Frost Nova
    {F::kWard, 50, 20000},   // 13 Stone Skin
    {F::kDrain, 20, 0},      // 14 Drain Life
    {F::kBolt, 22, 0},       // 15 Curse
    {F::kBolt, 20, 0},       // 16 Holy Light
    {F::kHaste, 0, 30000},   // 17 Haste
    {F::kBolt, 40, 0},       // 18 Earthquake
    {F::kBolt, 36, 0},       // 19 Chain Lightning
    {F::kBolt, 60, 0},       // 20 Meteor
    {F::kBolt, 60, 0},       // 21 Blizzard
    {F::kMend, 3, 20000},    // 22 Regeneration
    {F::kBolt, 80, 0},       // 23 Soul Burn
    {F::kBolt, 110, 0},      // 24 Doom
}};

}  // namespace

const SpellRule& SpellRuleOf(int32_t number) {
  return IsSpellNumber(number) ? kRules[static_cast<size_t>(number)] : kRules[0];
}

bool SpellNeedsTarget(SpellFamily family) {
  return family == SpellFamily::kHealOther || family == SpellFamily::kBolt ||
         family == SpellFamily::kDrain;
}

std::optional<uint8_t> SpellEffectOf(int32_t number) {
  const ZO_SpellData* spell = FindSpell(number);
  if (!spell || spell->Number2 < 0 || spell->Number2 >= kEffectCount) return std::nullopt;
  if (spell->Number2 == kFramelessEffect) return kHealEffect;
  return static_cast<uint8_t>(spell->Number2);
}

uint32_t MaxSpellDamage(const CharacterRecord& c, const SpellRule& rule) {
  return std::max<uint32_t>(1, rule.Power + 2 * c.Level + EffectiveStats(c)[kIntelligence]);
}

uint32_t SpellHealing(const CharacterRecord& c, const SpellRule& rule) {
  const uint32_t growth = c.Level + EffectiveStats(c)[kWisdom];
  return rule.Power + (rule.Family == SpellFamily::kMend ? growth / 5 : growth);
}
