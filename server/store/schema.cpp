#include "server/store/schema.h"

#include "library/log.h"

namespace {

// Version 1: accounts, and characters with their look.
constexpr const char* kVersion1 = R"sql(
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
)sql";

// Version 2: what a character carries into the world. The five worn items become the look
// slots (13, 6, 7, 8, 9) of the full paperdoll; map -1 means "not placed yet".
constexpr const char* kVersion2 = R"sql(
ALTER TABLE characters ADD COLUMN map INTEGER NOT NULL DEFAULT -1;
ALTER TABLE characters ADD COLUMN x INTEGER NOT NULL DEFAULT 0;
ALTER TABLE characters ADD COLUMN y INTEGER NOT NULL DEFAULT 0;
ALTER TABLE characters ADD COLUMN direction INTEGER NOT NULL DEFAULT 0;
ALTER TABLE characters ADD COLUMN hp INTEGER NOT NULL DEFAULT 100;
ALTER TABLE characters ADD COLUMN hp_max INTEGER NOT NULL DEFAULT 100;
ALTER TABLE characters ADD COLUMN tp INTEGER NOT NULL DEFAULT 50;
ALTER TABLE characters ADD COLUMN tp_max INTEGER NOT NULL DEFAULT 50;
ALTER TABLE characters ADD COLUMN experience INTEGER NOT NULL DEFAULT 0;
ALTER TABLE characters ADD COLUMN stat_points INTEGER NOT NULL DEFAULT 0;
ALTER TABLE characters ADD COLUMN base_stat_1 INTEGER NOT NULL DEFAULT 5;
ALTER TABLE characters ADD COLUMN base_stat_2 INTEGER NOT NULL DEFAULT 5;
ALTER TABLE characters ADD COLUMN base_stat_3 INTEGER NOT NULL DEFAULT 5;
ALTER TABLE characters ADD COLUMN base_stat_4 INTEGER NOT NULL DEFAULT 5;
ALTER TABLE characters ADD COLUMN base_stat_5 INTEGER NOT NULL DEFAULT 5;
ALTER TABLE characters ADD COLUMN base_stat_6 INTEGER NOT NULL DEFAULT 5;
CREATE TABLE character_spells (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  spell INTEGER NOT NULL,
  PRIMARY KEY (character_id, slot)
) WITHOUT ROWID;
CREATE TABLE character_items (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  item_type INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  place INTEGER NOT NULL,
  PRIMARY KEY (character_id, item_type)
) WITHOUT ROWID;
CREATE TABLE character_equipment (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  item_type INTEGER NOT NULL,
  PRIMARY KEY (character_id, slot)
) WITHOUT ROWID;
CREATE TABLE character_hotkeys (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  item_type INTEGER NOT NULL,
  PRIMARY KEY (character_id, slot)
) WITHOUT ROWID;
INSERT INTO character_equipment (character_id, slot, item_type)
  SELECT id, 13, worn_1 FROM characters WHERE worn_1 <> 52
  UNION ALL SELECT id, 6, worn_2 FROM characters WHERE worn_2 <> 52
  UNION ALL SELECT id, 7, worn_3 FROM characters WHERE worn_3 <> 52
  UNION ALL SELECT id, 8, worn_4 FROM characters WHERE worn_4 <> 52
  UNION ALL SELECT id, 9, worn_5 FROM characters WHERE worn_5 <> 52;
ALTER TABLE characters DROP COLUMN worn_1;
ALTER TABLE characters DROP COLUMN worn_2;
ALTER TABLE characters DROP COLUMN worn_3;
ALTER TABLE characters DROP COLUMN worn_4;
ALTER TABLE characters DROP COLUMN worn_5;
)sql";

// Version 3: each character's locker, and the chests the players share. A chest has a row in
// `chests` from the moment it is first filled from the content, so one emptied by the players
// is not filled again.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE character_locker (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  item_type INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  PRIMARY KEY (character_id, position)
) WITHOUT ROWID;
CREATE TABLE chests (
  id INTEGER PRIMARY KEY
);
CREATE TABLE chest_items (
  chest_id INTEGER NOT NULL REFERENCES chests(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  item_type INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  PRIMARY KEY (chest_id, position)
) WITHOUT ROWID;
)sql";

// Version 4: each character's friend list (0) and ignore list (1), in the order the names
// were added.
constexpr const char* kVersion4 = R"sql(
CREATE TABLE character_lists (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  list INTEGER NOT NULL,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (character_id, list, position)
) WITHOUT ROWID;
)sql";

// Version 5: letters between characters and the posts of the town boards. Ids are never reused,
// so an id a client was shown never comes to name a later letter or post.
constexpr const char* kVersion5 = R"sql(
CREATE TABLE mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  sender TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  flags INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX mails_by_recipient ON mails(recipient, id);
CREATE TABLE board_posts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  board INTEGER NOT NULL,
  author TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  posted_at INTEGER NOT NULL
);
CREATE INDEX board_posts_by_board ON board_posts(board, id);
)sql";

