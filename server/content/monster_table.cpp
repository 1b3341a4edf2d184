#include "server/content/monster_table.h"

#include <optional>
#include <string_view>

#include "data/item_table.h"
#include "data/npc_table.h"
#include "server/content/table_fields.h"
#include "server/content/text_lines.h"

namespace {

constexpr size_t kMaxMonsters = 217;
constexpr const char* kColumns[] = {"npc",        "level", "hp",         "damage",
                                    "experience", "drop",  "drop_chance"};
constexpr size_t kColumnCount = std::size(kColumns);

}  // namespace

std::variant<std::vector<MonsterStats>, ContentError> LoadMonsters(const std::string& path) {
  auto read = ReadTextLines(path, 64u << 10);
  if (auto* error = std::get_if<ContentError>(&read)) return *error;
  const std::string name = FileNameOf(path);
  std::vector<MonsterStats> monsters;
  bool header = true;
  const auto& lines = std::get<std::vector<std::string>>(read);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "line " + std::to_string(i + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != kColumnCount)
      return ContentError{name, where, "needs 7 columns separated by single tabs"};
    if (header) {
      for (size_t c = 0; c < kColumnCount; ++c) {
        if (f[c] != kColumns[c])
          return ContentError{name, where,
                              "the columns are named: npc, level, hp, damage, experience, drop, "
                              "drop_chance"};
      }
      header = false;
      continue;
    }
    // A number of the column within [low, high], or an error naming the column.
    auto number = [&](size_t column, uint64_t low, uint64_t high) -> std::optional<uint64_t> {
      const std::optional<uint64_t> value = WholeNumber(f[column]);
      if (!value || *value < low || *value > high) return {};
      return value;
    };
    auto bad = [&](size_t column, uint64_t low, uint64_t high) {
      return ContentError{name, where + ", " + kColumns[column],
                          "\"" + std::string(f[column]) + "\" is not a number from " +
                              std::to_string(low) + " to " + std::to_string(high)};
    };
    MonsterStats m;
    const std::optional<uint8_t> npc = NpcNamed(f[0]);
    if (!npc)
      return ContentError{name, where + ", npc",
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
    if (f[5] != "-") {
      const std::optional<uint16_t> drop = ItemNamed(f[5]);
      if (!drop || *drop == kNoneItem)
        return ContentError{name, where + ", drop",
                            "no item \"" + std::string(f[5]) + "\" in the item table"};
      m.Drop = *drop;
    }
    const auto chance = number(6, 0, 100);
    if (!chance) return bad(6, 0, 100);
    m.Level = static_cast<uint8_t>(*level);
    m.Hp = static_cast<uint16_t>(*hp);
    m.Damage = static_cast<uint16_t>(*damage);
    m.Experience = static_cast<uint32_t>(*experience);
    m.DropChance = static_cast<uint8_t>(*chance);
    for (const MonsterStats& other : monsters)
      if (other.Npc == m.Npc)
        return ContentError{name, where + ", npc", "a second row for " + std::string(f[0])};
    if (monsters.size() == kMaxMonsters)
      return ContentError{name, where, "more rows than NPC types"};
    monsters.push_back(m);
  }
  if (header) return ContentError{name, "line 1", "no column names"};
  return monsters;
}
