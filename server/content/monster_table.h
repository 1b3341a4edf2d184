#pragma once

// How the monsters fight: content/monsters.tsv, one NPC type per row (its level, hit points,
// damage, the experience it gives and what it may leave behind). NPC types without a row are
// peaceful. Lines starting with '#' and blank lines are skipped; the first other line names
// the columns.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"

inline constexpr uint32_t kMaxMonsterHp = 60000;
inline constexpr uint32_t kMaxMonsterDamage = 10000;
// The client adds at most this much experience per message (kind 28, 24 bits).
inline constexpr uint32_t kMaxMonsterExperience = (1u << 24) - 1;
inline constexpr uint16_t kNoDrop = 0xFFFF;

struct MonsterStats {
  uint8_t Npc = 0;  // NPC table number
  uint8_t Level = 1;
  uint16_t Hp = 1;
  uint16_t Damage = 1;  // the most one hit does
  uint32_t Experience = 0;
  uint16_t Drop = kNoDrop;  // item type
  uint8_t DropChance = 0;   // percent
};

// The rows in file order, or the first broken line's error (file, "line 7", what is wrong).
std::variant<std::vector<MonsterStats>, ContentError> LoadMonsters(const std::string& path);