// Version 6: guilds, their twelve rank names (0 the owner's) and their members. A character
// is in one guild at most; deleting a guild or a character removes the memberships.
constexpr const char* kVersion6 = R"sql(
CREATE TABLE guilds (
  id INTEGER PRIMARY KEY,
  tag TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  description TEXT NOT NULL,
  funds INTEGER NOT NULL DEFAULT 0 CHECK (funds >= 0),
  created INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE TABLE guild_ranks (
  guild_id INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,
  rank INTEGER NOT NULL CHECK (rank BETWEEN 0 AND 11),
  name TEXT NOT NULL,
  PRIMARY KEY (guild_id, rank)
) WITHOUT ROWID;
CREATE TABLE guild_members (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
  guild_id INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE,
  rank INTEGER NOT NULL CHECK (rank BETWEEN 0 AND 11)
);
CREATE INDEX guild_members_by_guild ON guild_members(guild_id, rank);
)sql";

// Version 7: the market's offers and the gold sales earned, both going with their character.
constexpr const char* kVersion7 = R"sql(
CREATE TABLE market_offers (
  id INTEGER PRIMARY KEY,
  seller INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  item_type INTEGER NOT NULL,
  amount INTEGER NOT NULL CHECK (amount > 0),
  price INTEGER NOT NULL CHECK (price > 0),
  listed_at INTEGER NOT NULL
);
CREATE INDEX market_offers_by_seller ON market_offers(seller);
CREATE TABLE market_earnings (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
  gold INTEGER NOT NULL CHECK (gold >= 0)
);
)sql";

// Version 8: the character's own services. A marriage is a row for each partner, so either
// one's deletion ends it; an approval names the partner it was bought for; the operator asks
// for a rename with a row in rename_requests. Progress keeps the experience figures and the
// reputation; ratings remember whom a character rated on which day.
constexpr const char* kVersion8 = R"sql(
CREATE TABLE marriages (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
  spouse_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE
);
CREATE TABLE marriage_approvals (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
  partner TEXT NOT NULL
);
CREATE TABLE rename_requests (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE
);
CREATE TABLE character_progress (
  character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
  played_s INTEGER NOT NULL DEFAULT 0,
  day INTEGER NOT NULL DEFAULT 0,
  exp_today INTEGER NOT NULL DEFAULT 0,
  played_today_s INTEGER NOT NULL DEFAULT 0,
  best_kill INTEGER NOT NULL DEFAULT 0,
  last_kill INTEGER NOT NULL DEFAULT 0,
  reputation INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE reputation_ratings (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  target_id INTEGER NOT NULL,
  day INTEGER NOT NULL,
  PRIMARY KEY (character_id, target_id)
);
)sql";

// Version 9: each character's quests, in the order taken: in progress (0) or finished (1), and
// the kills counted toward it.
constexpr const char* kVersion9 = R"sql(
CREATE TABLE character_quests (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  quest INTEGER NOT NULL,
  state INTEGER NOT NULL,
  progress INTEGER NOT NULL,
  PRIMARY KEY (character_id, position)
) WITHOUT ROWID;
)sql";

// Version 10: each character's pets, in the order they were given.
constexpr const char* kVersion10 = R"sql(
CREATE TABLE character_pets (
  character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  npc_type INTEGER NOT NULL,
  name TEXT NOT NULL,
  level INTEGER NOT NULL,
  percent INTEGER NOT NULL,
  PRIMARY KEY (character_id, position)
) WITHOUT ROWID;
)sql";

// kMigrations[i] takes a database from version i to i + 1.
constexpr const char* kMigrations[kSchemaVersion] = {kVersion1, kVersion2, kVersion3, kVersion4,
                                                     kVersion5, kVersion6, kVersion7, kVersion8,
                                                     kVersion9, kVersion10};

int UserVersion(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    version = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return version;
}

bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

}  // namespace

bool MigrateSchema(sqlite3* db, std::string* error) {
  const int first = UserVersion(db);
  for (;;) {
    const int version = UserVersion(db);
    if (version < 0) {
      if (error) *error = sqlite3_errmsg(db);
      return false;
    }
    if (version > kSchemaVersion) {
      if (error) *error = "the database was made by a newer server";
      return false;
    }
    if (version == kSchemaVersion) {
      if (first > 0 && first < version) {
        LogInfo("database", "upgraded from version " + std::to_string(first) + " to " +
                                std::to_string(version));
      }
      return true;
    }
    // IMMEDIATE: a second server on the same file waits instead of migrating twice.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    const std::string step = std::string(kMigrations[version]) +
                             "PRAGMA user_version = " + std::to_string(version + 1) + ";";
    if (!Exec(db, step, error) || !Exec(db, "COMMIT", error)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
}
