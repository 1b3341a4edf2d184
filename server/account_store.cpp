/*
 * Keeps accounts and their characters in one SQLite database reached through a single connection.
 * Open creates or opens it, refuses a schema newer than kSchemaVersion, applies the schema and
 * prepares every statement once. Each later call binds parameters to one of those statements,
 * steps it and lets a StatementUse reset it on the way out, so the statement is ready for the next
 * call. Database errors are logged and returned as kFailed or false, while a taken name comes back
 * as kDuplicate.
 */
#include "server/account_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "library/log.h"
#include "server/account_rules.h"

namespace {

constexpr int kSchemaVersion = 1;

// Runs on every open; each CREATE is IF NOT EXISTS, so an existing database keeps its rows. NOCASE
// folds ASCII letters, so "Bob" and "bob" collide on the UNIQUE names and match the same lookup.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  full_name TEXT NOT NULL,
  location TEXT NOT NULL,
  email TEXT NOT NULL,
  created INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE TABLE IF NOT EXISTS characters (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  level INTEGER NOT NULL DEFAULT 1,
  gender INTEGER NOT NULL,
  skin INTEGER NOT NULL,
  hair_style INTEGER NOT NULL,
  hair_colour INTEGER NOT NULL,
  worn_1 INTEGER NOT NULL DEFAULT 52,
  worn_2 INTEGER NOT NULL DEFAULT 52,
  worn_3 INTEGER NOT NULL DEFAULT 52,
  worn_4 INTEGER NOT NULL DEFAULT 52,
  worn_5 INTEGER NOT NULL DEFAULT 52,
  created INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE INDEX IF NOT EXISTS characters_by_account ON characters(account_id, id);
PRAGMA user_version = 1;
)sql";

// Resets a statement and its bindings when the call using it ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : Statement(statement) {}
  // Runs on every return path of the caller, early error returns included, so a SELECT left after
  // its first row is ended and the next call can bind again.
  ~StatementUse() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* Statement;
};

// SQLITE_TRANSIENT makes SQLite copy the bytes during the bind, so the string_view need not
// outlive it; the explicit length means no terminating NUL is needed.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The length is read after sqlite3_column_text so it counts the text just returned; a NULL column
// gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// A stored value outside its range (a database edited by hand) reads as `fallback`.
int32_t ColumnIn(sqlite3_stmt* statement, int column, int64_t min, int64_t max, int32_t fallback) {
  // Example: a level stored as 200 with range 1..127 returns the fallback 1; a value inside the
  // callers' small ranges narrows to int32_t unchanged.
  const int64_t value = sqlite3_column_int64(statement, column);
  return value >= min && value <= max ? static_cast<int32_t>(value) : fallback;
}

// Only a plain file name is created beforehand; ":memory:", the empty name and "file:" names go to
// SQLite as they are.
bool IsFilePath(const std::string& path) {
  return path != ":memory:" && !path.empty() && path.rfind("file:", 0) != 0;
}

}  // namespace

std::unique_ptr<TAccountStore> TAccountStore::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return nullptr;
  };
  if (IsFilePath(path)) {
    // Created here first, so the file never exists with wider permissions.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + path);
    ::close(fd);
  }
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Wrapped before rc is checked, because the destructor closes db on every path out of Open,
  // failures included.
  std::unique_ptr<TAccountStore> store(new TAccountStore(db));
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : "cannot open the database");
  sqlite3_busy_timeout(db, 2000);
  // Needed for the SQLITE_CONSTRAINT_UNIQUE checks; with plain result codes a taken name would
  // come back as SQLITE_CONSTRAINT and be reported as kFailed.
  sqlite3_extended_result_codes(db, 1);

  sqlite3_stmt* version = nullptr;
  int existing = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
      sqlite3_step(version) == SQLITE_ROW) {
    existing = sqlite3_column_int(version, 0);
  }
  sqlite3_finalize(version);
  if (existing > kSchemaVersion) return fail("the database was made by a newer server");

  char* message = nullptr;
  // Foreign keys are off by default on each SQLite connection; without this, deleting an account
  // would not cascade to its characters.
  if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, &message) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message ? message : "cannot create the tables";
    sqlite3_free(message);
    return fail(reason);
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

