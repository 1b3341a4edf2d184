// Trading on the dev server: a sword for gold changes hands exactly once, changed offers take
// back agreements, an abort, a departure or a lack of room moves nothing, both characters are
// saved together, and every refusal and hostile request.
#include "tests/server/social_fixture.h"

namespace {

TEST_F(SocialTest, ASwordForGoldChangesHandsExactlyOnceAndBothAreSaved) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TradeAsk("Mary", "Tomas");
  EXPECT_EQ(Seen("Tomas"), (Lines{"47 asked by Mary"}));
  TradeAnswerTo("Tomas", trade_answer::kAccept, "Mary");
  EXPECT_EQ(Seen("Mary"), (Lines{"47 trading with Tomas"}));
  EXPECT_EQ(Seen("Tomas"), (Lines{"47 trading with Mary"}));

  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  EXPECT_EQ(Seen("Mary"),
            (Lines{"49 partner | own: 31 x1", "49 partner trading", "49 own trading"}));
  EXPECT_EQ(Seen("Tomas"),
            (Lines{"49 partner: 31 x1 | own", "49 partner trading", "49 own trading"}));
  // Gold in two parts: one stack of 100 on offer.
  Act("Tomas", trade_action::kAdd, kGold, 60);
  Act("Tomas", trade_action::kAdd, kGold, 40);
  LookAll();
  EXPECT_EQ(PlayerOf("Tomas")->TradeOffer, (std::vector<StoredItem>{{kGold, 100}}));

  Act("Mary", trade_action::kAgree);
  EXPECT_EQ(Seen("Mary"), (Lines{"49 own agreed"}));
  EXPECT_EQ(Seen("Tomas"), (Lines{"49 partner agreed"}));
  Act("Tomas", trade_action::kAgree);
  EXPECT_EQ(Seen("Mary"),
            (Lines{"49 partner agreed", "42 removed 31 x1", "41 added 0 x100", "49 done"}));
  EXPECT_EQ(Seen("Tomas"),
            (Lines{"49 own agreed", "42 removed 0 x100", "41 added 31 x1", "49 done"}));
  EXPECT_EQ(Held("Mary", kWoodenSword), 0u);
  EXPECT_EQ(Held("Mary", kGold), 250u);
  EXPECT_EQ(Held("Tomas", kWoodenSword), 2u);
  EXPECT_EQ(Held("Tomas", kGold), 50u);
  // Agreeing again, or adding, after the trade ended moves nothing more.
  Act("Tomas", trade_action::kAgree);
  Act("Mary", trade_action::kAgree);
  Act("Mary", trade_action::kAdd, kGold, 10);
  for (const char* name : {"Mary", "Tomas"}) EXPECT_TRUE(Seen(name).empty()) << name;
  EXPECT_EQ(Held("Mary", kGold), 250u);
  EXPECT_EQ(Held("Tomas", kWoodenSword), 2u);

  // Both were saved, together.
  Settle();
  const auto stored = [&](const std::string& name) {
    return store->LoadCharacter(PlayerOf(name)->Character.Id)->Items;
  };
  EXPECT_EQ(stored("Mary"), ItemsOf("Mary"));
  EXPECT_EQ(stored("Tomas"), ItemsOf("Tomas"));
}

TEST_F(SocialTest, AChangedOfferTakesBackBothAgreements) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  Act("Mary", trade_action::kAgree);
  LookAll();
  Act("Tomas", trade_action::kAdd, kGold, 5);
  EXPECT_EQ(Seen("Mary"),
            (Lines{"49 partner: 0 x5 | own: 31 x1", "49 partner trading", "49 own trading"}));
  // Tomas agrees: Mary's agreement was taken back, so nothing moves yet.
  Act("Tomas", trade_action::kAgree);
  EXPECT_EQ(Seen("Mary"), (Lines{"49 partner agreed"}));
  // Tomas takes his gold back: both agreements go again.
  Act("Tomas", trade_action::kRemove, kGold);
  EXPECT_EQ(Seen("Mary"),
            (Lines{"49 partner | own: 31 x1", "49 partner trading", "49 own trading"}));
  Act("Mary", trade_action::kAgree);
  LookAll();
  EXPECT_EQ(Held("Mary", kWoodenSword), 1u);
  // A gift: nothing in return.
  Act("Tomas", trade_action::kAgree);
  EXPECT_EQ(Seen("Tomas"), (Lines{"49 own agreed", "41 added 31 x1", "49 done"}));
  EXPECT_EQ(Held("Mary", kWoodenSword), 0u);
  EXPECT_EQ(Held("Tomas", kWoodenSword), 2u);
}

