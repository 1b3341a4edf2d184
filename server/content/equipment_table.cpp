/*
 * Reads the equipment table through ReadTable, resolving each item, bounding its attack and
 * defence and refusing a second row for the same item; the first bad row ends the load with its
 * error.
 */
#include "server/content/equipment_table.h"

#include <optional>
#include <string_view>

#include "data/item_table.h"
#include "protocol/equipment_lists.h"
#include "server/content/table_fields.h"
#include "server/content/table_file.h"

namespace {

constexpr const char* kColumns[] = {"item", "attack", "defence"};

}  // namespace

std::variant<std::vector<EquipmentStats>, ContentError> LoadEquipment(const std::string& path) {
  std::vector<EquipmentStats> rows;
  auto read = [&rows](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string name(r.File);
    EquipmentStats row;
    const std::optional<uint16_t> item = ItemNamed(f[0]);
    if (!item) {
      return ContentError{name, r.Where + ", item",
                          "no item \"" + std::string(f[0]) + "\" in the item table"};
    }
    if (EquipmentClassOf(*item) == kNotWearable) {
      return ContentError{name, r.Where + ", item", std::string(f[0]) + " cannot be worn"};
    }
    row.Item = *item;
    // Columns 1 and 2 share one check: the column picks its bound and the field it fills, and
    // kColumns gives the field name appended to r.Where in the error.
    for (size_t column : {size_t{1}, size_t{2}}) {
      const uint64_t high = column == 1 ? kMaxEquipmentAttack : kMaxEquipmentDefence;
      const std::optional<uint64_t> value = WholeNumber(f[column]);
      if (!value || *value > high) {
        return ContentError{
            name, r.Where + ", " + kColumns[column],
            "\"" + std::string(f[column]) + "\" is not a number from 0 to " + std::to_string(high)};
      }
      (column == 1 ? row.Attack : row.Defence) = static_cast<uint16_t>(*value);
    }
    // A linear scan of the kept rows, so the first row for an item stays and the second is
    // reported.
    for (const EquipmentStats& other : rows) {
      if (other.Item == row.Item) {
        return ContentError{name, r.Where + ", item", "a second row for " + std::string(f[0])};
      }
    }
    rows.push_back(row);
    return std::nullopt;
  };
  if (auto error = ReadTable(path, kColumns, read)) return *error;
  return rows;
}
