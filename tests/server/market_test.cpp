// The market on the dev server: stacks put up, bought, taken back and run out, every request
// checked, and the sum of gold and items the same before and after anything that happens,
// in the world and in the store.

#include <gtest/gtest.h>

#include "protocol/action_requests.h"
#include "protocol/market_messages.h"
#include "tests/server/social_fixture.h"

namespace {

// The id Open passes to TalkRequestPayload. The fixture has just the one resident, Ysolde.
constexpr uint32_t kYsolde = 1;
constexpr uint8_t kMarketClerk = 151;
// The offer lifetime in seconds. It is measured against unix_now, and the expiry test moves
// unix_now by exactly this much.
constexpr int64_t kLifetime = 3600;

// Mary carries 40 healing potions and 100 gold, Tomas and Lena 1,000 gold each; the clerk
// stands in reach of all three.
class MarketTest : public SocialTest {
 protected:
  // The market takes at most 3 offers per seller. The world reads its Unix time through the
  // lambda, so a test moves time by changing unix_now.
  void SetUp() override {
    SocialTest::SetUp();
    if (HasFatalFailure()) return;
    WorldOptions options = Calm();
    options.MarketOfferLifetimeS = kLifetime;
    options.MaxMarketOffers = 3;
    options.UnixNow = [this] { return unix_now; };
    // The only resident has the "market" role, so every market request goes through her.
    Residents = {{3, 1, kMarketClerk, 0, "Ysolde", "market", "", 0, 0, ""}};
    Start(options, [this](const std::string& name, CharacterRecord& c) {
      for (InventoryEntry& e : c.Items) {
        // This only changes an existing gold entry; a character without one gets none. Mary gets
        // 100 and the others 1000, so kStart's gold is 2100.
        if (e.Type == kGold) e.Amount = name == "Mary" ? 100 : 1000;
      }
      if (name == "Mary") c.Items.push_back({kSmallHealingPotion, 40, 20});
      // Adjust runs after the fixture's own edits, so an override such as FullGridMarketTest's can
      // replace them.
      Adjust(name, c);
    });
  }
  virtual void Adjust(const std::string&, CharacterRecord&) {}

  void Open(const std::string& name) {
    Send(name, client_kind::kTalk, TalkRequestPayload(kYsolde));
  }
  // LookAll runs after the three opens, so the open replies are not in the lines the tests check
  // next.
  void OpenAll() {
    for (const char* name : {"Mary", "Tomas", "Lena"}) Open(name);
    LookAll();
  }
  void Sell(const std::string& name, uint16_t type, uint32_t amount, uint32_t price) {
    Send(name, client_kind::kMarketSell, MarketSellPayload({type, amount, price}));
  }
  void Buy(const std::string& name, uint16_t type, uint32_t amount, uint32_t price) {
    Send(name, client_kind::kMarketBuy, MarketBuyPayload({type, amount, price}));
  }
  // Taking back sends price 0, and the success reply echoes it as "@0".
  void Retrieve(const std::string& name, uint16_t type, uint32_t amount) {
    Send(name, client_kind::kMarketRetrieve, MarketRetrievePayload({type, amount, 0}));
  }
  void Offers(const std::string& name, uint16_t type) {
    Send(name, client_kind::kMarketOffers, MarketOffersRequestPayload(type));
  }
  // Queued without the server reading them yet, so several arrive at one pass.
  void Queue(const std::string& name, uint8_t kind, std::unique_ptr<TBitStream> payload) {
    ASSERT_NE(payload, nullptr);
    // The message is not flushed here. The test flushes each client and then runs one Step, so all
    // queued requests are handled in the same pass.
    C(name).SendMessage(kind, std::move(payload));
  }