TEST_F(SocialTest, AnAbortOrADepartureMovesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  Act("Tomas", trade_action::kAbort);
  EXPECT_EQ(Only(Seen("Mary"), "49 "), (Lines{"49 partner | own: 31 x1", "49 partner trading",
                                              "49 own trading", "49 aborted"}));
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, 0u);

  // Mary agreed, then Tomas leaves the game: nothing moves.
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Tomas", trade_action::kAdd, kGold, 100);
  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  Act("Mary", trade_action::kAgree);
  LookAll();
  Disconnect(*tomas);
  Settle();
  EXPECT_EQ(Told("Mary"), (Lines{"49 aborted"}));
  EXPECT_EQ(Held("Mary", kWoodenSword), 1u);
  EXPECT_EQ(Held("Mary", kGold), 150u);
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, 0u);
  EXPECT_TRUE(PlayerOf("Mary")->TradeOffer.empty());
}

TEST_F(SocialTest, WithoutRoomForWhatComesTheTradeFailsAndNothingMoves) {
  ASSERT_NO_FATAL_FAILURE(Start(Calm(), [](const std::string& name, CharacterRecord& c) {
    if (name == "Tomas") c.Items = FullGrid();
  }));
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  const std::vector<InventoryEntry> mary_before = ItemsOf("Mary"), tomas_before = ItemsOf("Tomas");
  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  Act("Tomas", trade_action::kAdd, kGold, 1);
  Act("Mary", trade_action::kAgree);
  Act("Tomas", trade_action::kAgree);
  for (const char* name : {"Mary", "Tomas"}) {
    const Lines seen = Seen(name);
    EXPECT_EQ(Only(seen, "49 ").back(), "49 aborted") << name;
    EXPECT_TRUE(Only(seen, "41 ").empty()) << name;
    EXPECT_TRUE(Only(seen, "42 ").empty()) << name;
    EXPECT_EQ(Only(seen, "104 ").size(), 1u) << name;
  }
  EXPECT_EQ(ItemsOf("Mary"), mary_before);
  EXPECT_EQ(ItemsOf("Tomas"), tomas_before);
  EXPECT_EQ(PlayerOf("Tomas")->TradePartner, 0u);
}

TEST_F(SocialTest, OfferingWhatIsNotThereOrMayNotBeTradedIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  struct Case {
    uint16_t Type;
    uint32_t Amount;
  };
  // More gold than held (in two steps), the quest item, an item not held.
  for (const Case& c : {Case{kGold, 151}, Case{kEventItem, 1}, Case{kIronMace, 1}}) {
    now += 2000;
    Act("Mary", trade_action::kAdd, c.Type, c.Amount);
    EXPECT_EQ(Only(Seen("Mary"), "104 ").size(), 1u) << c.Type;
    EXPECT_TRUE(Seen("Tomas").empty()) << c.Type;
  }
  Act("Mary", trade_action::kAdd, kGold, 150);
  LookAll();
  now += 2000;
  Act("Mary", trade_action::kAdd, kGold, 1);
  EXPECT_EQ(Only(Seen("Mary"), "104 ").size(), 1u);
  EXPECT_EQ(PlayerOf("Mary")->TradeOffer, (std::vector<StoredItem>{{kGold, 150}}));
  // Removing what is not offered changes nothing.
  Act("Mary", trade_action::kRemove, kWoodenSword);
  EXPECT_TRUE(Seen("Tomas").empty());
}

TEST_F(SocialTest, TradeRequestsAreRefusedByTheirCodes) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TradeAsk("Mary", "Nobody");
  EXPECT_EQ(Seen("Mary"), (Lines{"48 refused 4"}));
  TradeAsk("Mary", "Tomas");
  LookAll();
  TradeAsk("Mary", "Tomas");
  EXPECT_EQ(Seen("Mary"), (Lines{"48 refused 0"}));
  // Too soon after the last request.
  Send("Mary", client_kind::kTradeRequest, TradeAnswerPayload({trade_answer::kAsk, "Lena"}));
  EXPECT_EQ(Seen("Mary"), (Lines{"105 1"}));
  // Lena answers a request she was never sent; Tomas declines.
  TradeAnswerTo("Lena", trade_answer::kAccept, "Mary");
  EXPECT_TRUE(Seen("Lena").empty());
  EXPECT_TRUE(Seen("Mary").empty());
  TradeAnswerTo("Tomas", trade_answer::kDecline, "Mary");
  EXPECT_EQ(Seen("Mary"), (Lines{"48 refused 4"}));
  // The answer came: accepting now opens nothing.
  TradeAnswerTo("Tomas", trade_answer::kAccept, "Mary");
  EXPECT_TRUE(Seen("Mary").empty());
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, 0u);

  // Asking someone trading.
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  TradeAsk("Lena", "Mary");
  EXPECT_EQ(Seen("Lena"), (Lines{"48 refused 3"}));
  Act("Mary", trade_action::kAbort);
  LookAll();
  // Out of sight: more than six tiles away.
  for (int i = 0; i < 7; ++i) StepOf(*lena, "Lena", 1);
  LookAll();
  TradeAsk("Mary", "Lena");
  EXPECT_EQ(Seen("Mary"), (Lines{"48 refused 4"}));
  EXPECT_TRUE(Seen("Lena").empty());
}

