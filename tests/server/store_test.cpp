// The store's characters: the whole state kept and read back, saves that are all or nothing,
// and databases of earlier versions upgraded in place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "server/store/account_store.h"
#include "server/store/schema.h"
#include "tests/temp_folder.h"

namespace {

// The tables as the first version of the server made them.
constexpr const char* kVersionOneDatabase = R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  full_name TEXT NOT NULL,
  location TEXT NOT NULL,
  email TEXT NOT NULL,
  created INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE TABLE characters (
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
CREATE INDEX characters_by_account ON characters(account_id, id);
PRAGMA user_version = 1;
INSERT INTO accounts (name, password_hash, full_name, location, email)
  VALUES ('Alice', '$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA', 'Alice Doe', 'Town', 'a@b.org');
INSERT INTO characters (account_id, name, level, gender, skin, hair_style, hair_colour,
                        worn_1, worn_2, worn_4)
  VALUES (1, 'Mary', 7, 1, 2, 5, 3, 83, 302, 97);
INSERT INTO characters (account_id, name, gender, skin, hair_style, hair_colour)
  VALUES (1, 'Brutus', 0, 0, 0, 0);
)sql";

// Each test gets a fresh fixture, so nothing exists at path until Open or Sql creates the database
// file there.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { path = folder.path + "/server.db"; }

  // An account "Alice" with the traveller as its one character.
  void AddTraveller(TAccountStore& store, int64_t& account, int64_t& id) {
    // ASSERT in a void helper only returns from the helper, which is why the tests wrap calls in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(store.CreateAccount({"Alice", "hash", "A", "B", "a@b.org"}, &account),
              StoreResult::kOk);
    ASSERT_EQ(store.CreateCharacter(account, Traveller(), 3, &id), StoreResult::kOk);
  }

  // EXPECT is used rather than ASSERT because gtest's ASSERT cannot return a value. Callers check
  // the result for null themselves.
  std::unique_ptr<TAccountStore> Open() {
    std::string error;
    auto store = TAccountStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Runs SQL on the file directly; the first column of the last row, if any.
  std::string Sql(const std::string& sql) {
    // Opens its own SQLite connection to the file, separate from the store's. This lets tests read
    // what the store committed and write rows behind its back.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string last;
    char* message = nullptr;
    // sqlite3_exec runs every statement in the string and calls the callback once per result row.
    // Each call overwrites last, so the final row's first column wins, and a NULL reads as the
    // empty string.
    const int rc = sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          // Returning non-zero here would make sqlite3_exec stop with SQLITE_ABORT, failing the
          // EXPECT below.
          return 0;
        },
        &last, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // message stays null when nothing failed, and sqlite3_free of null does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
    return last;
  }

  // A character with every part of its state set.
  static CharacterRecord Traveller() {
    // Every value differs from a default record, so a field that is lost or mixed up on saving
    // shows as a mismatch.
    CharacterRecord c;
    c.Name = "Mary";
    c.Level = 12;
    c.Look.Gender = 1;
    c.Look.Skin = 3;
    c.Map = 4;
    c.X = 300;
    c.Y = 17;
    c.Direction = 2;
    c.Hp = 80;
    c.HpMax = 140;
    c.Tp = 5;
    c.TpMax = 60;
    c.Experience = 123456;
    c.StatPoints = 3;
    c.BaseStats = {9, 8, 7, 6, 5, 4};
    c.Spells[0] = 3;
    c.Spells[15] = 24;
    // Each entry starts with the item type. Distinct types matter because the saves below fail
    // when a type appears twice.
    c.Items = {{0, 5000, 1}, {31, 1, 3}, {2, 7, 20}};
    c.Equipment[13] = 83;
    c.Equipment[0] = 401;
    c.Hotkeys[5] = 31;
    // Called after Equipment is set so the look follows it. The tests later expect Equipment[13] =
    // 83 to read back as WornItems[0].
    c.SyncLook();
    return c;
  }

  TempFolder folder;
  std::string path;
};

