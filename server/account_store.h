#pragma once

// Accounts and their characters in SQLite. Every statement is prepared once with
// placeholders and bound per call, so no input ever becomes SQL. Names are unique without
// regard to letter case. Main thread only.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/look_codec.h"

struct AccountRecord {
  int64_t Id = 0;
  std::string Name;
  std::string PasswordHash;
};

struct NewAccount {
  std::string Name;
  std::string PasswordHash;
  std::string FullName;
  std::string Location;
  std::string Email;
};

struct CharacterRecord {
  int64_t Id = 0;
  std::string Name;
  uint32_t Level = 1;
  CharacterLook Look;
};

enum class StoreResult {
  kOk,
  kDuplicate,  // the name is taken
  kLimit,      // the account holds as many characters as allowed
  kFailed,     // the database failed (logged)
};

class TAccountStore {
 public:
  // Opens or creates the database (":memory:" for one in memory) and its tables. A file is
  // created readable by its owner only. Nothing, with a reason in `error`, on failure.
  static std::unique_ptr<TAccountStore> Open(const std::string& path, std::string* error);
  ~TAccountStore();
  TAccountStore(const TAccountStore&) = delete;
  TAccountStore& operator=(const TAccountStore&) = delete;

  StoreResult CreateAccount(const NewAccount& account, int64_t* id = nullptr);
  // The account of that name in any letter case.
  std::optional<AccountRecord> FindAccount(std::string_view name);
  bool SetPasswordHash(int64_t account, const std::string& hash);

  // The account's characters in the order they were created (their slots).
  std::vector<CharacterRecord> Characters(int64_t account);
  StoreResult CreateCharacter(int64_t account, const CharacterRecord& character,
                              size_t max_per_account);
  bool DeleteCharacter(int64_t account, int64_t character);

 private:
  explicit TAccountStore(sqlite3* db) : Db(db) {}
  bool Prepare(std::string* error);
  // The count and the insert; every statement is reset when it returns.
  StoreResult InsertCharacterWithin(int64_t account, const CharacterRecord& character,
                                    size_t max_per_account);
  void LogError(const char* what);

  sqlite3* Db = nullptr;
  sqlite3_stmt* InsertAccount = nullptr;
  sqlite3_stmt* SelectAccount = nullptr;
  sqlite3_stmt* UpdatePassword = nullptr;
  sqlite3_stmt* SelectCharacters = nullptr;
  sqlite3_stmt* CountCharacters = nullptr;
  sqlite3_stmt* InsertCharacter = nullptr;
  sqlite3_stmt* RemoveCharacter = nullptr;
};