TEST_F(SocialTest, AMapChangeEndsTheTrade) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Tomas", trade_action::kAdd, kGold, 10);
  LookAll();
  // Mary walks to the exit at (0, 6) and down into the cellar.
  for (int i = 0; i < 5; ++i) StepOf(*client, "Mary", 3);
  StepOf(*client, "Mary", 4);
  Seen("Mary");
  EXPECT_EQ(PlayerOf("Mary")->Character.Map, kCellar);
  EXPECT_EQ(Only(Seen("Tomas"), "49 "), (Lines{"49 aborted"}));
  EXPECT_EQ(PlayerOf("Tomas")->TradePartner, 0u);
  EXPECT_EQ(Held("Tomas", kGold), 150u);
}

TEST_F(SocialTest, WalkingOutOfReachEndsTheTradeForBoth) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Mary", trade_action::kAdd, kWoodenSword, 1);
  Act("Tomas", trade_action::kAgree);
  LookAll();
  // Six tiles apart is still in reach; the seventh step ends it.
  for (int i = 0; i < 6; ++i) StepOf(*client, "Mary", 1);
  EXPECT_TRUE(Only(Seen("Tomas"), "49 ").empty());
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, SessionOf("Tomas"));
  StepOf(*client, "Mary", 1);
  EXPECT_EQ(Only(Seen("Mary"), "49 "), (Lines{"49 aborted"}));
  EXPECT_EQ(Only(Seen("Tomas"), "49 "), (Lines{"49 aborted"}));
  Act("Mary", trade_action::kAgree);
  EXPECT_EQ(Held("Mary", kWoodenSword), 1u);
  EXPECT_EQ(Held("Tomas", kWoodenSword), 1u);
  EXPECT_EQ(PlayerOf("Tomas")->TradePartner, 0u);
}

TEST_F(SocialTest, DyingEndsTheTradeForBoth) {
  // A wolf that kills with one blow, five tiles from the start.
  ASSERT_NO_FATAL_FAILURE(Start(Calm(), {}, {{6, 1, kWolf, 1, 0, 60000}}));
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  Act("Tomas", trade_action::kAdd, kGold, 10);
  LookAll();
  StepOf(*client, "Mary", 1);
  Wait(*client, 3000);
  EXPECT_EQ(Only(Seen("Mary"), "49 "), (Lines{"49 aborted"}));
  EXPECT_EQ(Only(Seen("Tomas"), "49 "), (Lines{"49 aborted"}));
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, 0u);
  EXPECT_EQ(PlayerOf("Tomas")->TradePartner, 0u);
  EXPECT_EQ(Held("Tomas", kGold), 150u);
}

TEST_F(SocialTest, HostileTradeRequestsAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTrade());
  auto bits = [](std::initializer_list<std::pair<uint32_t, int32_t>> fields) {
    auto p = NewPayload();
    for (auto [value, width] : fields) p->WriteBits(value, width);
    return p;
  };
  Send("Mary", client_kind::kTradeRequest, NewPayload());
  Send("Mary", client_kind::kTradeRequest, bits({{3, 2}, {0, 4}}));  // no such code
  Send("Mary", client_kind::kTradeAction, NewPayload());
  Send("Mary", client_kind::kTradeAction, bits({{9, 4}}));
  Send("Mary", client_kind::kTradeAction, bits({{1, 4}, {31, 10}}));  // no amount
  Act("Mary", trade_action::kAdd, 1023, 1);                           // past the table
  Act("Mary", trade_action::kAdd, kWoodenSword, 0);
  Act("Mary", trade_action::kAdd, kWoodenSword, (1u << 31) - 1);
  Settle();
  EXPECT_TRUE(Only(Seen("Mary"), "49 ").empty());
  EXPECT_TRUE(Seen("Tomas").empty());
  EXPECT_TRUE(PlayerOf("Mary")->TradeOffer.empty());
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
  EXPECT_EQ(PlayerOf("Mary")->TradePartner, SessionOf("Tomas"));
}

}  // namespace
