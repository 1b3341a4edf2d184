/*
 * Reads which spells each skill master teaches and on what terms. Each row names a resident with
 * the role "skills", a spell by number or name, a cost, a minimum level and one requirement per
 * stat column. A row is checked in full before it is filed under its master. Masters appear in the
 * order they are first named, and their spells keep the order of the rows.
 */
#include "server/content/skill_master_table.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "data/spell_table.h"
#include "server/content/table_fields.h"
#include "server/content/table_file.h"

namespace {

constexpr const char* kColumns[] = {"master", "spell", "cost", "level", "str",
                                    "int",    "wis",   "con",  "agi",   "cha"};
// The 256th spell row for one master is refused; other masters have their own count.
constexpr size_t kMaxSpellsOffered = 255;

// A spell the bar can hold: 1..24, by number or name.
std::optional<uint8_t> SpellNamed(std::string_view text) {
  // Text that parses as a whole number is taken as a spell number and is never looked up as a
  // name, so a spell named "7" can only be reached as number 7.
  if (const std::optional<uint64_t> number = WholeNumber(text)) {
    if (*number < 1 || *number >= static_cast<uint64_t>(ZO_SpellCount)) return {};
    return static_cast<uint8_t>(*number);
  }
  // The search starts at 1, so entry 0 of SpellTable can never be chosen by name.
  for (int32_t i = 1; i < ZO_SpellCount; ++i)
    if (SpellTable[static_cast<size_t>(i)].Name == text) return static_cast<uint8_t>(i);
  return {};
}

}  // namespace

std::variant<std::vector<SkillMasterOffer>, ContentError> LoadSkillMasters(
    const std::string& path, const std::vector<ServerMap>& maps) {
  std::vector<SkillMasterOffer> masters;
  auto read = [&](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string file(r.File);
    // Any map counts; only a resident with the role "skills" and exactly this name qualifies.
    const bool known = std::any_of(maps.begin(), maps.end(), [&](const ServerMap& map) {
      return std::any_of(map.Residents.begin(), map.Residents.end(), [&](const MapResident& m) {
        return m.Role == "skills" && m.Name == f[0];
      });
    });
    if (!known)
      return ContentError{file, r.Where + ", master",
                          "no resident \"" + std::string(f[0]) + "\" with the role skills"};
    SpellOffer offer;
    const std::optional<uint8_t> spell = SpellNamed(f[1]);
    if (!spell)
      return ContentError{file, r.Where + ", spell",
                          "no spell \"" + std::string(f[1]) + "\" from 1 to " +
                              std::to_string(ZO_SpellCount - 1) + " in the spell table"};
    offer.Spell = *spell;
    // Index 0 is the cost, which may be 0 (free); index 1 is the minimum level, which starts at 1.
    const uint64_t highs[] = {kMaxSpellCost, kMaxSpellLevel};
    const uint64_t lows[] = {0, 1};
    uint64_t values[2] = {};
    for (size_t i = 0; i < 2; ++i) {
      const std::optional<uint64_t> value = WholeNumber(f[2 + i]);
      if (!value || *value < lows[i] || *value > highs[i])
        return ContentError{file, r.Where + ", " + kColumns[2 + i],
                            "\"" + std::string(f[2 + i]) + "\" is not a number from " +
                                std::to_string(lows[i]) + " to " + std::to_string(highs[i])};
      values[i] = *value;
    }
    offer.Cost = static_cast<uint32_t>(values[0]);
    offer.MinLevel = static_cast<uint16_t>(values[1]);
    // Stat i is read from column 4 + i, so Stats follows the stat column order of kColumns. Each
    // value has only an upper bound, and 0 means no requirement.
    for (size_t s = 0; s < offer.Stats.size(); ++s) {
      const std::optional<uint64_t> value = WholeNumber(f[4 + s]);
      if (!value || *value > kMaxStatRequirement)
        return ContentError{file, r.Where + ", " + kColumns[4 + s],
                            "\"" + std::string(f[4 + s]) + "\" is not a number from 0 to " +
                                std::to_string(kMaxStatRequirement)};
      offer.Stats[s] = static_cast<uint16_t>(*value);
    }
    // The master's entry is created only after the whole row is valid, and it is added at the end,
    // which gives the first-named order.
    auto master = std::find_if(masters.begin(), masters.end(),
                               [&](const SkillMasterOffer& m) { return m.Master == f[0]; });
    if (master == masters.end()) {
      masters.push_back({std::string(f[0]), {}});
      master = masters.end() - 1;
    }
    // A spell may appear only once per master; two masters may teach the same spell.
    if (std::any_of(master->Spells.begin(), master->Spells.end(),
                    [&](const SpellOffer& o) { return o.Spell == offer.Spell; }))
      return ContentError{file, r.Where + ", spell",
                          "a second row for " + std::string(f[1]) + " of this master"};
    if (master->Spells.size() == kMaxSpellsOffered)
      return ContentError{file, r.Where,
                          "more than " + std::to_string(kMaxSpellsOffered) + " spells"};
    master->Spells.push_back(offer);
    return std::nullopt;
  };
  // The error ReadTable reports is returned as is; without one, every master is returned.
  if (auto error = ReadTable(path, kColumns, read)) return *error;
  return masters;
}