// The table pairs each member's address with its SQL so one loop fills them all; the first failure
// stops it and leaves the later members null.
bool TAccountStore::Prepare(std::string* error) {
  const struct {
    sqlite3_stmt** Statement;
    const char* Sql;
  } statements[] = {
      {&InsertAccount,
       "INSERT INTO accounts (name, password_hash, full_name, location, email) "
       "VALUES (?1, ?2, ?3, ?4, ?5)"},
      {&SelectAccount, "SELECT id, name, password_hash FROM accounts WHERE name = ?1"},
      {&UpdatePassword, "UPDATE accounts SET password_hash = ?2 WHERE id = ?1"},
      {&SelectCharacters,
       "SELECT id, name, level, gender, skin, hair_style, hair_colour, "
       "worn_1, worn_2, worn_3, worn_4, worn_5 FROM characters "
       "WHERE account_id = ?1 ORDER BY id"},
      {&CountCharacters, "SELECT count(*) FROM characters WHERE account_id = ?1"},
      {&InsertCharacter,
       "INSERT INTO characters (account_id, name, level, gender, skin, hair_style, "
       "hair_colour, worn_1, worn_2, worn_3, worn_4, worn_5) "
       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"},
      {&RemoveCharacter, "DELETE FROM characters WHERE id = ?2 AND account_id = ?1"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(Db, s.Sql, -1, SQLITE_PREPARE_PERSISTENT, s.Statement, nullptr) !=
        SQLITE_OK) {
      if (error) *error = sqlite3_errmsg(Db);
      return false;
    }
  }
  return true;
}

// sqlite3_finalize accepts null, so this also holds after a Prepare that stopped part-way; the
// statements are finalized before the connection closes.
TAccountStore::~TAccountStore() {
  for (sqlite3_stmt* s : {InsertAccount, SelectAccount, UpdatePassword, SelectCharacters,
                          CountCharacters, InsertCharacter, RemoveCharacter}) {
    sqlite3_finalize(s);
  }
  sqlite3_close(Db);
}

void TAccountStore::LogError(const char* what) {
  ::LogError("database", std::string(what) + ": " + sqlite3_errmsg(Db));
}

StoreResult TAccountStore::CreateAccount(const NewAccount& account, int64_t* id) {
  StatementUse use(InsertAccount);
  BindText(InsertAccount, 1, account.Name);
  BindText(InsertAccount, 2, account.PasswordHash);
  BindText(InsertAccount, 3, account.FullName);
  BindText(InsertAccount, 4, account.Location);
  BindText(InsertAccount, 5, account.Email);
  const int rc = sqlite3_step(InsertAccount);
  if (rc == SQLITE_CONSTRAINT_UNIQUE) return StoreResult::kDuplicate;
  if (rc != SQLITE_DONE) {
    LogError("creating an account");
    return StoreResult::kFailed;
  }
  if (id) *id = sqlite3_last_insert_rowid(Db);
  return StoreResult::kOk;
}

// Since the name column is NOCASE, the lookup ignores letter case; no row gives nothing quietly,
// while a step error is logged first.
std::optional<AccountRecord> TAccountStore::FindAccount(std::string_view name) {
  StatementUse use(SelectAccount);
  BindText(SelectAccount, 1, name);
  const int rc = sqlite3_step(SelectAccount);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) LogError("finding an account");
    return std::nullopt;
  }
  AccountRecord record;
  record.Id = sqlite3_column_int64(SelectAccount, 0);
  record.Name = ColumnText(SelectAccount, 1);
  record.PasswordHash = ColumnText(SelectAccount, 2);
  return record;
}

bool TAccountStore::SetPasswordHash(int64_t account, const std::string& hash) {
  StatementUse use(UpdatePassword);
  sqlite3_bind_int64(UpdatePassword, 1, account);
  BindText(UpdatePassword, 2, hash);
  if (sqlite3_step(UpdatePassword) != SQLITE_DONE) {
    LogError("changing a password");
    return false;
  }
  return sqlite3_changes(Db) == 1;
}

