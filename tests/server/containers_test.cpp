// The locker and the chests: stacks go between the inventory and the container only while it
// is open and in reach, every change reaches the store together with the inventory, a chest's
// changes reach everyone who has it open, and walking away closes both.
#include "tests/server/npc_services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The cases run in order, and each starts from the state the previous one left.
TEST_F(ServicesTest, TheLockerKeepsStacksAndGivesThemBack) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary",
       Carrying({{kGold, 100, 1}, {kFoxPelt, 5, 3}, {kEventItem, 1, 4}, {kBread, 3, 5}}));
  Look(*client, eyes);
  // Nothing is stored before the locker is open.
  LockerStore(*client, kFoxPelt, 1);
  EXPECT_TRUE(Look(*client, eyes).empty());
  Talk(*client, kOrla);
  EXPECT_EQ(Look(*client, eyes), (Lines{"70 locker of 25"}));
  struct Case {
    const char* What;
    std::function<void()> Send;
    Lines Mary;
  };
  // Storing 2 pelts, then 3 bread, then 3 more pelts onto the same entry leaves the entries pelts
  // x5 and bread x3. Retrieving entry 0 returns all 5 pelts and moves bread down to entry 0, so
  // entry 1 is past the end.
  const Case cases[] = {
      {"two pelts",
       [&] { LockerStore(*client, kFoxPelt, 2); },
       {"42 removed 14 x2", "72 add 14 x2"}},
      {"bread", [&] { LockerStore(*client, kBread, 3); }, {"42 removed 487 x3", "72 add 487 x3"}},
      {"the other pelts, onto their entry",
       [&] { LockerStore(*client, kFoxPelt, 3); },
       {"42 removed 14 x3", "72 add 14 x3"}},
      {"gold", [&] { LockerStore(*client, kGold, 10); }, {"72 refused 4"}},
      {"a quest item", [&] { LockerStore(*client, kEventItem, 1); }, {"72 refused 5"}},
      {"more than carried", [&] { LockerStore(*client, kGold, 101); }, {"72 refused 5"}},
      {"an item type past the table", [&] { LockerStore(*client, 1023, 1); }, {"72 refused 5"}},
      {"the pelts back", [&] { LockerRetrieve(*client, 0); }, {"41 added 14 x5", "72 remove 0"}},
      {"past the end", [&] { LockerRetrieve(*client, 1); }, {"72 refused 3"}},
  };
  for (const Case& k : cases) {
    k.Send();
    EXPECT_EQ(Look(*client, eyes), k.Mary) << k.What;
  }
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  EXPECT_EQ(mary.Locker, (std::vector<StoredItem>{{kBread, 3}}));
  EXPECT_EQ(AmountHeld(mary.Items, kFoxPelt), 5u);
  EXPECT_EQ(AmountHeld(mary.Items, kBread), 0u);
  // Each change was saved with the inventory at once: a crash now loses nothing.
  const CharacterRecord stored = Stored("Mary");
  EXPECT_EQ(stored.Locker, mary.Locker);
  EXPECT_EQ(stored.Items, mary.Items);
}

