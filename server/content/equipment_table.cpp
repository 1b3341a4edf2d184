#include "server/content/equipment_table.h"

#include <optional>
#include <string_view>

#include "data/item_table.h"
#include "protocol/equipment_lists.h"
#include "server/content/table_fields.h"
#include "server/content/text_lines.h"

namespace {

constexpr const char* kColumns[] = {"item", "attack", "defence"};
constexpr size_t kColumnCount = std::size(kColumns);

}  // namespace

std::variant<std::vector<EquipmentStats>, ContentError> LoadEquipment(const std::string& path) {
  auto read = ReadTextLines(path, 64u << 10);
  if (auto* error = std::get_if<ContentError>(&read)) return *error;
  const std::string name = FileNameOf(path);
  std::vector<EquipmentStats> rows;
  bool header = true;
  const auto& lines = std::get<std::vector<std::string>>(read);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "line " + std::to_string(i + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != kColumnCount) {
      return ContentError{name, where, "needs 3 columns separated by single tabs"};
    }
    if (header) {
      for (size_t c = 0; c < kColumnCount; ++c) {
        if (f[c] != kColumns[c]) {
          return ContentError{name, where, "the columns are named: item, attack, defence"};
        }
      }
      header = false;
      continue;
    }
    EquipmentStats row;
    const std::optional<uint16_t> item = ItemNamed(f[0]);
    if (!item) {
      return ContentError{name, where + ", item",
                          "no item \"" + std::string(f[0]) + "\" in the item table"};
    }
    if (EquipmentClassOf(*item) == kNotWearable) {
      return ContentError{name, where + ", item", std::string(f[0]) + " cannot be worn"};
    }
    row.Item = *item;
    for (size_t column : {size_t{1}, size_t{2}}) {
      const uint64_t high = column == 1 ? kMaxEquipmentAttack : kMaxEquipmentDefence;
      const std::optional<uint64_t> value = WholeNumber(f[column]);
      if (!value || *value > high) {
        return ContentError{
            name, where + ", " + kColumns[column],
            "\"" + std::string(f[column]) + "\" is not a number from 0 to " + std::to_string(high)};
      }
      (column == 1 ? row.Attack : row.Defence) = static_cast<uint16_t>(*value);
    }
    for (const EquipmentStats& other : rows) {
      if (other.Item == row.Item) {
        return ContentError{name, where + ", item", "a second row for " + std::string(f[0])};
      }
    }
    rows.push_back(row);
  }
  if (header) return ContentError{name, "line 1", "no column names"};
  return rows;
}