  // Gold and potions as the store keeps them, once every save is made: carried, earned and
  // on offer.
  struct Wealth {
    int64_t Gold = 0;
    int64_t Potions = 0;
    bool operator==(const Wealth&) const = default;
  };
  // Settle comes first so that pending saves reach the store. Earnings are summed for every
  // character in the map, not just these three. Potions on offer count toward the total.
  Wealth Stored() {
    Settle();
    Wealth w;
    for (const char* name : {"Mary", "Tomas", "Lena"}) {
      std::optional<CharacterRecord> c = store->LoadCharacter(PlayerOf(name)->Character.Id);
      // A character missing from the store is skipped, which shows up as a shortfall against
      // kStart.
      if (!c) continue;
      w.Gold += AmountHeld(c->Items, kGold);
      w.Potions += AmountHeld(c->Items, kSmallHealingPotion);
    }
    const MarketContents market = store->LoadMarket();
    for (const auto& [character, gold] : market.Earnings) w.Gold += gold;
    for (const MarketOfferRecord& o : market.Offers) {
      if (o.Type == kSmallHealingPotion) w.Potions += o.Amount;
    }
    return w;
  }
  // The same in the world as it plays; earned gold is what the players were last told.
  Wealth Carried() {
    Wealth w;
    for (const char* name : {"Mary", "Tomas", "Lena"}) {
      w.Gold += Held(name, kGold);
      w.Potions += Held(name, kSmallHealingPotion);
    }
    return w;
  }