TEST_F(ServicesTest, AFullLockerTakesOnlyMoreOfWhatItHolds) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Items = {{kFoxPelt, 5, 1}, {kBread, 2, 2}};
    // This fills 25 entries with types 100 to 124, and the last entry then becomes one bread.
    for (uint16_t type = 100; type < 125; ++type) c.Locker.push_back({type, 1});
    c.Locker[24] = {kBread, 1};
  });
  Look(*client, eyes);
  Talk(*client, kOrla);
  EXPECT_EQ(Look(*client, eyes).size(), 1u);
  LockerStore(*client, kFoxPelt, 1);
  // Pelts have no entry and there is no free entry, so they are refused. Bread is accepted because
  // it joins entry 24, going from 1 to 3.
  EXPECT_EQ(Look(*client, eyes), (Lines{"72 refused 6"}));
  LockerStore(*client, kBread, 2);
  EXPECT_EQ(Look(*client, eyes), (Lines{"42 removed 487 x2", "72 add 487 x2"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Locker[24], (StoredItem{kBread, 3}));
}

TEST_F(ServicesTest, RetrievingNeedsRoomAndStrength) {
  BuildServices();
  struct Case {
    const char* What;
    std::vector<InventoryEntry> Items;
    std::vector<StoredItem> Locker;
    Lines Answer;
  };
  const Case cases[] = {
      {"a new stack into a full grid", FullGrid(), {{kBread, 1}}, {"72 refused 1"}},
      // 30 maces weigh 255; a new character carries 127 at most.
      {"more than it can carry", {{kGold, 1, 1}}, {{kIronMace, 30}}, {"72 refused 2"}},
      {"past the most a stack holds",
       {{kBread, kMaxStackAmount, 1}},
       {{kBread, 1}},
       {"72 refused 3"}},
  };
  // Look sends every joined client's requests: they live to the end.
  std::vector<std::unique_ptr<TServerConnection>> clients;
  int n = 0;
  for (const Case& k : cases) {
    Eyes eyes;
    // Each case joins a new character, named Keepera, Keeperb and Keeperc in turn, so no inventory
    // carries over between cases. The connections are kept in the vector.
    TServerConnection* c = clients.emplace_back(MakeClient()).get();
    const std::string name = "Keeper" + std::string(1, static_cast<char>('a' + n++));
    Join(*c, eyes, "Acc" + name, name, [&](CharacterRecord& r) {
      r.Items = k.Items;
      r.Locker = k.Locker;
    });
    Talk(*c, kOrla);
    Look(*c, eyes);
    LockerRetrieve(*c, 0);
    EXPECT_EQ(Look(*c, eyes), k.Answer) << k.What;
    // A refused retrieval leaves both the inventory and the locker exactly as they were.
    EXPECT_EQ(ItemsOf(name), k.Items) << k.What;
    EXPECT_EQ(PlayerOf(name)->Character.Locker, k.Locker) << k.What;
  }
}

TEST_F(ServicesTest, TheLockerIsThereAgainAfterLoggingOut) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", Carrying({{kGold, 10, 1}, {kFoxPelt, 5, 3}}));
  Look(*client, eyes);
  Talk(*client, kOrla);
  // Four of the five pelts are stored. After ComeBack logs the account in again, the locker still
  // holds those 4 and the character carries 1.
  LockerStore(*client, kFoxPelt, 4);
  Look(*client, eyes);
  ComeBack(*client, "Alice");
  Settle();
  const Player* back = PlayerOf("Mary");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Character.Locker, (std::vector<StoredItem>{{kFoxPelt, 4}}));
  EXPECT_EQ(AmountHeld(back->Character.Items, kFoxPelt), 1u);
  // Nothing is open in the new session.
  EXPECT_EQ(back->LockerNpc, 0u);
}

TEST_F(ServicesTest, WalkingAwayClosesTheLocker) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", Carrying({{kGold, 10, 1}, {kFoxPelt, 5, 3}}));
  Look(*client, eyes);
  Talk(*client, kOrla);
  Look(*client, eyes);
  // Orla stands at (3, 3): from (7, 1) she is 4 tiles away.
  for (int i = 0; i < 6; ++i) StepOf(*client, "Mary", 1);
  // Six steps with direction 1 take Mary to X 7, four tiles from Orla. That closes the locker, so
  // the store request after it is ignored.
  EXPECT_EQ(PlayerOf("Mary")->Character.X, 7);
  EXPECT_EQ(PlayerOf("Mary")->LockerNpc, 0u);
  Look(*client, eyes);
  LockerStore(*client, kFoxPelt, 1);
  EXPECT_TRUE(Look(*client, eyes).empty());
  EXPECT_TRUE(PlayerOf("Mary")->Character.Locker.empty());
}

