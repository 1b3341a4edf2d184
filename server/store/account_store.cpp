/*
 * Keeps accounts, characters with their child tables, and shared chests in one SQLite file,
 * through statements prepared once in Prepare and reused under the store's lock. A character is
 * one row of fixed columns plus rows in child tables. Loading reads the row with ReadCharacterRow,
 * which bounds each column, and ReadChildren fills in the rest. Saving rewrites the row with
 * WriteState and replaces each child table with WriteChildren. Writes that span several statements
 * run between Begin and End, so a save is all or nothing; WriteState, WriteChildren and WriteChest
 * expect the caller to hold both the lock and the transaction.
 */
#include "server/store/account_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "library/log.h"
#include "protocol/field_codecs.h"
#include "server/store/schema.h"
#include "server/store/sql_helpers.h"

namespace {

// The columns of a character row, in the order ReadCharacterRow expects them.
#define CHARACTER_COLUMNS                                                                      \
  "id, name, level, gender, skin, hair_style, hair_colour, map, x, y, direction, hp, hp_max, " \
  "tp, tp_max, experience, stat_points, base_stat_1, base_stat_2, base_stat_3, base_stat_4, "  \
  "base_stat_5, base_stat_6"

CharacterRecord ReadCharacterRow(sqlite3_stmt* s) {
  CharacterRecord c;
  c.Id = sqlite3_column_int64(s, 0);
  c.Name = ColumnText(s, 1);
  c.Level = ColumnAs<uint32_t>(s, 2, 1, 127, 1);
  c.Look.Gender = ColumnAs<uint8_t>(s, 3, 0, 1, 0);
  c.Look.Skin = ColumnAs<int32_t>(s, 4, 0, kSkinCount - 1, 0);
  c.Look.HairStyle = ColumnAs<int32_t>(s, 5, 0, kHairStyleCount - 1, 0);
  c.Look.HairColour = ColumnAs<int32_t>(s, 6, 0, kHairColourCount - 1, 0);
  c.Map = ColumnAs<uint16_t>(s, 7, 0, 1023, kNoMap);
  c.X = ColumnAs<uint16_t>(s, 8, 0, 4095, 0);
  c.Y = ColumnAs<uint16_t>(s, 9, 0, 4095, 0);
  c.Direction = ColumnAs<uint8_t>(s, 10, 0, 3, 0);
  c.HpMax = ColumnAs<uint16_t>(s, 12, 1, 65535, 100);
  // Hp is read after HpMax so that its upper bound and its fallback are this row's maximum rather
  // than a constant; Tp follows TpMax the same way.
  c.Hp = ColumnAs<uint16_t>(s, 11, 0, c.HpMax, c.HpMax);
  c.TpMax = ColumnAs<uint16_t>(s, 14, 0, 65535, 50);
  c.Tp = ColumnAs<uint16_t>(s, 13, 0, c.TpMax, c.TpMax);
  c.Experience = ColumnAs<uint32_t>(s, 15, 0, (1 << 28) - 1, 0);
  c.StatPoints = ColumnAs<uint16_t>(s, 16, 0, 65535, 0);
  for (size_t i = 0; i < kBaseStats; ++i) {
    c.BaseStats[i] = ColumnAs<uint8_t>(s, 17 + static_cast<int>(i), 0, 255, 0);
  }
  return c;
}

// Binds the state columns from `first` on, in the order of CHARACTER_COLUMNS after the id and
// the name.
void BindCharacterState(sqlite3_stmt* s, int first, const CharacterRecord& c) {
  // Twenty-one values for the parameters first to first + 20. The order must match both the INSERT
  // (?3 to ?23) and the UPDATE (?2 to ?22) in Prepare, or columns are silently swapped. kNoMap is
  // stored as -1, not as its own value.
  const int64_t values[] = {c.Level,
                            c.Look.Gender,
                            c.Look.Skin,
                            c.Look.HairStyle,
                            c.Look.HairColour,
                            c.Map == kNoMap ? -1 : int64_t{c.Map},
                            c.X,
                            c.Y,
                            c.Direction,
                            c.Hp,
                            c.HpMax,
                            c.Tp,
                            c.TpMax,
                            c.Experience,
                            c.StatPoints,
                            c.BaseStats[0],
                            c.BaseStats[1],
                            c.BaseStats[2],
                            c.BaseStats[3],
                            c.BaseStats[4],
                            c.BaseStats[5]};
  for (size_t i = 0; i < std::size(values); ++i) {
    sqlite3_bind_int64(s, first + static_cast<int>(i), values[i]);
  }
}

// Only a plain file path is created up front. The in-memory name, an empty path (SQLite's
// temporary database) and file: URIs go to SQLite untouched.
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
  // The store owns db from here even when opening failed, so its destructor closes any handle
  // sqlite3_open_v2 made. The error text is copied into a string before the store is destroyed on
  // return.
  std::unique_ptr<TAccountStore> store(new TAccountStore(db));
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : "cannot open the database");
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  // Extended codes let CreateAccount and InsertCharacterWithin tell SQLITE_CONSTRAINT_UNIQUE apart
  // from other constraint failures.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);

  // SQLite keeps foreign keys per connection and off by default, so they are switched on before
  // the schema is touched.
  if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
      !MigrateSchema(db, error)) {
    return nullptr;
  }
  // WAL with NORMAL syncing: a killed server loses nothing committed and never leaves a
  // broken file; only a power cut may lose the last commits. Set after the version check, so
  // a database this server refuses is left as it was.
  char* message = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                   &message) != SQLITE_OK) {
    // The message SQLite allocated is copied before sqlite3_free releases it.
    std::string reason = message ? message : "cannot set up the database";
    sqlite3_free(message);
    return fail(reason);
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

bool TAccountStore::Prepare(std::string* error) {
  // Each entry pairs a statement member with its SQL, and PrepareAll prepares into those members.
  // The parameter numbers matter: RemoveCharacter takes the account as ?1 and the character as ?2,
  // so a delete only reaches a character of that account. The LEFT JOIN in SelectChests gives an
  // empty chest one row whose item columns are NULL.
  const StatementSql statements[] = {
      {&InsertAccount,
       "INSERT INTO accounts (name, password_hash, full_name, location, email) "
       "VALUES (?1, ?2, ?3, ?4, ?5)"},
      {&SelectAccount, "SELECT id, name, password_hash FROM accounts WHERE name = ?1"},
      {&UpdatePassword, "UPDATE accounts SET password_hash = ?2 WHERE id = ?1"},
      {&SelectCharacters,
       "SELECT " CHARACTER_COLUMNS " FROM characters WHERE account_id = ?1 ORDER BY id"},
      {&SelectCharacter, "SELECT " CHARACTER_COLUMNS " FROM characters WHERE id = ?1"},
      {&CountCharacters, "SELECT count(*) FROM characters WHERE account_id = ?1"},
      {&InsertCharacter,
       "INSERT INTO characters (account_id, name, level, gender, skin, hair_style, hair_colour, "
       "map, x, y, direction, hp, hp_max, tp, tp_max, experience, stat_points, base_stat_1, "
       "base_stat_2, base_stat_3, base_stat_4, base_stat_5, base_stat_6) VALUES (?1, ?2, ?3, ?4, "
       "?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)"},
      {&UpdateCharacter,
       "UPDATE characters SET level = ?2, gender = ?3, skin = ?4, hair_style = ?5, "
       "hair_colour = ?6, map = ?7, x = ?8, y = ?9, direction = ?10, hp = ?11, hp_max = ?12, "
       "tp = ?13, tp_max = ?14, experience = ?15, stat_points = ?16, base_stat_1 = ?17, "
       "base_stat_2 = ?18, base_stat_3 = ?19, base_stat_4 = ?20, base_stat_5 = ?21, "
       "base_stat_6 = ?22 WHERE id = ?1"},
      {&RemoveCharacter, "DELETE FROM characters WHERE id = ?2 AND account_id = ?1"},
      {&SelectSpells, "SELECT slot, spell FROM character_spells WHERE character_id = ?1"},
      {&SelectItems,
       "SELECT item_type, amount, place FROM character_items WHERE character_id = ?1 "
       "ORDER BY place, item_type"},
      {&SelectEquipment, "SELECT slot, item_type FROM character_equipment WHERE character_id = ?1"},
      {&SelectHotkeys, "SELECT slot, item_type FROM character_hotkeys WHERE character_id = ?1"},
      {&ClearSpells, "DELETE FROM character_spells WHERE character_id = ?1"},
      {&ClearItems, "DELETE FROM character_items WHERE character_id = ?1"},
      {&ClearEquipment, "DELETE FROM character_equipment WHERE character_id = ?1"},
      {&ClearHotkeys, "DELETE FROM character_hotkeys WHERE character_id = ?1"},
      {&InsertSpell,
       "INSERT INTO character_spells (character_id, slot, spell) VALUES (?1, ?2, ?3)"},
      {&InsertItem,
       "INSERT INTO character_items (character_id, item_type, amount, place) "
       "VALUES (?1, ?2, ?3, ?4)"},
      {&InsertEquipment,
       "INSERT INTO character_equipment (character_id, slot, item_type) VALUES (?1, ?2, ?3)"},
      {&InsertHotkey,
       "INSERT INTO character_hotkeys (character_id, slot, item_type) VALUES (?1, ?2, ?3)"},
      {&SelectLocker,
       "SELECT item_type, amount FROM character_locker WHERE character_id = ?1 ORDER BY position"},
      {&ClearLocker, "DELETE FROM character_locker WHERE character_id = ?1"},
      {&InsertLocker,
       "INSERT INTO character_locker (character_id, position, item_type, amount) "
       "VALUES (?1, ?2, ?3, ?4)"},
      {&SelectChests,
       "SELECT chests.id, chest_items.item_type, chest_items.amount FROM chests LEFT JOIN "
       "chest_items ON chest_items.chest_id = chests.id ORDER BY chests.id, chest_items.position"},
      {&InsertChest, "INSERT OR IGNORE INTO chests (id) VALUES (?1)"},
      {&ClearChest, "DELETE FROM chest_items WHERE chest_id = ?1"},
      {&InsertChestItem,
       "INSERT INTO chest_items (chest_id, position, item_type, amount) VALUES (?1, ?2, ?3, ?4)"},
      {&SelectLists,
       "SELECT list, name FROM character_lists WHERE character_id = ?1 ORDER BY list, position"},
      {&ClearLists, "DELETE FROM character_lists WHERE character_id = ?1"},
      {&InsertListName,
       "INSERT INTO character_lists (character_id, list, position, name) VALUES (?1, ?2, ?3, ?4)"},
      {&FindCharacterName, "SELECT 1 FROM characters WHERE name = ?1"},
      {&SelectQuests,
       "SELECT quest, state, progress FROM character_quests WHERE character_id = ?1 "
       "ORDER BY position"},
      {&ClearQuests, "DELETE FROM character_quests WHERE character_id = ?1"},
      {&InsertQuest,
       "INSERT INTO character_quests (character_id, position, quest, state, progress) "
       "VALUES (?1, ?2, ?3, ?4, ?5)"},
      {&SelectPets,
       "SELECT npc_type, name, level, percent FROM character_pets WHERE character_id = ?1 "
       "ORDER BY position"},
      {&ClearPets, "DELETE FROM character_pets WHERE character_id = ?1"},
      {&InsertPet,
       "INSERT INTO character_pets (character_id, position, npc_type, name, level, percent) "
       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"},
  };
  // Mail, guild, market and service statements are prepared by their own functions, and the
  // destructor finalizes them the same way.
  if (!PrepareAll(Db, statements, error)) return false;
  return PrepareMail(error) && PrepareGuildStatements(error) && PrepareMarketStatements(error) &&
         PrepareServiceStatements(error);
}

TAccountStore::~TAccountStore() {
  // This list has to name each statement in Prepare's table. One that is left out is never
  // finalized, and sqlite3_close then returns busy instead of closing the database.
  for (sqlite3_stmt* s :
       {InsertAccount,   SelectAccount,     UpdatePassword,  SelectCharacters, SelectCharacter,
        CountCharacters, InsertCharacter,   UpdateCharacter, RemoveCharacter,  SelectSpells,
        SelectItems,     SelectEquipment,   SelectHotkeys,   ClearSpells,      ClearItems,
        ClearEquipment,  ClearHotkeys,      InsertSpell,     InsertItem,       InsertEquipment,
        InsertHotkey,    SelectLocker,      ClearLocker,     InsertLocker,     SelectChests,
        InsertChest,     ClearChest,        InsertChestItem, SelectLists,      ClearLists,
        InsertListName,  FindCharacterName, SelectQuests,    ClearQuests,      InsertQuest,
        SelectPets,      ClearPets,         InsertPet}) {
    sqlite3_finalize(s);
  }
  FinalizeMail();
  FinalizeGuildStatements();
  FinalizeMarketStatements();
  FinalizeServiceStatements();
  sqlite3_close(Db);
}

void TAccountStore::LogError(const char* what) {
  ::LogError("database", std::string(what) + ": " + sqlite3_errmsg(Db));
}

bool TAccountStore::Begin() {
  // IMMEDIATE takes the write lock at once, so two servers on one file queue at BEGIN (waiting up
  // to the busy timeout) rather than failing partway through a transaction.
  if (sqlite3_exec(Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  LogError("starting a transaction");
  return false;
}

// Returns true only for a commit that succeeded. A requested rollback returns false, so callers
// can pass End's result on as their own. When COMMIT fails, the explicit ROLLBACK closes any
// transaction that is still open.
bool TAccountStore::End(bool commit) {
  const char* end = commit ? "COMMIT" : "ROLLBACK";
  if (sqlite3_exec(Db, end, nullptr, nullptr, nullptr) == SQLITE_OK) return commit;
  LogError(end);
  sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

StoreResult TAccountStore::CreateAccount(const NewAccount& account, int64_t* id) {
  std::lock_guard lock(Lock);
  StatementUse use(InsertAccount);
  BindText(InsertAccount, 1, account.Name);
  BindText(InsertAccount, 2, account.PasswordHash);
  BindText(InsertAccount, 3, account.FullName);
  BindText(InsertAccount, 4, account.Location);
  BindText(InsertAccount, 5, account.Email);
  const int rc = sqlite3_step(InsertAccount);
  // A name already taken gives kDuplicate without logging; this relies on the extended result
  // codes switched on in Open.
  if (rc == SQLITE_CONSTRAINT_UNIQUE) return StoreResult::kDuplicate;
  if (rc != SQLITE_DONE) {
    LogError("creating an account");
    return StoreResult::kFailed;
  }
  if (id) *id = sqlite3_last_insert_rowid(Db);
  return StoreResult::kOk;
}

std::optional<AccountRecord> TAccountStore::FindAccount(std::string_view name) {
  std::lock_guard lock(Lock);
  StatementUse use(SelectAccount);
  BindText(SelectAccount, 1, name);
  const int rc = sqlite3_step(SelectAccount);
  // An unknown name gives nullopt quietly; a real error is logged and also gives nullopt.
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
  std::lock_guard lock(Lock);
  StatementUse use(UpdatePassword);
  sqlite3_bind_int64(UpdatePassword, 1, account);
  BindText(UpdatePassword, 2, hash);
  if (sqlite3_step(UpdatePassword) != SQLITE_DONE) {
    LogError("changing a password");
    return false;
  }
  // False when no account has that id, as well as on an error.
  return sqlite3_changes(Db) == 1;
}

std::vector<CharacterRecord> TAccountStore::Characters(int64_t account) {
  std::lock_guard lock(Lock);
  std::vector<CharacterRecord> list;
  {
    StatementUse use(SelectCharacters);
    sqlite3_bind_int64(SelectCharacters, 1, account);
    int rc;
    while ((rc = sqlite3_step(SelectCharacters)) == SQLITE_ROW) {
      list.push_back(ReadCharacterRow(SelectCharacters));
    }
    if (rc != SQLITE_DONE) LogError("listing characters");
  }
  // Children are read once the SelectCharacters scope has ended. Listing reads only the equipment
  // tables, not spells, items and the rest.
  for (CharacterRecord& c : list) ReadChildren(c, true);
  return list;
}

std::optional<CharacterRecord> TAccountStore::LoadCharacter(int64_t character) {
  std::lock_guard lock(Lock);
  std::optional<CharacterRecord> record;
  {
    StatementUse use(SelectCharacter);
    sqlite3_bind_int64(SelectCharacter, 1, character);
    const int rc = sqlite3_step(SelectCharacter);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) LogError("loading a character");
      return std::nullopt;
    }
    record = ReadCharacterRow(SelectCharacter);
  }
  // If any child table fails to read, the whole load fails, so a half-read character is never
  // returned.
  if (!ReadChildren(*record, false)) return std::nullopt;
  return record;
}

bool TAccountStore::ReadChildren(CharacterRecord& c, bool equipment_only) {
  // Each query gives (slot or type, value[, place]) rows; rows out of range are skipped.
  auto each = [&](sqlite3_stmt* s, auto&& take) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, c.Id);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) take(s);
    if (rc == SQLITE_DONE) return true;
    LogError("reading a character");
    return false;
  };
  bool ok = each(SelectEquipment, [&](sqlite3_stmt* s) {
    const int64_t slot = ColumnIn(s, 0, 0, kEquipmentSlots - 1, -1);
    if (slot >= 0) c.Equipment[slot] = ColumnAs<uint16_t>(s, 1, 0, 1023, kEmptySlotItem);
  });
  // SyncLook runs right after equipment and before the early return, so listed characters get it
  // as well.
  c.SyncLook();
  if (equipment_only) return ok;
  // Each later query runs only while ok holds, so the first failing table stops the rest.
  ok = ok && each(SelectSpells, [&](sqlite3_stmt* s) {
         const int64_t slot = ColumnIn(s, 0, 0, kSpellSlots - 1, -1);
         if (slot >= 0) c.Spells[slot] = ColumnAs<int16_t>(s, 1, 0, 31, kNoSpell);
       });
  ok = ok && each(SelectHotkeys, [&](sqlite3_stmt* s) {
         const int64_t slot = ColumnIn(s, 0, 0, kHotkeySlots - 1, -1);
         if (slot >= 0) c.Hotkeys[slot] = ColumnAs<int16_t>(s, 1, 0, 1023, kNoHotkey);
       });
  ok = ok && each(SelectItems, [&](sqlite3_stmt* s) {
         InventoryEntry item;
         item.Type = ColumnAs<uint16_t>(s, 0, 0, 1023, 0);
         item.Amount = ColumnAs<uint32_t>(s, 1, 0, (1 << 24) - 1, 0);
         item.Place = ColumnAs<uint8_t>(s, 2, 0, 56, 0);
         // A stack whose amount reads as 0 is dropped rather than kept as an empty entry.
         if (item.Amount > 0) c.Items.push_back(item);
       });
  ok = ok && each(SelectLocker, [&](sqlite3_stmt* s) {
         StoredItem item;
         item.Type = ColumnAs<uint16_t>(s, 0, 0, 1023, 0);
         item.Amount = ColumnAs<uint32_t>(s, 1, 0, (1 << 24) - 1, 0);
         if (item.Amount > 0) c.Locker.push_back(item);
       });
  ok = ok && each(SelectLists, [&](sqlite3_stmt* s) {
         const int64_t list = ColumnIn(s, 0, 0, kNameLists - 1, -1);
         std::string name = ColumnText(s, 1);
         // Names that are empty or cannot be encoded are skipped, and each list stops growing at
         // kMaxListNames, with later rows ignored.
         if (list < 0 || name.empty() || !IsNameEncodable(name)) return;
         std::vector<std::string>& names = c.Lists[static_cast<size_t>(list)];
         if (names.size() < kMaxListNames) names.push_back(std::move(name));
       });
  ok = ok && each(SelectQuests, [&](sqlite3_stmt* s) {
         const int64_t quest = ColumnIn(s, 0, 1, 0xFFFF, -1);
         const int64_t state = ColumnIn(s, 1, kQuestInProgress, kQuestFinished, -1);
         const int64_t progress = ColumnIn(s, 2, 0, kMaxQuestProgress, -1);
         // Rows out of range, and a second row of one quest, are skipped.
         if (quest < 0 || state < 0 || progress < 0 || c.Quests.size() >= kMaxCharacterQuests ||
             std::any_of(c.Quests.begin(), c.Quests.end(),
                         [&](const QuestState& q) { return q.Quest == quest; })) {
           return;
         }
         c.Quests.push_back({static_cast<uint16_t>(quest), static_cast<uint8_t>(state),
                             static_cast<uint32_t>(progress)});
       });
  ok = ok && each(SelectPets, [&](sqlite3_stmt* s) {
         PetRecord pet;
         pet.Kind = ColumnAs<uint8_t>(s, 0, 0, 255, 0);
         pet.Name = ColumnText(s, 1);
         pet.Level = ColumnAs<uint8_t>(s, 2, 0, 255, 1);
         pet.Percent = ColumnAs<uint8_t>(s, 3, 0, 127, 0);
         // Pets without a name are skipped, and no more than kMaxPets are kept.
         if (!pet.Name.empty() && c.Pets.size() < kMaxPets) c.Pets.push_back(std::move(pet));
       });
  return ok && ReadServices(c);
}

