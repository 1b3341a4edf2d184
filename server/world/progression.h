#pragma once

// The numbers of fighting and growing: a character's melee damage, what a level brings, and health
// as the HP bar shows it.

#include <cstdint>
#include <string>

#include "data/experience_curve.h"
#include "server/store/character_record.h"
#include "server/world/gear.h"

inline constexpr uint32_t kMaxLevel = 127;  // 7 bits in the welcome
inline constexpr uint32_t kMaxExperience = (1u << 28) - 1;
// The base stats in the order of the welcome and the raise request.
inline constexpr uint8_t kStrength = 0;      // melee damage, carried weight
inline constexpr uint8_t kIntelligence = 1;  // spell damage
inline constexpr uint8_t kWisdom = 2;        // healing, TP maximum
inline constexpr uint8_t kAgility = 3;
inline constexpr uint8_t kConstitution = 4;  // HP maximum
inline constexpr uint8_t kCharisma = 5;
inline constexpr uint8_t kMaxStat = 255;

// The most one swing of the character does (at least 1): level, strength and the attack of
// what it wears, its weapon above all.
uint32_t MaxMeleeDamage(const CharacterRecord& character, const TGear& gear);
// One level up: level, stat points, raised maxima, health and TP restored.
void RaiseLevel(CharacterRecord& character);
// Spends a stat point on the stat (0..5, below kMaxStat); constitution and wisdom raise the
// HP and TP maxima and the current values with them. False, nothing changed, otherwise.
bool RaiseStat(CharacterRecord& character, uint8_t stat);
// Takes back every stat point: the six base stats 0, three points per level, and the HP and
// TP maxima (and the values with them) without what constitution and wisdom added.
void ResetStats(CharacterRecord& character);
// What a character of that level is called: the first line of its character information.
std::string LevelTitle(uint32_t level);
// Sixteenths of full health, 0..15 as the HP bar's field holds it.
int32_t HealthSixteenths(int32_t hp, int32_t hp_max);