  // The starting Unix time. Offers listed now expire when it has grown by kLifetime.
  int64_t unix_now = 1'800'000'000;
  // Worked out: gold is 100 + 1000 + 1000 = 2100, and potions are Mary's 40.
  static constexpr Wealth kStart = {100 + 1000 + 1000, 40};
};

TEST_F(MarketTest, AStackGoesUpIsBoughtAndItsGoldIsTakenBack) {
  OpenAll();
  // Mary sells 5 potions at 12 each, so she holds 40 - 5 = 35. Everyone with the market open hears
  // that type 20 has appeared.
  Sell("Mary", kSmallHealingPotion, 5, 12);
  EXPECT_EQ(Told("Mary"), (Lines{"42 removed 20 x5", "99 gold 0: 20 x5 @12", "98 added 20"}));
  EXPECT_EQ(Told("Tomas"), (Lines{"98 added 20"}));
  EXPECT_EQ(Held("Mary", kSmallHealingPotion), 35u);

  Offers("Tomas", kSmallHealingPotion);
  EXPECT_EQ(Told("Tomas"), (Lines{"100 type 20: 20 x5 @12"}));
  // Tomas pays 5 x 12 = 60. That gold becomes Mary's earnings, not gold she carries, so the type
  // disappears from everyone's list.
  Buy("Tomas", kSmallHealingPotion, 5, 12);
  EXPECT_EQ(Told("Tomas"), (Lines{"42 removed 0 x60", "41 added 20 x5", "102 code 0: 20 x5 @12",
                                  "98 removed 20", "100 type 20"}));
  EXPECT_EQ(Told("Mary"), (Lines{"104 [Market] 5 Small Healing Potion sold for 60 gold.",
                                 "99 gold 60", "98 removed 20"}));
  EXPECT_EQ(Told("Lena"), (Lines{"98 added 20", "98 removed 20"}));
  // The total already matches mid-trade, because Stored counts the 60 in market_earnings.
  EXPECT_EQ(Stored(), kStart);

  // Mary holds 100 + 60 = 160, Tomas holds 1000 - 60 = 940, and the earnings row is gone.
  Retrieve("Mary", kGold, 60);
  EXPECT_EQ(Told("Mary"), (Lines{"41 added 0 x60", "101 code 0: 0 x60 @0", "99 gold 0"}));
  EXPECT_EQ(Held("Mary", kGold), 160u);
  EXPECT_EQ(Held("Tomas", kGold), 940u);
  EXPECT_EQ(Held("Tomas", kSmallHealingPotion), 5u);
  EXPECT_EQ(Carried(), kStart);
  EXPECT_EQ(Stored(), kStart);
  EXPECT_TRUE(store->LoadMarket().Earnings.empty());
}

TEST_F(MarketTest, OpeningListsTheTypesForSaleAndTheOwnOffersAndLeavingStopsTheNews) {
  Open("Mary");
  Sell("Mary", kSmallHealingPotion, 1, 3);
  Sell("Mary", kSmallHealingPotion, 25, 2);
  LookAll();
  Open("Tomas");
  // Two offers of type 20 show as "x2". Tomas has no offers of his own, so his gold line lists
  // none.
  EXPECT_EQ(Told("Tomas"), (Lines{"98 open", "98 types 20 x2", "99 gold 0"}));
  Open("Mary");
  EXPECT_EQ(Told("Mary"), (Lines{"98 open", "98 types 20 x2", "99 gold 0: 20 x1 @3, 20 x25 @2"}));

  // After leaving, Tomas hears no announcements and gets no answers. His 1000 gold shows his Buy
  // did nothing.
  Send("Tomas", client_kind::kLeaveMarket, std::make_unique<TBitStream>());
  Sell("Mary", kSmallHealingPotion, 5, 1);
  EXPECT_EQ(Told("Tomas"), Lines{});
  // A request after leaving is not answered.
  Buy("Tomas", kSmallHealingPotion, 5, 1);
  EXPECT_EQ(Told("Tomas"), Lines{});
  EXPECT_EQ(Held("Tomas", kGold), 1000u);
}

TEST_F(MarketTest, RequestsTheMarketCannotGrantAreRefusedAndChangeNothing) {
  OpenAll();
  // This one offer gives the buy cases something to fail against.
  Sell("Mary", kSmallHealingPotion, 1, 100);
  LookAll();
  struct Case {
    const char* what;
    std::function<void()> request;
    const char* who;
    Lines told;
  };
  const Case cases[] = {
      {"selling gold", [this] { Sell("Mary", kGold, 5, 1); }, "Mary", {"103 code 2"}},
      {"selling more than carried",
       [this] { Sell("Tomas", kSmallHealingPotion, 5, 1); },
       "Tomas",
       {"103 code 2"}},
      {"a stack size the market does not take",
       [this] { Sell("Mary", kSmallHealingPotion, 7, 1); },
       "Mary",
       {}},
      {"selling for nothing", [this] { Sell("Mary", kSmallHealingPotion, 5, 0); }, "Mary", {}},
      {"selling above the highest price",
       [this] { Sell("Mary", kSmallHealingPotion, 5, 10000001); },
       "Mary",
       {}},
      {"buying an own offer",
       [this] { Buy("Mary", kSmallHealingPotion, 1, 100); },
       "Mary",
       {"102 code 5"}},
      {"buying at another price",
       [this] { Buy("Tomas", kSmallHealingPotion, 1, 99); },
       "Tomas",
       {"102 code 4"}},
      {"buying another stack size",
       [this] { Buy("Tomas", kSmallHealingPotion, 5, 100); },
       "Tomas",
       {"102 code 4"}},
      {"taking back what is not there",
       [this] { Retrieve("Tomas", kSmallHealingPotion, 1); },
       "Tomas",
       {"101 code 3"}},
      {"taking gold never earned",
       [this] { Retrieve("Tomas", kGold, 10); },
       "Tomas",
       {"101 code 3"}},
  };
  for (const Case& c : cases) {
    c.request();
    EXPECT_EQ(Told(c.who), c.told) << c.what;
    // Mary carries 39 potions because one is on offer; Stored adds it back to reach 40. Some
    // refusals, such as a bad stack size or price, get no reply at all.
    EXPECT_EQ(Carried(), (Wealth{2100, 39})) << c.what;
  }
  EXPECT_EQ(Stored(), kStart);
}

// Lena's grid is full of small things, with 1,000 gold.
class FullGridMarketTest : public MarketTest {
 protected:
  // Only Lena changes. Items[0] is treated as her gold, which is what the 1,000 checked for Lena
  // below relies on.
  void Adjust(const std::string& name, CharacterRecord& c) override {
    if (name != "Lena") return;
    c.Items = FullGrid();
    c.Items[0].Amount = 1000;
  }
};

// Lena can pay 5 but has no room and gets code 1. Tomas has room, but 25 x 50 = 1250 is more than
// his 1000, so he gets code 2. Neither pays.
TEST_F(FullGridMarketTest, ABuyerNeedsTheGoldAndAPlaceForTheStack) {
  OpenAll();
  Sell("Mary", kSmallHealingPotion, 25, 50);  // 1,250 gold: more than anyone has
  Sell("Mary", kWoodenSword, 1, 5);
  LookAll();
  Buy("Lena", kWoodenSword, 1, 5);
  EXPECT_EQ(Told("Lena"), (Lines{"102 code 1"}));
  Buy("Tomas", kSmallHealingPotion, 25, 50);
  EXPECT_EQ(Told("Tomas"), (Lines{"102 code 2"}));
  EXPECT_EQ(Held("Tomas", kGold), 1000u);
  EXPECT_EQ(Held("Lena", kGold), 1000u);
  EXPECT_EQ(Held("Lena", kWoodenSword), 0u);
}

TEST_F(MarketTest, ASellerHasOnlySoManyOffers) {
  OpenAll();
  for (int i = 0; i < 3; ++i) Sell("Mary", kSmallHealingPotion, 1, 10 + i);
  LookAll();
  // A fourth offer is over the limit of 3 set in SetUp. Mary keeps 40 - 3 = 37 potions.
  Sell("Mary", kSmallHealingPotion, 1, 20);
  EXPECT_EQ(Told("Mary"), (Lines{"103 code 1"}));
  EXPECT_EQ(Held("Mary", kSmallHealingPotion), 37u);
}

TEST_F(MarketTest, TwoBuyersRacingForOneOfferGetItOnce) {
  OpenAll();
  Sell("Mary", kSmallHealingPotion, 5, 20);
  LookAll();
  // Both purchases reach the server in one pass.
  Queue("Tomas", client_kind::kMarketBuy, MarketBuyPayload({kSmallHealingPotion, 5, 20}));
  Queue("Lena", client_kind::kMarketBuy, MarketBuyPayload({kSmallHealingPotion, 5, 20}));
  tomas->Flush();
  lena->Flush();
  Step(*client);
  const Lines tomas_told = Only(Told("Tomas"), "102");
  const Lines lena_told = Only(Told("Lena"), "102");
  ASSERT_EQ(tomas_told.size(), 1u);
  ASSERT_EQ(lena_told.size(), 1u);
  // EXPECT_NE on the two comparisons passes only when exactly one buyer got the success line.
  EXPECT_NE(tomas_told[0] == "102 code 0: 20 x5 @20", lena_told[0] == "102 code 0: 20 x5 @20")
      << tomas_told[0] << " / " << lena_told[0];
  EXPECT_TRUE(tomas_told[0] == "102 code 4" || lena_told[0] == "102 code 4");
  EXPECT_EQ(Held("Tomas", kSmallHealingPotion) + Held("Lena", kSmallHealingPotion), 5u);
  // Exactly one of the two paid 5 x 20 = 100, so 2000 - 100 = 1900. Mary is the only earner, so
  // the first entry in Earnings is hers.
  EXPECT_EQ(Held("Tomas", kGold) + Held("Lena", kGold), 1900u);
  EXPECT_EQ(Stored(), kStart);
  EXPECT_EQ(store->LoadMarket().Earnings.begin()->second, 100);
}

TEST_F(MarketTest, ASellerTakingBackWhileABuyerBuysMovesTheStackOnce) {
  OpenAll();
  Sell("Mary", kSmallHealingPotion, 5, 20);
  LookAll();
  Queue("Mary", client_kind::kMarketRetrieve, MarketRetrievePayload({kSmallHealingPotion, 5, 0}));
  Queue("Tomas", client_kind::kMarketBuy, MarketBuyPayload({kSmallHealingPotion, 5, 20}));
  // The take-back and the purchase are flushed together and handled in one Step, so their order is
  // decided inside one pass.
  client->Flush();
  tomas->Flush();
  Step(*client);
  const Lines mary_told = Only(Told("Mary"), "101");
  const Lines tomas_told = Only(Told("Tomas"), "102");
  ASSERT_EQ(mary_told.size(), 1u);
  ASSERT_EQ(tomas_told.size(), 1u);
  EXPECT_NE(mary_told[0] == "101 code 0: 20 x5 @0", tomas_told[0] == "102 code 0: 20 x5 @20");
  // Either outcome gives 40: if the take-back wins, Mary has 40 and Tomas 0; if the purchase wins,
  // Mary has 35 and Tomas 5.
  EXPECT_EQ(Held("Mary", kSmallHealingPotion) + Held("Tomas", kSmallHealingPotion), 40u);
  EXPECT_EQ(Stored(), kStart);
}

TEST_F(MarketTest, AnOfferThatRunsOutLeavesTheListsButWaitsForItsSeller) {
  OpenAll();
  Sell("Mary", kSmallHealingPotion, 5, 20);
  Offers("Tomas", kSmallHealingPotion);
  LookAll();
  // Both the Unix time and the fixture's clock move forward. After the Step, the offer has dropped
  // off the type lists and can no longer be bought.
  unix_now += kLifetime;
  now += 1000;
  Step(*client);
  EXPECT_EQ(Told("Tomas"), (Lines{"98 removed 20", "100 type 20"}));
  EXPECT_EQ(Told("Mary"), (Lines{"98 removed 20"}));
  Buy("Tomas", kSmallHealingPotion, 5, 20);
  EXPECT_EQ(Told("Tomas"), (Lines{"102 code 4"}));
  // Still the seller's own, and hers to take back.
  Open("Mary");
  // Mary's type list is empty, but her own list still shows the expired offer, so she can take it
  // back.
  EXPECT_EQ(Told("Mary"), (Lines{"98 open", "98 types", "99 gold 0: 20 x5 @20"}));
  Retrieve("Mary", kSmallHealingPotion, 5);
  EXPECT_EQ(Told("Mary"), (Lines{"41 added 20 x5", "101 code 0: 20 x5 @0", "99 gold 0"}));
  EXPECT_EQ(Held("Mary", kSmallHealingPotion), 40u);
  EXPECT_EQ(Stored(), kStart);
}

TEST_F(MarketTest, WalkingAwayFromTheClerkClosesTheMarket) {
  Open("Mary");
  LookAll();
  // Six moves take Mary out of the clerk's reach, and the market closes for her. Her later sale
  // gets no answer and she keeps all 40 potions.
  for (int i = 0; i < 6; ++i) StepOf(*client, "Mary", 1);
  EXPECT_EQ(Only(Told("Mary"), "98"), (Lines{"98 close"}));
  Sell("Mary", kSmallHealingPotion, 1, 5);
  EXPECT_EQ(Told("Mary"), Lines{});
  EXPECT_EQ(Held("Mary", kSmallHealingPotion), 40u);
}

TEST_F(MarketTest, ADeletedSellersOffersGoWithIt) {
  OpenAll();
  Sell("Mary", kSmallHealingPotion, 5, 20);
  LookAll();
  const int64_t mary = PlayerOf("Mary")->Character.Id;
  // Settle runs before ForgetCharacter so that Mary's saves are finished. Afterwards, her offer
  // can no longer be bought.
  Settle();
  world->ForgetCharacter(mary);
  Buy("Tomas", kSmallHealingPotion, 5, 20);
  EXPECT_EQ(Told("Tomas"), (Lines{"102 code 4"}));
}

}  // namespace