StoreResult TAccountStore::CreateCharacter(int64_t account, const CharacterRecord& character,
                                           size_t max_per_account, int64_t* id) {
  std::lock_guard lock(Lock);
  // The count and the insert in one transaction, so the limit holds even with a second
  // server on the same file.
  if (!Begin()) return StoreResult::kFailed;
  const StoreResult result = InsertCharacterWithin(account, character, max_per_account, id);
  // Only kOk commits. A failed commit turns kOk into kFailed, while kLimit, kDuplicate and kFailed
  // come back unchanged after their rollback.
  if (!End(result == StoreResult::kOk) && result == StoreResult::kOk) return StoreResult::kFailed;
  return result;
}

StoreResult TAccountStore::InsertCharacterWithin(int64_t account, const CharacterRecord& character,
                                                 size_t max_per_account, int64_t* id) {
  {
    // Runs inside CreateCharacter's transaction; every early return leaves the rollback to the
    // caller.
    StatementUse use(CountCharacters);
    sqlite3_bind_int64(CountCharacters, 1, account);
    if (sqlite3_step(CountCharacters) != SQLITE_ROW) {
      LogError("counting characters");
      return StoreResult::kFailed;
    }
    // A count at or above the limit refuses the insert: with a limit of 3 and 3 characters already
    // stored, the result is kLimit.
    if (static_cast<uint64_t>(sqlite3_column_int64(CountCharacters, 0)) >= max_per_account) {
      return StoreResult::kLimit;
    }
  }
  // A copy, so the new row id can go into the record that WriteChildren uses as character_id.
  CharacterRecord stored = character;
  {
    StatementUse use(InsertCharacter);
    sqlite3_bind_int64(InsertCharacter, 1, account);
    BindText(InsertCharacter, 2, character.Name);
    BindCharacterState(InsertCharacter, 3, character);
    const int rc = sqlite3_step(InsertCharacter);
    // A character name already in use comes back as kDuplicate.
    if (rc == SQLITE_CONSTRAINT_UNIQUE) return StoreResult::kDuplicate;
    if (rc != SQLITE_DONE) {
      LogError("creating a character");
      return StoreResult::kFailed;
    }
    stored.Id = sqlite3_last_insert_rowid(Db);
  }
  if (!WriteChildren(stored)) return StoreResult::kFailed;
  if (id) *id = stored.Id;
  return StoreResult::kOk;
}