// On a step error the rows read so far are returned and the error is logged, so the list may then
// be partial.
std::vector<CharacterRecord> TAccountStore::Characters(int64_t account) {
  StatementUse use(SelectCharacters);
  sqlite3_bind_int64(SelectCharacters, 1, account);
  std::vector<CharacterRecord> list;
  int rc;
  while ((rc = sqlite3_step(SelectCharacters)) == SQLITE_ROW) {
    CharacterRecord c;
    c.Id = sqlite3_column_int64(SelectCharacters, 0);
    c.Name = ColumnText(SelectCharacters, 1);
    c.Level = static_cast<uint32_t>(ColumnIn(SelectCharacters, 2, 1, 127, 1));
    c.Look.Gender = static_cast<uint8_t>(ColumnIn(SelectCharacters, 3, 0, 1, 0));
    c.Look.Skin = ColumnIn(SelectCharacters, 4, 0, kSkinCount - 1, 0);
    c.Look.HairStyle = ColumnIn(SelectCharacters, 5, 0, kHairStyleCount - 1, 0);
    c.Look.HairColour = ColumnIn(SelectCharacters, 6, 0, kHairColourCount - 1, 0);
    for (int i = 0; i < 5; ++i) {
      // A worn item outside 0..1023 reads as 52, the same value the schema uses as the column
      // default.
      c.Look.WornItems[i] = ColumnIn(SelectCharacters, 7 + i, 0, 1023, 52);
    }
    list.push_back(std::move(c));
  }
  if (rc != SQLITE_DONE) LogError("listing characters");
  return list;
}

StoreResult TAccountStore::CreateCharacter(int64_t account, const CharacterRecord& character,
                                           size_t max_per_account) {
  // The count and the insert in one transaction, so the limit holds even with a second
  // server on the same file.
  if (sqlite3_exec(Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("starting a transaction");
    return StoreResult::kFailed;
  }
  const StoreResult result = InsertCharacterWithin(account, character, max_per_account);
  // Only kOk keeps the row; kLimit and kDuplicate roll back a transaction that inserted nothing.
  const char* end = result == StoreResult::kOk ? "COMMIT" : "ROLLBACK";
  if (sqlite3_exec(Db, end, nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError(end);
    // A failed COMMIT or ROLLBACK can leave the transaction open; this second ROLLBACK tries to
    // end it so the next BEGIN can start.
    sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return StoreResult::kFailed;
  }
  return result;
}

// Must run inside CreateCharacter's transaction. The count sits in its own block so that statement
// is reset before the insert. Example: max_per_account 3 with 3 rows gives kLimit, with 2 rows it
// inserts; 0 always gives kLimit.
StoreResult TAccountStore::InsertCharacterWithin(int64_t account, const CharacterRecord& character,
                                                 size_t max_per_account) {
  {
    StatementUse use(CountCharacters);
    sqlite3_bind_int64(CountCharacters, 1, account);
    if (sqlite3_step(CountCharacters) != SQLITE_ROW) {
      LogError("counting characters");
      return StoreResult::kFailed;
    }
    if (static_cast<uint64_t>(sqlite3_column_int64(CountCharacters, 0)) >= max_per_account) {
      return StoreResult::kLimit;
    }
  }
  StatementUse use(InsertCharacter);
  sqlite3_bind_int64(InsertCharacter, 1, account);
  BindText(InsertCharacter, 2, character.Name);
  sqlite3_bind_int64(InsertCharacter, 3, character.Level);
  sqlite3_bind_int64(InsertCharacter, 4, character.Look.Gender);
  sqlite3_bind_int64(InsertCharacter, 5, character.Look.Skin);
  sqlite3_bind_int64(InsertCharacter, 6, character.Look.HairStyle);
  sqlite3_bind_int64(InsertCharacter, 7, character.Look.HairColour);
  for (int i = 0; i < 5; ++i) {
    sqlite3_bind_int64(InsertCharacter, 8 + i, character.Look.WornItems[i]);
  }
  const int rc = sqlite3_step(InsertCharacter);
  if (rc == SQLITE_CONSTRAINT_UNIQUE) return StoreResult::kDuplicate;
  if (rc != SQLITE_DONE) {
    LogError("creating a character");
    return StoreResult::kFailed;
  }
  return StoreResult::kOk;
}

// The account id is matched together with the character id, so an id belonging to another account
// deletes nothing and returns false, as does a missing id.
bool TAccountStore::DeleteCharacter(int64_t account, int64_t character) {
  StatementUse use(RemoveCharacter);
  sqlite3_bind_int64(RemoveCharacter, 1, account);
  sqlite3_bind_int64(RemoveCharacter, 2, character);
  if (sqlite3_step(RemoveCharacter) != SQLITE_DONE) {
    LogError("deleting a character");
    return false;
  }
  return sqlite3_changes(Db) == 1;
}