TEST_F(StoreTest, UpgradesAVersionOneDatabaseWithoutLosingIt) {
  // Builds the old schema at user_version 1, holding one account and two characters, before the
  // store ever opens the file.
  Sql(kVersionOneDatabase);
  auto store = Open();
  ASSERT_NE(store, nullptr);
  // Opening migrates in place: the version moves to the current one and write-ahead logging is
  // switched on.
  EXPECT_EQ(Sql("PRAGMA user_version"), std::to_string(kSchemaVersion));
  EXPECT_EQ(Sql("PRAGMA journal_mode"), "wal");

  // The lowercase name still finds "Alice", matching the NOCASE column.
  std::optional<AccountRecord> alice = store->FindAccount("alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->PasswordHash, "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA");
  std::vector<CharacterRecord> list = store->Characters(alice->Id);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Mary");
  EXPECT_EQ(list[0].Level, 7u);
  EXPECT_EQ(list[0].Look.Skin, 2);
  // The worn items became the look slots of the paperdoll.
  EXPECT_EQ(list[0].Look.WornItems, (std::array<int32_t, 5>{83, 302, 52, 97, 52}));
  EXPECT_EQ(list[0].Equipment[13], 83);
  // worn_1 maps to equipment slot 13 and worn_4 to slot 8.
  EXPECT_EQ(list[0].Equipment[8], 97);
  EXPECT_EQ(list[1].Name, "Brutus");

  // Not yet placed anywhere, with the vital values a new character has.
  std::optional<CharacterRecord> mary = store->LoadCharacter(list[0].Id);
  ASSERT_TRUE(mary);
  // Version 1 had no position or item tables, so the character reads as unplaced and empty-handed,
  // with full health.
  EXPECT_EQ(mary->Map, kNoMap);
  EXPECT_EQ(mary->Hp, mary->HpMax);
  EXPECT_GT(mary->HpMax, 0);
  EXPECT_TRUE(mary->Items.empty());

  // It plays on like a new one, and a second opening changes nothing.
  mary->Map = 1;
  ASSERT_TRUE(store->SaveCharacter(*mary));
  store.reset();
  store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->LoadCharacter(list[0].Id)->Map, 1);
  EXPECT_EQ(store->LoadCharacter(list[0].Id)->Look.WornItems[0], 83);
}

TEST_F(StoreTest, RefusesADatabaseOfANewerServerAndLeavesIt) {
  Sql(kVersionOneDatabase);
  const std::string newer = std::to_string(kSchemaVersion + 1);
  // Claims a schema one newer than this server knows.
  Sql("PRAGMA user_version = " + newer);
  std::string error;
  // Open must fail, naming the newer version in the error, and leave both the rows and the version
  // untouched.
  EXPECT_EQ(TAccountStore::Open(path, &error), nullptr);
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
  EXPECT_EQ(Sql("SELECT count(*) FROM characters"), "2");
  EXPECT_EQ(Sql("PRAGMA user_version"), newer);
}

TEST_F(StoreTest, KeepsTheWholeCharacterAcrossARestart) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));

  CharacterRecord changed = Traveller();
  changed.Id = id;
  changed.X = 301;
  changed.Items = {{0, 4000, 1}, {44, 2, 5}};
  changed.Spells[0] = kNoSpell;
  changed.Equipment[0] = 52;
  changed.Look.HairStyle = 19;
  changed.Look.HairColour = 9;
  changed.Look.Skin = 5;
  changed.Pets = {{21, "Rusty", 1, 0}, {126, "Old Hoot", 3, 127}};
  ASSERT_TRUE(store->SaveCharacter(changed));
  // Closing the store before reopening makes every value below come from the file.
  store.reset();
  store = Open();
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, "Mary");
  EXPECT_EQ(read->Level, 12u);
  EXPECT_EQ(read->Map, 4);
  EXPECT_EQ(read->X, 301);
  EXPECT_EQ(read->Y, 17);
  EXPECT_EQ(read->Direction, 2);
  EXPECT_EQ(read->Hp, 80);
  EXPECT_EQ(read->HpMax, 140);
  EXPECT_EQ(read->Tp, 5);
  EXPECT_EQ(read->TpMax, 60);
  EXPECT_EQ(read->Experience, 123456u);
  EXPECT_EQ(read->StatPoints, 3);
  EXPECT_EQ(read->BaseStats, changed.BaseStats);
  EXPECT_EQ(read->Spells, changed.Spells);
  EXPECT_EQ(read->Items, changed.Items);
  EXPECT_EQ(read->Equipment, changed.Equipment);
  EXPECT_EQ(read->Hotkeys, changed.Hotkeys);
  // Equipment[13] was not changed, so the look slot derived from it stays 83.
  EXPECT_EQ(read->Look.WornItems[0], 83);
  EXPECT_EQ(read->Look.HairStyle, 19);
  EXPECT_EQ(read->Look.HairColour, 9);
  EXPECT_EQ(read->Look.Skin, 5);
  EXPECT_EQ(read->Pets, changed.Pets);
}