bool TAccountStore::DeleteCharacter(int64_t account, int64_t character) {
  std::lock_guard lock(Lock);
  StatementUse use(RemoveCharacter);
  sqlite3_bind_int64(RemoveCharacter, 1, account);
  sqlite3_bind_int64(RemoveCharacter, 2, character);
  if (sqlite3_step(RemoveCharacter) != SQLITE_DONE) {
    LogError("deleting a character");
    return false;
  }
  // No changed row means the character does not exist or belongs to another account; either way
  // the result is false, just as for an error.
  return sqlite3_changes(Db) == 1;
}

bool TAccountStore::SaveCharacter(const CharacterRecord& character) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  // End(false) rolls back, so a failed write leaves the row and all its children as they were.
  return End(WriteState(character) && WriteChildren(character));
}

bool TAccountStore::SaveCharacters(const CharacterRecord& first, const CharacterRecord& second) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  // Both characters in one transaction: either both are saved or neither is.
  return End(WriteState(first) && WriteChildren(first) && WriteState(second) &&
             WriteChildren(second));
}

bool TAccountStore::CharacterExists(std::string_view name) {
  std::lock_guard lock(Lock);
  StatementUse use(FindCharacterName);
  BindText(FindCharacterName, 1, name);
  const int rc = sqlite3_step(FindCharacterName);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("looking up a character");
  // A lookup error is logged and reads as the name being free.
  return rc == SQLITE_ROW;
}

