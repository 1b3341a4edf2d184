/*
 * Reads a tab-separated content table, checks its header against the expected names, and hands
 * each data row to the caller's reader. ReadTextLines supplies the lines under a 64 KiB cap, and
 * SplitTabs splits them. The first error stops the walk and is returned, whether it comes from the
 * file, the header, a field count or the reader.
 */
#include "server/content/table_file.h"

#include <variant>
#include <vector>

#include "server/content/table_fields.h"
#include "server/content/text_lines.h"

namespace {

constexpr size_t kMaxTableBytes = 64u << 10;

std::string ColumnList(std::span<const char* const> columns) {
  std::string list;
  // Joins the names with ", ", so {"item", "amount"} gives "item, amount".
  for (const char* column : columns) list += (list.empty() ? "" : ", ") + std::string(column);
  return list;
}

}  // namespace

std::optional<ContentError> ReadTable(const std::string& path, std::span<const char* const> columns,
                                      const TableRowReader& read) {
  auto text = ReadTextLines(path, kMaxTableBytes);
  if (auto* error = std::get_if<ContentError>(&text)) return *error;
  const std::string name = FileNameOf(path);
  bool header = true;
  const auto& lines = std::get<std::vector<std::string>>(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "line " + std::to_string(i + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = SplitTabs(line);
    // This check also applies to the header, so a header with an extra column reports the column
    // count, not the names.
    if (fields.size() != columns.size()) {
      return ContentError{
          name, where,
          "needs " + std::to_string(columns.size()) + " columns separated by single tabs"};
    }
    if (header) {
      for (size_t c = 0; c < columns.size(); ++c) {
        if (fields[c] != columns[c]) {
          return ContentError{name, where, "the columns are named: " + ColumnList(columns)};
        }
      }
      header = false;
      continue;
    }
    // The row's fields view strings owned by this function's locals, so the reader must copy
    // anything it keeps after returning.
    if (auto error = read({name, where, fields})) return error;
  }
  // An empty file, or one of only comments, is refused.
  if (header) return ContentError{name, "line 1", "no column names"};
  return std::nullopt;
}