TEST_F(StoreTest, ASaveThatFailsLeavesTheLastOneWhole) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));
  // Two stacks of one type break the save halfway through the items.
  CharacterRecord broken = Traveller();
  broken.Id = id;
  broken.X = 5;
  broken.Spells[0] = 9;
  // Type 0 appears twice.
  broken.Items = {{0, 1, 1}, {2, 1, 2}, {0, 1, 3}};
  EXPECT_FALSE(store->SaveCharacter(broken));
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  // X and the spell keep their earlier values, so the whole save was rolled back, not only the
  // item rows.
  EXPECT_EQ(read->X, 300);
  EXPECT_EQ(read->Spells[0], 3);
  EXPECT_EQ(read->Items, Traveller().Items);
  // A deleted character is not brought back by a late save.
  ASSERT_TRUE(store->DeleteCharacter(account, id));
  CharacterRecord late = Traveller();
  late.Id = id;
  // A save for an id whose row is gone fails instead of inserting a new character, and leaves no
  // item rows behind.
  EXPECT_FALSE(store->SaveCharacter(late));
  EXPECT_FALSE(store->LoadCharacter(id));
  EXPECT_EQ(Sql("SELECT count(*) FROM character_items"), "0");
}

TEST_F(StoreTest, KeepsLockersAndChestsAcrossARestart) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));
  CharacterRecord mary = Traveller();
  mary.Id = id;
  mary.Locker = {{44, 7}, {20, 1}, {114, 3}};
  mary.Items = {{0, 10, 1}};
  ASSERT_TRUE(store->SaveCharacter(mary));
  // A chest filled once is never filled again, even when emptied.
  EXPECT_TRUE(store->SeedChest(1, {{20, 3}}));
  EXPECT_TRUE(store->SeedChest(2, {{487, 5}, {0, 150}}));
  EXPECT_FALSE(store->SeedChest(2, {{21, 1}}));
  // Writes chest 1 as empty together with Mary.
  ASSERT_TRUE(store->SaveCharacterAndChest(mary, 1, {}));
  store.reset();
  store = Open();
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Locker, mary.Locker);
  const auto chests = store->LoadChests();
  ASSERT_EQ(chests.size(), 2u);
  EXPECT_TRUE(chests.at(1).empty());
  EXPECT_EQ(chests.at(2), (std::vector<StoredItem>{{487, 5}, {0, 150}}));
  // The emptied chest 1 still counts as seeded, so it stays empty.
  EXPECT_FALSE(store->SeedChest(1, {{20, 3}}));
  EXPECT_TRUE(store->LoadChests().at(1).empty());
}

TEST_F(StoreTest, AChestSaveThatFailsKeepsTheChestAndTheCharacterAsTheyWere) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));
  ASSERT_TRUE(store->SeedChest(3, {{20, 3}}));
  // The stack went from the chest into the grid, but the character cannot be saved.
  CharacterRecord broken = Traveller();
  broken.Id = id;
  // Type 20 appears twice, so the character save fails and the chest write with it.
  broken.Items = {{20, 3, 1}, {2, 1, 2}, {20, 1, 3}};
  EXPECT_FALSE(store->SaveCharacterAndChest(broken, 3, {}));
  // Chest 3 keeps its seeded stack, and the character keeps its earlier items.
  EXPECT_EQ(store->LoadChests().at(3), (std::vector<StoredItem>{{20, 3}}));
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Items, Traveller().Items);
}

