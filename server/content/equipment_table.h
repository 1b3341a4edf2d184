#pragma once

// What worn items do in a fight: content/equipment.tsv, one wearable item per row (its name
// or number in the item table), the attack it adds to a swing's most damage and the defence
// that takes the edge off blows. Worn items without a row follow the world's default rule.
// Lines starting with '#' and blank lines are skipped; the first other line names the
// columns.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"

inline constexpr uint16_t kMaxEquipmentAttack = 1000;
inline constexpr uint16_t kMaxEquipmentDefence = 1000;

struct EquipmentStats {
  uint16_t Item = 0;  // item type, always a wearable one
  uint16_t Attack = 0;
  uint16_t Defence = 0;
};

// The rows in file order, or the first broken line's error (file, "line 7", what is wrong).
std::variant<std::vector<EquipmentStats>, ContentError> LoadEquipment(const std::string& path);
