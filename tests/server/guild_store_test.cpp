// Guilds in the store: a guild kept whole across a restart, gold moved between a character
// and a guild saved together or not at all, memberships ended with their guild or character,
// and what the tables refuse.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "server/store/account_store.h"
#include "tests/temp_folder.h"

namespace {

// Each test starts from a new database file in its own temporary folder, holding one account and
// three characters, Mary, Tomas and Lena, each created with the same single item entry {0, 5000,
// 1}.
class GuildStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.path + "/server.db";
    store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->CreateAccount({"Alice", "hash", "A", "B", "a@b.org"}, &account),
              StoreResult::kOk);
    for (const char* name : {"Mary", "Tomas", "Lena"}) {
      CharacterRecord c;
      c.Name = name;
      c.Items = {{0, 5000, 1}};
      // CreateCharacter writes the new id into c.Id before the copy is kept, so characters[i].Id
      // are the store's own ids, which Wardens() then lists as members.
      ASSERT_EQ(store->CreateCharacter(account, c, 3, &c.Id), StoreResult::kOk);
      characters.push_back(c);
    }
  }

  std::unique_ptr<TAccountStore> Open() {
    std::string error;
    auto opened = TAccountStore::Open(path, &error);
    // On failure the store's error text is printed with the expectation and nullptr comes back,
    // which the ASSERT in SetUp turns into a stop.
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }

  // The first column of the first row.
  std::string Sql(const std::string& sql) {
    // A second sqlite connection to the same file, apart from the store, lets a test count or edit
    // rows behind its back; a NULL value reads as the empty string, and a query with no rows
    // leaves the result empty.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string first;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &first, nullptr);
    sqlite3_close(db);
    return first;
  }

  // Builds the same record on every call, so a test can save it, change a copy and compare with
  // ==; its three members carry ranks 0, 3 and 11, and every rank slot gets its own name.
  GuildRecord Wardens() const {
    GuildRecord g;
    g.Id = 4;
    g.Tag = "MW";
    g.Name = "Meadow Wardens";
    g.Description = "Friends of the meadow.";
    g.Funds = 1500;
    g.Created = 1760000000;
    for (size_t r = 0; r < kGuildRankCount; ++r) g.RankNames[r] = "Rank " + std::to_string(r);
    g.Members = {{characters[0].Id, "Mary", 0},
                 {characters[1].Id, "Tomas", 3},
                 {characters[2].Id, "Lena", 11}};
    return g;
  }

  TempFolder folder;
  std::string path;
  std::unique_ptr<TAccountStore> store;
  int64_t account = 0;
  std::vector<CharacterRecord> characters;
};

TEST_F(GuildStoreTest, KeepsAGuildWholeAcrossARestart) {
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  GuildRecord changed = Wardens();
  changed.Description = "Changed.";
  changed.Members.pop_back();
  changed.Members[1].Rank = 1;
  changed.RankNames[11] = "Newcomer";
  ASSERT_TRUE(store->SaveGuild(changed));
  // The first store is closed before the second opens the file, so LoadGuilds reads from disk: one
  // guild equal to the second save, with Lena gone and Tomas at rank 1, showing that a save
  // replaces members and rank names instead of adding to them.
  store.reset();
  store = Open();
  const std::vector<GuildRecord> guilds = store->LoadGuilds();
  ASSERT_EQ(guilds.size(), 1u);
  EXPECT_EQ(guilds[0], changed);
}

TEST_F(GuildStoreTest, GoldMovesWithTheCharacterOrNotAtAll) {
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  // Mary deposits 1,000.
  GuildRecord richer = Wardens();
  richer.Funds += 1000;
  CharacterRecord mary = characters[0];
  mary.Items = {{0, 4000, 1}};
  ASSERT_TRUE(store->SaveGuild(richer, {mary}));
  EXPECT_EQ(store->LoadGuilds()[0].Funds, 2500);
  EXPECT_EQ(store->LoadCharacter(mary.Id)->Items, mary.Items);
  // A character that cannot be saved keeps the gold out of the guild as well.
  GuildRecord later = richer;
  later.Funds += 4000;
  CharacterRecord broken = mary;
  broken.Items = {{0, 1, 1}, {0, 2, 2}};
  // The save fails, and neither its funds of 2,500 + 4,000 = 6,500 nor the broken items reach the
  // store: both still read as they were after the first deposit.
  EXPECT_FALSE(store->SaveGuild(later, {broken}));
  EXPECT_EQ(store->LoadGuilds()[0].Funds, 2500);
  EXPECT_EQ(store->LoadCharacter(mary.Id)->Items, mary.Items);
}

TEST_F(GuildStoreTest, MembershipsEndWithTheirGuildOrCharacter) {
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  ASSERT_TRUE(store->DeleteCharacter(account, characters[2].Id));
  ASSERT_EQ(store->LoadGuilds()[0].Members.size(), 2u);
  // A save that still names the deleted character does not bring it back.
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  // The deleted character's membership is not written again, so the count stays at two.
  EXPECT_EQ(store->LoadGuilds()[0].Members.size(), 2u);
  ASSERT_TRUE(store->DeleteGuild(Wardens().Id));
  EXPECT_TRUE(store->LoadGuilds().empty());
  EXPECT_EQ(Sql("SELECT count(*) FROM guild_members"), "0");
  EXPECT_EQ(Sql("SELECT count(*) FROM guild_ranks"), "0");
}

TEST_F(GuildStoreTest, RefusesNegativeFundsAndATagOrNameTakenInAnyCase) {
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  GuildRecord other = Wardens();
  other.Id = 5;
  other.Members.clear();
  // A tag or a name equal to one already in use, apart from letter case, is refused.
  other.Tag = "mw";
  other.Name = "Others";
  EXPECT_FALSE(store->SaveGuild(other));
  other.Tag = "OT";
  other.Name = "MEADOW WARDENS";
  EXPECT_FALSE(store->SaveGuild(other));
  GuildRecord poor = Wardens();
  poor.Funds = -1;
  EXPECT_FALSE(store->SaveGuild(poor));
  // None of the refused saves, not even the one that reuses Id 4 with funds of -1, changed the
  // first guild.
  EXPECT_EQ(store->LoadGuilds(), (std::vector<GuildRecord>{Wardens()}));
}

TEST_F(GuildStoreTest, ValuesEditedOutOfRangeReadAsHarmlessOnes) {
  ASSERT_TRUE(store->SaveGuild(Wardens()));
  Sql("PRAGMA ignore_check_constraints = ON; UPDATE guild_members SET rank = 40 WHERE rank = 3");
  Sql("PRAGMA ignore_check_constraints = ON; UPDATE guild_ranks SET rank = 12 WHERE rank = 11");
  const GuildRecord read = store->LoadGuilds().at(0);
  EXPECT_EQ(read.Members.back().Rank, 11);
  EXPECT_EQ(read.RankNames[11], "");
}

}  // namespace
