// The market in the store: offers and earnings kept across a restart, a sale saved with the
// buyer or not at all, and a seller's rows gone with the character.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "server/store/account_store.h"
#include "tests/temp_folder.h"

namespace {

// Each test gets a new database file in its own temp folder, with one account and two characters,
// Mary at index 0 and Tomas at index 1. Each character starts with the single item entry {0, 500,
// 1}. GoldOf reads back the amount of that first entry from the store. Any failed ASSERT here
// stops the test before its body runs.
class MarketStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.path + "/server.db";
    store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->CreateAccount({"Alice", "hash", "A", "B", "a@b.org"}, &account),
              StoreResult::kOk);
    for (const char* name : {"Mary", "Tomas"}) {
      CharacterRecord c;
      c.Name = name;
      c.Items = {{0, 500, 1}};
      // CreateCharacter fills c.Id before the push_back, so the copies kept in characters carry
      // the ids the tests use as seller and earner.
      ASSERT_EQ(store->CreateCharacter(account, c, 3, &c.Id), StoreResult::kOk);
      characters.push_back(c);
    }
  }

  // Used by SetUp and again to reopen the same file. It gives nullptr on failure and records the
  // store's error text as a test failure.
  std::unique_ptr<TAccountStore> Open() {
    std::string error;
    auto opened = TAccountStore::Open(path, &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }

  // Reads from the store, not from memory, so it shows only what was saved. A missing character or
  // an empty item list reads as 0.
  uint32_t GoldOf(size_t i) {
    std::optional<CharacterRecord> c = store->LoadCharacter(characters[i].Id);
    return c && !c->Items.empty() ? c->Items[0].Amount : 0;
  }

  TempFolder folder;
  std::string path;
  std::unique_ptr<TAccountStore> store;
  int64_t account = 0;
  std::vector<CharacterRecord> characters;
};

TEST_F(MarketStoreTest, OffersAndEarningsOutliveARestart) {
  MarketChange put;
  // The fields are in the order the raw insert below names them: offer id 7, seller, item type 20,
  // amount 5, price 12, listed_at.
  put.Added = MarketOfferRecord{7, characters[0].Id, 20, 5, 12, 1'800'000'000};
  ASSERT_TRUE(store->SaveMarketChange(put));
  MarketChange earned;
  earned.Earnings = MarketChange::Earned{characters[1].Id, 300};
  ASSERT_TRUE(store->SaveMarketChange(earned));

  // The new store is opened on the same file, so the offer and earnings checked below are the ones
  // read back from disk.
  store = Open();
  const MarketContents market = store->LoadMarket();
  ASSERT_EQ(market.Offers.size(), 1u);
  EXPECT_EQ(market.Offers[0], *put.Added);
  EXPECT_EQ(market.Earnings, (std::map<int64_t, int64_t>{{characters[1].Id, 300}}));
}

TEST_F(MarketStoreTest, APurchaseThatCannotBeWrittenWholeWritesNothing) {
  MarketChange put;
  put.Added = MarketOfferRecord{7, characters[0].Id, 20, 5, 12, 1'800'000'000};
  ASSERT_TRUE(store->SaveMarketChange(put));

  // The buyer paid, but the offer's id is taken: the whole change must fail together.
  MarketChange bought;
  CharacterRecord buyer = characters[1];
  // This is the buyer after paying: 500 - 440 = 60 gold, for 5 of type 20 at 12 each. Offer id 7
  // already exists, so Added collides.
  buyer.Items = {{0, 440, 1}, {20, 5, 3}};
  bought.Characters = {buyer};
  bought.Added = MarketOfferRecord{7, characters[1].Id, 31, 1, 1, 1'800'000'000};
  bought.Earnings = MarketChange::Earned{characters[0].Id, 60};
  EXPECT_FALSE(store->SaveMarketChange(bought));
  // 500 means the buyer's row was rolled back with the failed offer, not saved on its own.
  EXPECT_EQ(GoldOf(1), 500u);
  EXPECT_TRUE(store->LoadMarket().Earnings.empty());
  EXPECT_EQ(store->LoadMarket().Offers.size(), 1u);
}

TEST_F(MarketStoreTest, ADeletedCharactersOffersAndEarningsGoWithItAndAreNotBroughtBack) {
  MarketChange put;
  put.Added = MarketOfferRecord{7, characters[0].Id, 20, 5, 12, 1'800'000'000};
  put.Earnings = MarketChange::Earned{characters[0].Id, 60};
  ASSERT_TRUE(store->SaveMarketChange(put));
  ASSERT_TRUE(store->DeleteCharacter(account, characters[0].Id));
  EXPECT_TRUE(store->LoadMarket().Offers.empty());
  EXPECT_TRUE(store->LoadMarket().Earnings.empty());

  // A sale the world still made for the deleted seller leaves no row behind.
  MarketChange late;
  late.Added = MarketOfferRecord{8, characters[0].Id, 20, 1, 12, 1'800'000'000};
  late.Earnings = MarketChange::Earned{characters[0].Id, 90};
  // The save still reports success even though it stores nothing for a seller who no longer
  // exists.
  EXPECT_TRUE(store->SaveMarketChange(late));
  EXPECT_TRUE(store->LoadMarket().Offers.empty());
  EXPECT_TRUE(store->LoadMarket().Earnings.empty());
}

// Each of rows 1 to 3 differs from row 4 in one field: amount 7000, price 20,000,000, or item type
// 70000, which is past what a uint16_t holds. Only row 4 may load.
TEST_F(MarketStoreTest, RowsOutsideTheMarketsRangesAreLeftUnloaded) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string seller = std::to_string(characters[0].Id);
  for (const char* row : {"(1, %s, 20, 7000, 12, 0)", "(2, %s, 20, 5, 20000000, 0)",
                          "(3, %s, 70000, 5, 12, 0)", "(4, %s, 20, 5, 12, 0)"}) {
    std::string values = row;
    // Each template holds exactly one %s, so one replace puts in the seller's id.
    values.replace(values.find("%s"), 2, seller);
    ASSERT_EQ(sqlite3_exec(db,
                           ("INSERT INTO market_offers (id, seller, item_type, amount, price, "
                            "listed_at) VALUES " +
                            values)
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  // The rows are written through a second connection while the store stays open. LoadMarket must
  // read them from the file.
  sqlite3_close(db);
  const MarketContents market = store->LoadMarket();
  ASSERT_EQ(market.Offers.size(), 1u);
  EXPECT_EQ(market.Offers[0].Id, 4);
}

}  // namespace