bool TAccountStore::WriteState(const CharacterRecord& character) {
  StatementUse use(UpdateCharacter);
  sqlite3_bind_int64(UpdateCharacter, 1, character.Id);
  BindCharacterState(UpdateCharacter, 2, character);
  if (sqlite3_step(UpdateCharacter) != SQLITE_DONE) {
    LogError("saving a character");
    return false;
  }
  // A character deleted meanwhile is not brought back.
  return sqlite3_changes(Db) == 1;
}

// Replaces rather than updates: each child table is emptied for the character, then one row goes
// in for each filled slot or entry, with its index as slot or position, so removed entries
// disappear. It relies on the caller's transaction; on its own, a failure midway would leave some
// tables cleared.
bool TAccountStore::WriteChildren(const CharacterRecord& c) {
  auto run = [&](sqlite3_stmt* s, std::initializer_list<int64_t> values) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, c.Id);
    int index = 2;
    for (int64_t value : values) sqlite3_bind_int64(s, index++, value);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    LogError("saving a character");
    return false;
  };
  bool ok = run(ClearSpells, {}) && run(ClearItems, {}) && run(ClearEquipment, {}) &&
            run(ClearHotkeys, {}) && run(ClearLocker, {}) && run(ClearLists, {}) &&
            run(ClearPets, {});
  for (size_t i = 0; ok && i < kSpellSlots; ++i) {
    // Slots holding kNoSpell, kEmptySlotItem or kNoHotkey get no row.
    if (c.Spells[i] != kNoSpell) ok = run(InsertSpell, {int64_t(i), c.Spells[i]});
  }
  for (size_t i = 0; ok && i < kEquipmentSlots; ++i) {
    if (c.Equipment[i] != kEmptySlotItem) ok = run(InsertEquipment, {int64_t(i), c.Equipment[i]});
  }
  for (size_t i = 0; ok && i < kHotkeySlots; ++i) {
    if (c.Hotkeys[i] != kNoHotkey) ok = run(InsertHotkey, {int64_t(i), c.Hotkeys[i]});
  }
  for (const InventoryEntry& item : c.Items) {
    if (!ok) break;
    ok = run(InsertItem, {item.Type, item.Amount, item.Place});
  }
  // The position stored is the vector index, and SelectLocker orders by it, so the locker reads
  // back in this order.
  for (size_t i = 0; ok && i < c.Locker.size(); ++i) {
    ok = run(InsertLocker, {int64_t(i), c.Locker[i].Type, c.Locker[i].Amount});
  }
  for (size_t list = 0; ok && list < kNameLists; ++list) {
    for (size_t i = 0; ok && i < c.Lists[list].size(); ++i) {
      // Lists and pets bind a text column, which the integer-only run helper cannot do, so they
      // step their statements directly.
      StatementUse use(InsertListName);
      sqlite3_bind_int64(InsertListName, 1, c.Id);
      sqlite3_bind_int64(InsertListName, 2, int64_t(list));
      sqlite3_bind_int64(InsertListName, 3, int64_t(i));
      BindText(InsertListName, 4, c.Lists[list][i]);
      ok = sqlite3_step(InsertListName) == SQLITE_DONE;
      if (!ok) LogError("saving a character");
    }
  }
  // Quests are cleared here, after the other inserts, but still before their own rows go in.
  ok = ok && run(ClearQuests, {});
  for (size_t i = 0; ok && i < c.Quests.size(); ++i) {
    ok = run(InsertQuest, {int64_t(i), c.Quests[i].Quest, c.Quests[i].State, c.Quests[i].Progress});
  }
  for (size_t i = 0; ok && i < c.Pets.size(); ++i) {
    const PetRecord& pet = c.Pets[i];
    StatementUse use(InsertPet);
    sqlite3_bind_int64(InsertPet, 1, c.Id);
    sqlite3_bind_int64(InsertPet, 2, int64_t(i));
    sqlite3_bind_int64(InsertPet, 3, pet.Kind);
    BindText(InsertPet, 4, pet.Name);
    sqlite3_bind_int64(InsertPet, 5, pet.Level);
    sqlite3_bind_int64(InsertPet, 6, pet.Percent);
    ok = sqlite3_step(InsertPet) == SQLITE_DONE;
    if (!ok) LogError("saving a character");
  }
  return ok && WriteServices(c);
}

