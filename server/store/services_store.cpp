// The character's own services in the store: they are read and written with the character,
// in its transaction, so gold paid for an approval and the approval never part.
#include "library/log.h"
#include "server/store/account_store.h"
#include "server/store/sql_helpers.h"

// Pairs each services statement with its SQL and prepares them all through PrepareAll, which stops
// at the first failure and returns the database's message. FinalizeServiceStatements lists the
// same thirteen statements, so a statement added here must be added there too.
bool TAccountStore::PrepareServiceStatements(std::string* error) {
  const StatementSql statements[] = {
      {&SelectServices,
       "SELECT p.played_s, p.day, p.exp_today, p.played_today_s, p.best_kill, p.last_kill, "
       "p.reputation, m.spouse_id, s.name, a.partner, r.character_id IS NOT NULL "
       "FROM characters c LEFT JOIN character_progress p ON p.character_id = c.id "
       "LEFT JOIN marriages m ON m.character_id = c.id LEFT JOIN characters s ON s.id = "
       "m.spouse_id LEFT JOIN marriage_approvals a ON a.character_id = c.id "
       "LEFT JOIN rename_requests r ON r.character_id = c.id WHERE c.id = ?1"},
      {&SelectRatings, "SELECT target_id, day FROM reputation_ratings WHERE character_id = ?1"},
      {&UpsertProgress,
       "INSERT INTO character_progress (character_id, played_s, day, exp_today, played_today_s, "
       "best_kill, last_kill, reputation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
       "ON CONFLICT (character_id) DO UPDATE SET played_s = excluded.played_s, day = "
       "excluded.day, exp_today = excluded.exp_today, played_today_s = excluded.played_today_s, "
       "best_kill = excluded.best_kill, last_kill = excluded.last_kill, reputation = "
       "excluded.reputation"},
      {&ClearMarriage, "DELETE FROM marriages WHERE character_id = ?1"},
      // Nobody stays married to a character that is not.
      {&ClearMarriedTo, "DELETE FROM marriages WHERE spouse_id = ?1"},
      // A spouse deleted meanwhile leaves no marriage.
      {&InsertMarriage,
       "INSERT INTO marriages (character_id, spouse_id) SELECT ?1, ?2 "
       "WHERE EXISTS (SELECT 1 FROM characters WHERE id = ?2)"},
      {&ClearApproval, "DELETE FROM marriage_approvals WHERE character_id = ?1"},
      {&InsertApproval, "INSERT INTO marriage_approvals (character_id, partner) VALUES (?1, ?2)"},
      {&ClearRatings, "DELETE FROM reputation_ratings WHERE character_id = ?1"},
      {&InsertRating,
       "INSERT OR REPLACE INTO reputation_ratings (character_id, target_id, day) "
       "VALUES (?1, ?2, ?3)"},
      {&UpdateName, "UPDATE characters SET name = ?2 WHERE id = ?1"},
      {&ClearRenameRequest, "DELETE FROM rename_requests WHERE character_id = ?1"},
      {&InsertRenameRequest,
       "INSERT OR IGNORE INTO rename_requests (character_id) SELECT id FROM characters "
       "WHERE name = ?1"},
  };
  return PrepareAll(Db, statements, error);
}

// The list must match the one prepared in PrepareServiceStatements, or a statement is left
// unfinalized.
void TAccountStore::FinalizeServiceStatements() {
  for (sqlite3_stmt* s :
       {SelectServices, SelectRatings, UpsertProgress, ClearMarriage, ClearMarriedTo,
        InsertMarriage, ClearApproval, InsertApproval, ClearRatings, InsertRating, UpdateName,
        ClearRenameRequest, InsertRenameRequest}) {
    sqlite3_finalize(s);
  }
}

bool TAccountStore::ReadServices(CharacterRecord& c) {
  CharacterServices& v = c.Services;
  {
    // The enclosing braces end this use, so SelectServices is reset before SelectRatings runs.
    StatementUse use(SelectServices);
    sqlite3_bind_int64(SelectServices, 1, c.Id);
    const int rc = sqlite3_step(SelectServices);
    if (rc != SQLITE_ROW) {
      LogError("reading a character's services");
      return false;
    }
    sqlite3_stmt* s = SelectServices;
    // A NULL from a missing join reads as 0, which is within range, so a character without a
    // progress row gets all zeros. A negative played_s reads as 0 as well.
    v.PlayedS = ColumnAs<uint64_t>(s, 0, 0, INT64_MAX, 0);
    v.Day = ColumnIn(s, 1, 0, INT32_MAX, 0);
    v.ExpToday = ColumnAs<uint32_t>(s, 2, 0, UINT32_MAX, 0);
    v.PlayedTodayS = ColumnAs<uint32_t>(s, 3, 0, UINT32_MAX, 0);
    v.BestKill = ColumnAs<uint32_t>(s, 4, 0, UINT32_MAX, 0);
    v.LastKill = ColumnAs<uint32_t>(s, 5, 0, UINT32_MAX, 0);
    v.Reputation = ColumnAs<int32_t>(s, 6, INT32_MIN, INT32_MAX, 0);
    // The minimum of 1 turns both NULL and a stored 0 or a negative id into 0, meaning not
    // married; the spouse's current name is read only when married.
    v.SpouseId = ColumnIn(s, 7, 1, INT64_MAX, 0);
    v.Spouse = v.SpouseId != 0 ? ColumnText(s, 8) : std::string();
    // A missing approval row gives NULL, which ColumnText returns as an empty string.
    v.Approval = ColumnText(s, 9);
    v.RenameAsked = sqlite3_column_int(s, 10) != 0;
  }
  StatementUse use(SelectRatings);
  sqlite3_bind_int64(SelectRatings, 1, c.Id);
  int rc;
  // Each row is a (target, day) pair. SQLITE_DONE means every row was read; any other result ends
  // the loop as an error.
  while ((rc = sqlite3_step(SelectRatings)) == SQLITE_ROW) {
    v.Ratings.emplace_back(sqlite3_column_int64(SelectRatings, 0),
                           sqlite3_column_int64(SelectRatings, 1));
  }
  if (rc == SQLITE_DONE) return true;
  LogError("reading a character's ratings");
  return false;
}