TEST_F(ServicesTest, AChestIsSharedByEveryoneWhoHasItOpen) {
  BuildServices();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary",
       Carrying({{kGold, 100, 1},
                 {kFoxPelt, 5, 3},
                 {kFoxBone, 2, 4},
                 {kLeatherGloves, 1, 5},
                 {kEventItem, 1, 6},
                 {kWoodenSword, 1, 7}}));
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  Talk(*client, kTownChestNpc);
  Talk(*tomas, kTownChestNpc);
  // The chest already holds bread x2 and one of type 20, and both openers see the same row.
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"71 chest 1: 487 x2, 20 x1"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"71 chest 1: 487 x2, 20 x1"}));
  struct Case {
    const char* What;
    uint16_t Type;
    uint32_t Amount;
    Lines Mary;
    Lines Tomas;
  };
  // Pelts stack onto their own row, going from 2 to 5. The sword would be a sixth stack and is
  // refused. Refusals reach only Mary, while every accepted change also reaches Tomas.
  const Case cases[] = {
      {"pelts",
       kFoxPelt,
       2,
       {"42 removed 14 x2", "76 chest 1: 487 x2, 20 x1, 14 x2"},
       {"76 chest 1: 487 x2, 20 x1, 14 x2"}},
      {"more pelts, onto their stack",
       kFoxPelt,
       3,
       {"42 removed 14 x3", "76 chest 1: 487 x2, 20 x1, 14 x5"},
       {"76 chest 1: 487 x2, 20 x1, 14 x5"}},
      {"bones",
       kFoxBone,
       2,
       {"42 removed 18 x2", "76 chest 1: 487 x2, 20 x1, 14 x5, 18 x2"},
       {"76 chest 1: 487 x2, 20 x1, 14 x5, 18 x2"}},
      {"gloves, the fifth stack",
       kLeatherGloves,
       1,
       {"42 removed 114 x1", "76 chest 1: 487 x2, 20 x1, 14 x5, 18 x2, 114 x1"},
       {"76 chest 1: 487 x2, 20 x1, 14 x5, 18 x2, 114 x1"}},
      {"a sixth stack", kWoodenSword, 1, {"78 refused 5"}, {}},
      {"a quest item", kEventItem, 1, {"78 refused 4"}, {}},
      {"more than carried", kGold, 101, {"78 refused 4"}, {}},
  };
  for (const Case& k : cases) {
    ChestStore(*client, kTownChest, k.Type, k.Amount);
    EXPECT_EQ(Look(*client, mary_eyes), k.Mary) << k.What;
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Tomas) << k.What;
  }
  // Both reach for the last stack at once: one gets it, the other finds the row empty.
  ChestTake(*client, kTownChest, 4);
  ChestTake(*tomas, kTownChest, 4);
  const Lines mary = Look(*client, mary_eyes), tomas_lines = Look(*tomas, tomas_eyes);
  const Lines shown = {"76 chest 1: 487 x2, 20 x1, 14 x5, 18 x2"};
  const Lines got = {"41 added 114 x1", shown[0]};
  const Lines missed = {"78 refused 3"};
  // Which request is handled first is not fixed. The winner gets the gloves and the new rows, and
  // the loser sees the rows and then a refusal.
  EXPECT_TRUE((mary == got && tomas_lines == Lines{shown[0], missed[0]}) ||
              (mary == Lines{shown[0], missed[0]} && tomas_lines == got))
      << testing::PrintToString(mary) << " / " << testing::PrintToString(tomas_lines);
  EXPECT_EQ(Held("Mary", kLeatherGloves) + Held("Tomas", kLeatherGloves), 1u);
  // The chest and both inventories reached the store together.
  EXPECT_EQ(Stored("Mary").Items, ItemsOf("Mary"));
  EXPECT_EQ(Stored("Tomas").Items, ItemsOf("Tomas"));
  // The stored chest has lost the gloves, matching the two inventories.
  const auto chests = store->LoadChests();
  ASSERT_EQ(chests.count(kTownChest), 1u);
  EXPECT_EQ(chests.at(kTownChest),
            (std::vector<StoredItem>{
                {kBread, 2}, {kSmallHealingPotion, 1}, {kFoxPelt, 5}, {kFoxBone, 2}}));
  // A closed chest hears of no more changes; rows name the contents as they are now.
  ChestClose(*client, kTownChest);
  // After Mary closes the chest, Tomas's take reaches only him, and Mary's own take afterwards
  // gets no answer.
  ChestTake(*tomas, kTownChest, 0);
  EXPECT_TRUE(Look(*client, mary_eyes).empty());
  EXPECT_EQ(Look(*tomas, tomas_eyes),
            (Lines{"41 added 487 x2", "76 chest 1: 20 x1, 14 x5, 18 x2"}));
  ChestTake(*client, kTownChest, 0);
  EXPECT_TRUE(Look(*client, mary_eyes).empty());
}

TEST_F(ServicesTest, WalkingAwayFromAChestClosesIt) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  Talk(*client, kTownChestNpc);
  Look(*client, eyes);
  // The chest stands at (4, 1): three steps down it is still in reach, the fourth is not.
  for (int i = 0; i < 3; ++i) StepOf(*client, "Mary", 3);
  // Three steps with direction 3 leave the chest in reach, so no "77" line appears among what Look
  // returns.
  EXPECT_TRUE(Only(Look(*client, eyes), "77").empty());
  StepOf(*client, "Mary", 3);
  EXPECT_EQ(Only(Look(*client, eyes), "77"), (Lines{"77 close 1"}));
  EXPECT_EQ(PlayerOf("Mary")->OpenChest, 0);
  // Once the chest has closed, a take request is ignored.
  ChestTake(*client, kTownChest, 0);
  EXPECT_TRUE(Look(*client, eyes).empty());
}

}  // namespace
