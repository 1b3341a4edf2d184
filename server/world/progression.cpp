/*
 * Character growth rules. RaiseLevel and RaiseStat add to the record, and ResetStats takes back
 * what constitution and wisdom gave, working from the current base stats. Every 16-bit addition
 * goes through Raised, so it stops at 65535 instead of wrapping.
 */
#include "server/world/progression.h"

#include <algorithm>

namespace {

constexpr uint16_t kHpPerLevel = 8;
constexpr uint16_t kTpPerLevel = 4;
constexpr uint16_t kStatPointsPerLevel = 3;  // what the client adds on the level-up emote
constexpr uint16_t kHpPerConstitution = 3;
constexpr uint16_t kTpPerWisdom = 2;

uint16_t Raised(uint16_t value, uint16_t by) {
  // The sum is taken in 32 bits and then clamped: 65534 raised by 8 gives 65535, not 6.
  return static_cast<uint16_t>(std::min<uint32_t>(65535u, uint32_t{value} + by));
}

}  // namespace

uint32_t MaxMeleeDamage(const CharacterRecord& c, const TGear& gear) {
  // The division is integer division: level 10 with strength 15 gives 2 + 10 + 7, plus the gear's
  // attack.
  return 2 + c.Level + EffectiveStats(c)[kStrength] / 2u + gear.Attack(c);
}

void RaiseLevel(CharacterRecord& c) {
  if (c.Level >= kMaxLevel) return;
  ++c.Level;
  c.StatPoints = Raised(c.StatPoints, kStatPointsPerLevel);
  c.HpMax = Raised(c.HpMax, kHpPerLevel);
  c.TpMax = Raised(c.TpMax, kTpPerLevel);
  // This runs after HpMax is raised, so a level-up always leaves the character at full health and
  // TP.
  c.Hp = c.HpMax;
  c.Tp = c.TpMax;
}

bool RaiseStat(CharacterRecord& c, uint8_t stat) {
  if (c.StatPoints == 0 || stat >= c.BaseStats.size() || c.BaseStats[stat] >= kMaxStat) {
    return false;
  }
  --c.StatPoints;
  ++c.BaseStats[stat];
  if (stat == kConstitution) {
    c.HpMax = Raised(c.HpMax, kHpPerConstitution);
    // Current HP rises by the same 3 but is capped at the new maximum: 50 of 60 becomes 53 of 63.
    c.Hp = std::min(c.HpMax, Raised(c.Hp, kHpPerConstitution));
  } else if (stat == kWisdom) {
    c.TpMax = Raised(c.TpMax, kTpPerWisdom);
    c.Tp = std::min(c.TpMax, Raised(c.Tp, kTpPerWisdom));
  }
  return true;
}

void ResetStats(CharacterRecord& c) {
  // The bonuses are computed from the base stats before fill(0) clears them, so that order must
  // stay.
  const uint32_t hp_bonus = uint32_t{kHpPerConstitution} * c.BaseStats[kConstitution];
  const uint32_t tp_bonus = uint32_t{kTpPerWisdom} * c.BaseStats[kWisdom];
  // HpMax never drops below 1, but TpMax may reach 0. For example, HpMax 40 with constitution 20
  // gives a bonus of 60, which leaves HpMax at 1.
  c.HpMax = static_cast<uint16_t>(c.HpMax > hp_bonus ? c.HpMax - hp_bonus : 1);
  c.TpMax = static_cast<uint16_t>(c.TpMax > tp_bonus ? c.TpMax - tp_bonus : 0);
  c.Hp = std::min(c.Hp, c.HpMax);
  c.Tp = std::min(c.Tp, c.TpMax);
  c.BaseStats.fill(0);
  // The points are rebuilt from the level rather than added to the unspent ones: level 30 gives
  // 90.
  c.StatPoints = static_cast<uint16_t>(std::min<uint32_t>(65535u, c.Level * kStatPointsPerLevel));
}

int32_t HealthSixteenths(int32_t hp, int32_t hp_max) {
  if (hp_max <= 0 || hp <= 0) return 0;
  // Full health would give 16, so it is clamped to 15; 99 of 100 gives 1584 / 100 = 15. The 64-bit
  // product cannot overflow.
  return static_cast<int32_t>(std::min<int64_t>(15, int64_t{hp} * 16 / hp_max));
}

std::string LevelTitle(uint32_t level) {
  if (level >= 100) return "Hero";
  if (level >= 60) return "Champion";
  if (level >= 30) return "Veteran";
  if (level >= 10) return "Adventurer";
  return "Novice";
}