// Each step runs only if every earlier one succeeded, and the function returns false at the first
// failure. The run lambda always binds the character id as ?1, the numbers as ?2 onward, and the
// text after them. For example, InsertApproval with no numbers puts the partner at ?2, and
// UpsertProgress fills ?2 through ?8.
bool TAccountStore::WriteServices(const CharacterRecord& c) {
  const CharacterServices& v = c.Services;
  auto run = [&](sqlite3_stmt* s, std::initializer_list<int64_t> values,
                 const std::string* text = nullptr) {
    StatementUse use(s);
    sqlite3_bind_int64(s, 1, c.Id);
    int index = 2;
    for (int64_t value : values) sqlite3_bind_int64(s, index++, value);
    if (text != nullptr) BindText(s, index, *text);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    LogError("saving a character's services");
    return false;
  };
  bool ok = run(UpsertProgress, {static_cast<int64_t>(v.PlayedS), v.Day, v.ExpToday, v.PlayedTodayS,
                                 v.BestKill, v.LastKill, v.Reputation}) &&
            run(ClearMarriage, {});
  // When married, the character's own row is written again, but only if the spouse still exists.
  // When not married, the rows of anyone naming this character as spouse are deleted, so a divorce
  // ends both sides.
  if (ok) ok = v.SpouseId != 0 ? run(InsertMarriage, {v.SpouseId}) : run(ClearMarriedTo, {});
  ok = ok && run(ClearApproval, {});
  // An empty approval means none; the row was already cleared above.
  if (ok && !v.Approval.empty()) ok = run(InsertApproval, {}, &v.Approval);
  // Ratings are replaced in full. Because InsertRating uses INSERT OR REPLACE, a target listed
  // twice keeps the later day.
  ok = ok && run(ClearRatings, {});
  for (const auto& [target, day] : v.Ratings) {
    if (!ok) break;
    ok = run(InsertRating, {target, day});
  }
  return ok;
}

// Runs in a transaction under Lock. It returns kDuplicate when the name is already taken, and kOk
// only when both the update and the request removal succeed and End(ok) reports success.
StoreResult TAccountStore::RenameCharacter(int64_t character, const std::string& name) {
  std::lock_guard lock(Lock);
  if (!Begin()) return StoreResult::kFailed;
  int rc;
  {
    StatementUse use(UpdateName);
    sqlite3_bind_int64(UpdateName, 1, character);
    BindText(UpdateName, 2, name);
    rc = sqlite3_step(UpdateName);
  }
  // Masking with 0xFF reduces an extended result code to its primary one, so a UNIQUE violation is
  // caught either way. Because the name column is NOCASE, a name differing only in case also
  // counts as a duplicate.
  if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
    End(false);
    return StoreResult::kDuplicate;
  }
  // An unknown character id updates no rows and counts as a failure.
  bool ok = rc == SQLITE_DONE && sqlite3_changes(Db) == 1;
  // The pending rename request is cleared in the same transaction as the new name, so the two are
  // written together.
  if (ok) {
    StatementUse use(ClearRenameRequest);
    sqlite3_bind_int64(ClearRenameRequest, 1, character);
    ok = sqlite3_step(ClearRenameRequest) == SQLITE_DONE;
  }
  if (!ok) LogError("renaming a character");
  return End(ok) ? StoreResult::kOk : StoreResult::kFailed;
}

// Works by name and outside a transaction. INSERT OR IGNORE leaves an existing request untouched,
// and the result is whether FindCharacterName finds a row for the name.
bool TAccountStore::AskRename(std::string_view name) {
  std::lock_guard lock(Lock);
  StatementUse use(InsertRenameRequest);
  BindText(InsertRenameRequest, 1, name);
  if (sqlite3_step(InsertRenameRequest) != SQLITE_DONE) {
    LogError("asking for a rename");
    return false;
  }
  // No such character: nothing inserted. An earlier request still stands.
  StatementUse find(FindCharacterName);
  BindText(FindCharacterName, 1, name);
  return sqlite3_step(FindCharacterName) == SQLITE_ROW;
}