TEST_F(StoreTest, KeepsFriendAndIgnoreListsInOrderAndDropsNamesEditedIn) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));
  CharacterRecord mary = Traveller();
  mary.Id = id;
  mary.Lists[0] = {"Tomas", "Akra", "O-neil smith"};
  mary.Lists[1] = {"Dunmo"};
  ASSERT_TRUE(store->SaveCharacter(mary));
  // Three rows written behind the store's back. None of them may show up on reading, and the saved
  // lists must keep their order.
  Sql("INSERT INTO character_lists VALUES (" + std::to_string(id) + ", 0, 7, 'Bad1'), (" +
      std::to_string(id) + ", 5, 0, 'Akra'), (" + std::to_string(id) +
      ", 1, 4, 'A name much too long')");
  store.reset();
  store = Open();
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Lists[0], mary.Lists[0]);
  EXPECT_EQ(read->Lists[1], mary.Lists[1]);
  // Name lookup ignores case. A name present only in a list, or one holding quotes, matches no
  // character.
  EXPECT_TRUE(store->CharacterExists("mARY"));
  EXPECT_FALSE(store->CharacterExists("Tomas"));
  EXPECT_FALSE(store->CharacterExists("Mary' OR '1'='1"));
}

TEST_F(StoreTest, TwoCharactersAreSavedTogetherOrNeither) {
  auto store = Open();
  int64_t account = 0, mary_id = 0, tomas_id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, mary_id));
  CharacterRecord tomas = Traveller();
  tomas.Name = "Tomas";
  // A second character on the same account, created from the traveller under another name.
  ASSERT_EQ(store->CreateCharacter(account, tomas, 3, &tomas_id), StoreResult::kOk);
  tomas.Id = tomas_id;
  CharacterRecord mary = Traveller();
  mary.Id = mary_id;
  // The sword goes from Mary to Tomas, the gold the other way.
  mary.Items = {{0, 6000, 1}, {2, 7, 20}};
  tomas.Items = {{0, 4000, 1}, {31, 2, 3}, {2, 7, 20}};
  ASSERT_TRUE(store->SaveCharacters(mary, tomas));
  EXPECT_EQ(store->LoadCharacter(mary_id)->Items, mary.Items);
  EXPECT_EQ(store->LoadCharacter(tomas_id)->Items, tomas.Items);
  // The second cannot be saved: the first is not saved either.
  CharacterRecord mary_later = mary;
  mary_later.Items = {{0, 1, 1}};
  CharacterRecord broken = tomas;
  // Type 0 twice makes Tomas's save fail. Mary's change in the same call must not be kept either.
  broken.Items = {{0, 1, 1}, {0, 2, 2}};
  EXPECT_FALSE(store->SaveCharacters(mary_later, broken));
  EXPECT_EQ(store->LoadCharacter(mary_id)->Items, mary.Items);
  EXPECT_EQ(store->LoadCharacter(tomas_id)->Items, tomas.Items);
}

TEST_F(StoreTest, ValuesEditedOutOfRangeReadAsHarmlessOnes) {
  auto store = Open();
  int64_t account = 0, id = 0;
  ASSERT_NO_FATAL_FAILURE(AddTraveller(*store, account, id));
  // Each of these values is outside what the store reads as valid.
  Sql("UPDATE characters SET map = 5000, direction = 9, hp = 900, level = 0, experience = -1");
  Sql("UPDATE character_items SET amount = 0 WHERE item_type = 2");
  Sql("INSERT INTO character_spells VALUES (1, 40, 3)");
  Sql("UPDATE character_hotkeys SET item_type = 99999");
  std::optional<CharacterRecord> read = store->LoadCharacter(id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Map, kNoMap);
  EXPECT_EQ(read->Direction, 0);
  // An hp above the maximum reads as the maximum.
  EXPECT_EQ(read->Hp, read->HpMax);
  EXPECT_EQ(read->Level, 1u);
  EXPECT_EQ(read->Experience, 0u);
  // The stack edited to amount 0 is dropped, leaving two of the three.
  EXPECT_EQ(read->Items.size(), 2u);
  // A hotkey naming an item type that does not exist reads as empty.
  EXPECT_EQ(read->Hotkeys[5], kNoHotkey);
}

}  // namespace
