#pragma once

// What the skill masters teach: content/skill_masters.tsv, one spell of one master per row:
// the master (a resident with the role "skills", named as on the map), the spell (its number
// or name in the spell table), its price in gold, the level it needs and the least strength,
// intelligence, wisdom, constitution, agility and charisma. README.md has the limits.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/skill_messages.h"
#include "server/content/content_error.h"
#include "server/content/map_content.h"

// The learn answer carries the price in 24 bits.
inline constexpr uint32_t kMaxSpellCost = (1u << 24) - 1;
inline constexpr uint16_t kMaxSpellLevel = 127;
// Base stats are 8 bits.
inline constexpr uint16_t kMaxStatRequirement = 255;

struct SkillMasterOffer {
  std::string Master;
  std::vector<SpellOffer> Spells;  // in file order
};

// One entry per master, in the order first named; or the first broken line's error.
std::variant<std::vector<SkillMasterOffer>, ContentError> LoadSkillMasters(
    const std::string& path, const std::vector<ServerMap>& maps);
