#pragma once

// The tab-separated content tables: comment lines (#) and empty lines are skipped, the first
// other line names the columns, every further line is a row with as many fields.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/content/content_error.h"

struct TableRow {
  std::string_view File;  // as errors name it
  std::string Where;      // "line N"
  std::span<const std::string_view> Fields;
};

using TableRowReader = std::function<std::optional<ContentError>(const TableRow& row)>;

// Reads the table at `path` with these columns, handing each row to `read` in order; the first
// error, of the file or of a row, ends it.
std::optional<ContentError> ReadTable(const std::string& path, std::span<const char* const> columns,
                                      const TableRowReader& read);
