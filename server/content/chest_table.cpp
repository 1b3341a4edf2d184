/*
 * Reads the chest table row by row through ReadTable, checking each row against the loaded maps
 * and the rows already kept. The first bad row ends the load with an error naming its line and
 * field.
 */
#include "server/content/chest_table.h"

#include <algorithm>
#include <optional>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "server/content/table_fields.h"
#include "server/content/table_file.h"

namespace {

constexpr const char* kColumns[] = {"chest", "item", "amount"};
// The largest amount 24 bits hold: 16777215.
constexpr uint32_t kMaxAmount = (1u << 24) - 1;

}  // namespace

std::variant<std::vector<ChestStack>, ContentError> LoadChestContents(
    const std::string& path, const std::vector<ServerMap>& maps) {
  std::vector<ChestStack> rows;
  auto read = [&](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string file(r.File);
    const std::optional<uint64_t> chest = WholeNumber(f[0]);
    // A number counts only if some map resident carries it as a non-zero Chest, so "0" is always
    // rejected; a match also proves it fits the uint16_t cast below.
    const bool known =
        chest && std::any_of(maps.begin(), maps.end(), [&](const ServerMap& map) {
          return std::any_of(map.Residents.begin(), map.Residents.end(), [&](const MapResident& m) {
            return m.Chest != 0 && m.Chest == *chest;
          });
        });
    if (!known)
      return ContentError{file, r.Where + ", chest",
                          "no chest numbered \"" + std::string(f[0]) + "\" on the maps"};
    const std::optional<uint16_t> item = ItemNamed(f[1]);
    // Names ItemNamed cannot resolve, the none item and items of class kClassOther are all
    // refused.
    if (!item || *item == kNoneItem || ItemTable[*item].Class == kClassOther)
      return ContentError{file, r.Where + ", item",
                          "\"" + std::string(f[1]) + "\" is no item a chest may hold"};
    const std::optional<uint64_t> amount = WholeNumber(f[2]);
    if (!amount || *amount < 1 || *amount > kMaxAmount)
      return ContentError{
          file, r.Where + ", amount",
          "\"" + std::string(f[2]) + "\" is not a number from 1 to " + std::to_string(kMaxAmount)};
    const ChestStack row = {static_cast<uint16_t>(*chest), *item, static_cast<uint32_t>(*amount)};
    size_t stacks = 0;
    // One pass over earlier rows both rejects the same item twice in this chest and counts the
    // chest's stacks; with five already kept, a sixth row fails.
    for (const ChestStack& other : rows) {
      if (other.Chest != row.Chest) continue;
      if (other.Type == row.Type)
        return ContentError{file, r.Where + ", item",
                            "a second row for " + std::string(f[1]) + " in this chest"};
      ++stacks;
    }
    if (stacks == kMaxChestStacks)
      return ContentError{file, r.Where,
                          "a chest holds " + std::to_string(kMaxChestStacks) + " stacks at most"};
    rows.push_back(row);
    return std::nullopt;
  };
  if (auto error = ReadTable(path, kColumns, read)) return *error;
  return rows;
}