// InsertChest makes sure the chest row exists (OR IGNORE leaves an existing one alone), then the
// items are replaced in vector order. It takes no lock and opens no transaction; callers hold
// both.
bool TAccountStore::WriteChest(uint16_t chest, const std::vector<StoredItem>& stacks) {
  auto run = [&](sqlite3_stmt* s, std::initializer_list<int64_t> values) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, chest);
    int index = 2;
    for (int64_t value : values) sqlite3_bind_int64(s, index++, value);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    LogError("saving a chest");
    return false;
  };
  bool ok = run(InsertChest, {}) && run(ClearChest, {});
  for (size_t i = 0; ok && i < stacks.size(); ++i) {
    ok = run(InsertChestItem, {int64_t(i), stacks[i].Type, stacks[i].Amount});
  }
  return ok;
}

std::map<uint16_t, std::vector<StoredItem>> TAccountStore::LoadChests() {
  std::lock_guard lock(Lock);
  std::map<uint16_t, std::vector<StoredItem>> chests;
  StatementUse use(SelectChests);
  int rc;
  while ((rc = sqlite3_step(SelectChests)) == SQLITE_ROW) {
    // Ids outside 1 to 65535 read as 0, and those rows are skipped.
    const int64_t id = ColumnIn(SelectChests, 0, 1, 65535, 0);
    if (id == 0) continue;
    // The chest gets its map entry before the NULL check, so an empty chest still appears, with no
    // stacks.
    std::vector<StoredItem>& stacks = chests[static_cast<uint16_t>(id)];
    // An empty chest has one row without items.
    if (sqlite3_column_type(SelectChests, 1) == SQLITE_NULL) continue;
    StoredItem item;
    item.Type = ColumnAs<uint16_t>(SelectChests, 1, 0, 1023, 0);
    item.Amount = ColumnAs<uint32_t>(SelectChests, 2, 0, (1 << 24) - 1, 0);
    if (item.Amount > 0) stacks.push_back(item);
  }
  if (rc != SQLITE_DONE) LogError("loading the chests");
  return chests;
}

// Fills a chest only the first time. If InsertChest adds no row, the chest already exists, the
// transaction is rolled back and the result is false, so the seed never overwrites stored
// contents.
bool TAccountStore::SeedChest(uint16_t chest, const std::vector<StoredItem>& stacks) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  bool fresh = false;
  {
    StatementUse use(InsertChest);
    sqlite3_bind_int64(InsertChest, 1, chest);
    if (sqlite3_step(InsertChest) != SQLITE_DONE) {
      LogError("filling a chest");
      // End(false) rolls back and returns false.
      return End(false);
    }
    fresh = sqlite3_changes(Db) == 1;
  }
  if (!fresh) return End(false);
  return End(WriteChest(chest, stacks));
}

bool TAccountStore::SaveCharacterAndChest(const CharacterRecord& character, uint16_t chest,
                                          const std::vector<StoredItem>& stacks) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  // The character and the chest are written in one transaction, so they are saved together or not
  // at all.
  return End(WriteState(character) && WriteChildren(character) && WriteChest(chest, stacks));
}
