/*
 * Turns each row of the monsters table into a MonsterStats, in file order. LoadMonsters hands
 * ReadTable a lambda that checks one row's columns from left to right, so the first bad column is
 * the one named in the error. A row is appended only after it passes every check. The list built
 * so far is what the duplicate-NPC check searches.
 */
#include "server/content/monster_table.h"

#include <optional>
#include <string_view>

#include "data/item_table.h"
#include "data/npc_table.h"
#include "server/content/table_fields.h"
#include "server/content/table_file.h"

namespace {

// The row that would go past this many stored rows is refused with "more rows than NPC types".
constexpr size_t kMaxMonsters = 217;
// The order of the fields in a row: bad() looks up the column name here, so entry i must be the
// name of f[i].
constexpr const char* kColumns[] = {"npc",        "level", "hp",         "damage",
                                    "experience", "drop",  "drop_chance"};

}  // namespace

std::variant<std::vector<MonsterStats>, ContentError> LoadMonsters(const std::string& path) {
  std::vector<MonsterStats> monsters;
  // Returning an error from this lambda ends loading, and that error becomes LoadMonsters' result;
  // returning nullopt accepts the row.
  auto read = [&monsters](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string name(r.File);
    // A number of the column within [low, high], or an error naming the column.
    auto number = [&](size_t column, uint64_t low, uint64_t high) -> std::optional<uint64_t> {
      const std::optional<uint64_t> value = WholeNumber(f[column]);
      if (!value || *value < low || *value > high) return {};
      return value;
    };
    auto bad = [&](size_t column, uint64_t low, uint64_t high) {
      return ContentError{name, r.Where + ", " + kColumns[column],
                          "\"" + std::string(f[column]) + "\" is not a number from " +
                              std::to_string(low) + " to " + std::to_string(high)};
    };
    MonsterStats m;
    const std::optional<uint8_t> npc = NpcNamed(f[0]);
    if (!npc)
      return ContentError{name, r.Where + ", npc",
                          "no NPC \"" + std::string(f[0]) + "\" in the NPC table"};
    m.Npc = *npc;
    const auto level = number(1, 1, 127);
    if (!level) return bad(1, 1, 127);
    const auto hp = number(2, 1, kMaxMonsterHp);
    if (!hp) return bad(2, 1, kMaxMonsterHp);
    const auto damage = number(3, 1, kMaxMonsterDamage);
    if (!damage) return bad(3, 1, kMaxMonsterDamage);
    const auto experience = number(4, 0, kMaxMonsterExperience);
    if (!experience) return bad(4, 0, kMaxMonsterExperience);
    // "-" leaves Drop at kNoDrop. kNoneItem is refused so that the empty slot cannot be named as a
    // drop.
    if (f[5] != "-") {
      const std::optional<uint16_t> drop = ItemNamed(f[5]);
      if (!drop || *drop == kNoneItem)
        return ContentError{name, r.Where + ", drop",
                            "no item \"" + std::string(f[5]) + "\" in the item table"};
      m.Drop = *drop;
    }
    // The chance is checked even when there is no drop, so "-" with 0 and "-" with 50 both load.
    const auto chance = number(6, 0, 100);
    if (!chance) return bad(6, 0, 100);
    m.Level = static_cast<uint8_t>(*level);
    m.Hp = static_cast<uint16_t>(*hp);
    m.Damage = static_cast<uint16_t>(*damage);
    m.Experience = static_cast<uint32_t>(*experience);
    m.DropChance = static_cast<uint8_t>(*chance);
    // This check runs only after every field is valid, so a row with both a bad level and a
    // repeated NPC reports the level.
    for (const MonsterStats& other : monsters)
      if (other.Npc == m.Npc)
        return ContentError{name, r.Where + ", npc", "a second row for " + std::string(f[0])};
    if (monsters.size() == kMaxMonsters)
      return ContentError{name, r.Where, "more rows than NPC types"};
    monsters.push_back(m);
    return std::nullopt;
  };
  if (auto error = ReadTable(path, kColumns, read)) return *error;
  return monsters;
}
