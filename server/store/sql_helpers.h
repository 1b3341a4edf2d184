#pragma once

// Small helpers the store's files share for binding and reading prepared statements.

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Resets a statement and its bindings when the call using it ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : Statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* Statement;
};

inline void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

inline std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// A stored value outside its range (a database edited by hand) reads as `fallback`.
inline int64_t ColumnIn(sqlite3_stmt* statement, int column, int64_t min, int64_t max,
                        int64_t fallback) {
  const int64_t value = sqlite3_column_int64(statement, column);
  return value >= min && value <= max ? value : fallback;
}

template <typename T>
T ColumnAs(sqlite3_stmt* statement, int column, int64_t min, int64_t max, int64_t fallback) {
  return static_cast<T>(ColumnIn(statement, column, min, max, fallback));
}

// A statement of the store and the SQL it is prepared from.
struct StatementSql {
  sqlite3_stmt** Statement;
  const char* Sql;
};

// Prepares every statement to be kept for the store's life; false with the database's message
// at the first that fails.
inline bool PrepareAll(sqlite3* db, std::span<const StatementSql> statements, std::string* error) {
  for (const StatementSql& s : statements) {
    if (sqlite3_prepare_v3(db, s.Sql, -1, SQLITE_PREPARE_PERSISTENT, s.Statement, nullptr) !=
        SQLITE_OK) {
      if (error) *error = sqlite3_errmsg(db);
      return false;
    }
  }
  return true;
}
