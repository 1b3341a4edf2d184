/*
 * Loads the starting items table as a list of item types and amounts, stopping at the first faulty
 * line. ReadTextLines supplies the lines under a 64 KiB cap, and comment and blank lines are
 * skipped. The first remaining line must name the columns item and amount. Each later row must
 * name a known item only once, with an amount from 1 to kMaxItemAmount, and at most
 * kMaxStartingItems rows are kept, in file order.
 */
#include "server/content/starting_items.h"

#include <optional>
#include <string_view>

#include "data/item_table.h"
#include "server/content/table_fields.h"
#include "server/content/text_lines.h"

std::variant<std::vector<StartingItem>, ContentError> LoadStartingItems(const std::string& path) {
  auto read = ReadTextLines(path, 64u << 10);
  if (auto* error = std::get_if<ContentError>(&read)) return *error;
  const std::string name = FileNameOf(path);
  std::vector<StartingItem> items;
  bool header = true;
  const auto& lines = std::get<std::vector<std::string>>(read);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string field = "line " + std::to_string(i + 1);
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // Exactly one tab is required: "sword\t3\t" fails because of its second tab, even though the
    // third field is empty.
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
      return ContentError{name, field, "needs two columns separated by one tab"};
    const std::string_view item = line.substr(0, tab), amount = line.substr(tab + 1);
    if (header) {
      if (item != "item" || amount != "amount")
        return ContentError{name, field, "the columns are named: item, amount"};
      header = false;
      continue;
    }
    const std::optional<uint16_t> type = ItemNamed(item);
    if (!type)
      return ContentError{name, field, "no item \"" + std::string(item) + "\" in the item table"};
    // ItemNamed accepts kNoneItem because it lies inside the table, so it is refused here on its
    // own.
    if (*type == kNoneItem)
      return ContentError{name, field, "item 52 is the empty slot, not an item"};
    const std::optional<uint64_t> count = WholeNumber(amount);
    // WholeNumber refuses signs, blanks and overflow, so "-1", " 3" and "0" all end here; what
    // passes fits in 24 bits, so the cast below keeps every bit.
    if (!count || *count < 1 || *count > kMaxItemAmount)
      return ContentError{name, field,
                          "the amount \"" + std::string(amount) + "\" is not a number from 1 to " +
                              std::to_string(kMaxItemAmount)};
    // A number and a name for the same item give the same type, so they count as a second row.
    for (const StartingItem& other : items)
      if (other.Type == *type)
        return ContentError{name, field, "a second row for " + std::string(item)};
    // The limit is checked before adding, so the row that would be the 61st fails.
    if (items.size() == kMaxStartingItems)
      return ContentError{name, field, "more than " + std::to_string(kMaxStartingItems) + " items"};
    items.push_back({*type, static_cast<uint32_t>(*count)});
  }
  // A file of only comments and blank lines is refused rather than read as an empty list.
  if (header) return ContentError{name, "line 1", "no column names: item, amount"};
  return items;
}
