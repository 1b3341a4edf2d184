#pragma once

// The numbers of fighting and growing: a character's melee damage, what a level brings, and health
// as the HP bar shows it.

#include <cstdint>

#include "data/experience_curve.h"
#include "server/store/character_record.h"

inline constexpr uint32_t kMaxLevel = 127;  // 7 bits in the welcome
inline constexpr uint32_t kMaxExperience = (1u << 28) - 1;
// The weapon's paperdoll slot (the fourth worn item of the look).
inline constexpr size_t kWeaponSlot = 8;

// The most one swing of the character does (at least 1): level, strength and weapon.
uint32_t MaxMeleeDamage(const CharacterRecord& character);
// One level up: level, stat points, raised maxima, health and TP restored.
void RaiseLevel(CharacterRecord& character);
// Sixteenths of full health, 0..15 as the HP bar's field holds it.
int32_t HealthSixteenths(int32_t hp, int32_t hp_max);
