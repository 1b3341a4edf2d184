// What the players carry on the dev server: items picked up within reach, into the grid and
// under the weight limit, a monster's loot kept for its killer a while, items dropped near the
// player for everyone in sight, stacks moved in the grid, junked and used, and requests that
// name what the character does not hold.
#include "protocol/item_requests.h"
#include "tests/server/items_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Mary starts on the meadow's start tile (1, 1), so the first three cases are her own tile, a
// diagonal neighbour and a side neighbour. (3, 1) is two columns away: the drop there is accepted,
// since drops reach two tiles, but the pick-up is refused with code 0 and the gold stays for
// later. A successful pick-up answers with the item's disappearance ("15 item 0") before the "20
// picked up" line.
TEST_F(ItemsTest, PickingUpReachesTheOwnTileAndItsNeighboursOldestFirst) {
  BuildField();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);

  struct Case {
    uint16_t X, Y;
    Lines Answer;
  };
  const Case cases[] = {
      {1, 1, {"15 item 0", "20 picked up 0 x10"}},
      {2, 2, {"15 item 0", "20 picked up 0 x10"}},
      {0, 1, {"15 item 0", "20 picked up 0 x10"}},
      {3, 1, {"23 refused 0"}},
  };
  // Each round drops 10 gold and takes it back, so the amount held is unchanged after every
  // accepted case.
  for (const Case& k : cases) {
    Drop(*client, k.X, k.Y, kGold, 10);
    // The drop answers with the dropper's own confirmation and the item's appearance in her
    // awareness list, and with no drop notice.
    ASSERT_EQ(Look(*client, eyes),
              (Lines{"19 dropped 0 x10",
                     "14 item 0 at " + std::to_string(k.X) + "," + std::to_string(k.Y)}));
    PickUp(*client, k.X, k.Y);
    EXPECT_EQ(Look(*client, eyes), k.Answer) << k.X << "," << k.Y;
  }
  // The far one: asked for on another map, then from beside it.
  PickUp(*client, 3, 1, kCellar);
  EXPECT_EQ(Look(*client, eyes), (Lines{"23 refused 0"}));
  // Direction 1 is +X, so Mary moves from (1, 1) to (2, 1) and the gold left at (3, 1) becomes a
  // neighbour.
  StepOf(*client, "Mary", 1);
  PickUp(*client, 3, 1);
  EXPECT_EQ(Look(*client, eyes), (Lines{"15 item 0", "20 picked up 0 x10"}));
  // Every round returned its 10 and the refused 10 came back just above, so the starting 150 is
  // whole again.
  EXPECT_EQ(Held("Mary", kGold), 150u);
  // An empty tile: nothing.
  PickUp(*client, 2, 1);
  EXPECT_TRUE(Look(*client, eyes).empty());

  // Two items on one tile come back in the order they were dropped.
  Drop(*client, 2, 2, kGold, 5);
  Drop(*client, 2, 2, kWoodenSword, 1);
  // Discards the drop confirmations so the next look holds only the pick-up's lines.
  Look(*client, eyes);
  PickUp(*client, 2, 2);
  EXPECT_EQ(Look(*client, eyes), (Lines{"15 item 0", "20 picked up 0 x5"}));
  PickUp(*client, 2, 2);
  EXPECT_EQ(Look(*client, eyes), (Lines{"15 item 31", "20 picked up 31 x1"}));
  // The sword is 1 x 3, so taking it back must find a free column three rows high without
  // overlapping any other stack.
  EXPECT_TRUE(FitsTheGrid(ItemsOf("Mary")));
}

// Tomas, on the default client, drops his sword each round and takes it back, so the same sword is
// offered to each character in turn. Mary's full grid refuses it with code 2. Mira's load refuses
// it with code 3: eight tunics at 120 tenths are 96, and the sword's 105 tenths tip her over the
// limit the comment gives. Gold weighs nothing and joins an existing stack, so both still take it.
TEST_F(ItemsTest, PickingUpStopsAtAFullGridAndAtTheWeightLimit) {
  BuildField();
  struct Case {
    const char* Account;
    const char* Name;
    std::function<void(CharacterRecord&)> Carry;
    Lines SwordAnswer;
  };
  const Case cases[] = {
      {"Alice", "Mary", [](CharacterRecord& c) { c.Items = FullGrid(); }, {"23 refused 2"}},
      {"Anna",
       "Mira",
       [](CharacterRecord& c) {
         // 100 + 2 per level with no strength; eight tunics weigh 96.
         c.BaseStats[kStrength] = 0;
         // Gold in place 1 gives the gold later in the round a stack to join.
         c.Items = {{kGold, 1, 1}, {kClothTunic, 8, 3}};
       },
       {"23 refused 3"}},
  };
  Eyes tomas_eyes;
  Join(*client, tomas_eyes, "Bertram", "Tomas");
  // Join registers each connection by pointer for Look's flush, so the connections are kept here
  // until the test ends.
  std::vector<std::unique_ptr<TServerConnection>> clients;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Eyes eyes;
    TServerConnection& c = *clients.emplace_back(MakeClient());
    Join(c, eyes, k.Account, k.Name, k.Carry);
    // A copy taken before the round, to show that the refused pick-up changes nothing.
    const std::vector<InventoryEntry> before = ItemsOf(k.Name);

    Drop(*client, 1, 1, kWoodenSword, 1);
    // Clears the sighting of the dropped sword from this character's eyes before the pick-up.
    Look(c, eyes);
    PickUp(c, 1, 1);
    EXPECT_EQ(Look(c, eyes), k.SwordAnswer);
    EXPECT_EQ(ItemsOf(k.Name), before);
    PickUp(*client, 1, 1);
    // Tomas's look also holds sightings and disappearances, so only the pick-up confirmation is
    // compared.
    EXPECT_EQ(Only(Look(*client, tomas_eyes), "20 "), (Lines{"20 picked up 31 x1"}));
    // Gold weighs nothing and joins the stack there is.
    Drop(*client, 1, 1, kGold, 20);
    Look(c, eyes);
    PickUp(c, 1, 1);
    EXPECT_EQ(Look(c, eyes), (Lines{"15 item 0", "20 picked up 0 x20"}));
    // The new amount must be the old gold stack plus the 20, not a second stack.
    EXPECT_EQ(Held(k.Name, kGold), AmountHeld(before, kGold) + 20);
    // Drains Tomas's lines for this round, so the next round's filter sees only new messages.
    Look(*client, tomas_eyes);
  }
}

// Calm gives the rat drop 0 (gold) at a chance of 100, so its death always leaves one gold stack.
// Mary kills it and is its owner. Tomas, standing at (1, 1) beside the rat's tile (2, 1), is
// refused with a line naming Mary for at least 29 s after the kill and gets the gold once 30 s
// have passed.
TEST_F(ItemsTest, AMonstersLootIsItsKillersForAWhileAndTheKillerIsTold) {
  BuildField({{2, 1, kRat, 1, 0, 600000}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*tomas, tomas_eyes);

  Lines mary_saw;
  // At most 20 swings half a second apart; the loop stops as soon as npc 1 is no longer alive.
  for (int swing = 0; swing < 20 && world->FindNpc(1)->State == NpcState::kAlive; ++swing) {
    now += 500;
    Swing(*client);
    for (const std::string& line : Look(*client, mary_eyes)) mary_saw.push_back(line);
  }
  // The rat's drop must be the only item on the ground, so the first entry is the loot.
  ASSERT_EQ(world->AllItems().size(), 1u);
  const GroundItem loot = world->AllItems().begin()->second;
  EXPECT_EQ(loot.Type, kGold);
  const std::string amount = std::to_string(loot.Amount);
  // The killer's notice alone carries the ", own" flag; Tomas gets no drop notice at all.
  EXPECT_EQ(Only(mary_saw, "74 "), (Lines{"74 0 x" + amount + " by an npc, sound, own"}));
  EXPECT_TRUE(Only(Look(*tomas, tomas_eyes), "74 ").empty());

  // Tomas stands beside it: refused, naming Mary, until the protection ends.
  PickUp(*tomas, 2, 1);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"23 protected by Mary"}));
  // Still protected 29 s after the kill.
  now += 29000;
  PickUp(*tomas, 2, 1);
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "23 "), (Lines{"23 protected by Mary"}));
  // One more second, 30 s in all, and the protection has run out.
  now += 1000;
  PickUp(*tomas, 2, 1);
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "20 "), (Lines{"20 picked up 0 x" + amount}));
  // Tomas's starting 150 gold plus the whole loot, and the ground is left empty.
  EXPECT_EQ(Held("Tomas", kGold), 150 + loot.Amount);
  EXPECT_TRUE(world->AllItems().empty());
}

// Same kill as above, but the killer asks at once and gets the whole loot with no waiting.
TEST_F(ItemsTest, TheKillerMayTakeItsLootAtOnce) {
  BuildField({{2, 1, kRat, 1, 0, 600000}});
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  for (int swing = 0; swing < 20 && world->FindNpc(1)->State == NpcState::kAlive; ++swing) {
    now += 500;
    Swing(*client);
  }
  Look(*client, eyes);
  ASSERT_EQ(world->AllItems().size(), 1u);
  const uint32_t amount = world->AllItems().begin()->second.Amount;
  PickUp(*client, 2, 1);
  EXPECT_EQ(Only(Look(*client, eyes), "20 "), (Lines{"20 picked up 0 x" + std::to_string(amount)}));
}

// Mary stands at (1, 1). A drop reaches two tiles (3, 3) but not three (4, 1); it must land on a
// walkable tile of her own map within the 40 x 12 rows, so (0, 3), the wall BuildField places, and
// row 12 are refused with code 0. She holds 140 gold when 141 is asked, so the amount is refused
// with code 2, like an item she lacks; the event item is refused with code 1. Only onlookers get
// the "74 ... by a player" notice.
TEST_F(ItemsTest, DropsGoOnAWalkableTileNearThePlayerForEveryoneInSight) {
  BuildField();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);

  struct Case {
    const char* What;
    DropRequest Request;
    Lines Mary;
    Lines Tomas;
  };
  const Case cases[] = {
      {"two tiles away",
       {kMeadow, 3, 3, kGold, 10},
       {"19 dropped 0 x10", "14 item 0 at 3,3"},
       {"14 item 0 at 3,3", "74 0 x10 by a player"}},
      {"three tiles away", {kMeadow, 4, 1, kGold, 10}, {"22 refused 0"}, {}},
      {"onto a wall", {kMeadow, 0, 3, kGold, 10}, {"22 refused 0"}, {}},
      {"off the map", {kMeadow, 1, 12, kGold, 10}, {"22 refused 0"}, {}},
      {"on another map", {kCellar, 1, 1, kGold, 10}, {"22 refused 0"}, {}},
      {"more than held", {kMeadow, 1, 1, kGold, 141}, {"22 refused 2"}, {}},
      {"an item not held", {kMeadow, 1, 1, kSmallHealingPotion, 1}, {"22 refused 2"}, {}},
      {"an event item", {kMeadow, 1, 1, kEventItem, 1}, {"22 refused 1"}, {}},
      {"the whole stack",
       {kMeadow, 1, 2, kWoodenSword, 1},
       {"19 dropped 31 x1", "14 item 31 at 1,2"},
       {"14 item 31 at 1,2", "74 31 x1 by a player"}},
  };
  for (const Case& k : cases) {
    client->SendMessage(client_kind::kDrop, DropRequestPayload(k.Request));
    EXPECT_EQ(Look(*client, mary_eyes), k.Mary) << k.What;
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Tomas) << k.What;
  }
  // What is left: the 10 gold dropped at (3, 3) is gone, the sword went whole, and the event items
  // were never dropped.
  EXPECT_EQ(ItemsOf("Mary"), (std::vector<InventoryEntry>{{kGold, 140, 1}, {kEventItem, 3, 16}}));

  // A tile holds a few items at most.
  for (int i = 0; i < 8; ++i) Drop(*client, 2, 1, kGold, 1);
  EXPECT_EQ(Only(Look(*client, mary_eyes), "19 ").size(), 8u);
  Drop(*client, 2, 1, kGold, 1);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"22 refused 2"}));
  // 140 less the eight coins that went down; the refused ninth stays held.
  EXPECT_EQ(Held("Mary", kGold), 132u);
}

// After the last coin the stack stays in the grid with amount 0 in its place, and picking the gold
// up again refills that same entry instead of adding a new one.
TEST_F(ItemsTest, GoldDroppedToTheLastCoinKeepsItsPlaceAsTheClientDoes) {
  BuildField();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  Drop(*client, 1, 1, kGold, 150);
  Look(*client, eyes);
  // The client's gold stack stays at 0 in its two cells, so a new stack goes elsewhere.
  EXPECT_EQ(ItemsOf("Mary")[0], (InventoryEntry{kGold, 0, 1}));
  // The zero stack changes nothing about other drops: the event item is still refused with code 1.
  Drop(*client, 1, 1, kEventItem, 1);
  EXPECT_EQ(Look(*client, eyes), (Lines{"22 refused 1"}));
  PickUp(*client, 1, 1);
  EXPECT_EQ(Look(*client, eyes), (Lines{"15 item 0", "20 picked up 0 x150"}));
  EXPECT_EQ(ItemsOf("Mary")[0], (InventoryEntry{kGold, 150, 1}));
}

// The grid is 14 places wide and numbered from 1, so place 15 is column 0 of row 1 and 2 + 14 is
// the event items' place. A move that overlaps another stack, leaves the grid or names place 0
// keeps the sword at 15. A move to place 3 (column 2, rows 0 to 2) succeeds, and so does a move to
// 17, which overlaps only the sword's own cells. No move, taken or refused, sends an answer.
TEST_F(ItemsTest, AStackMovesOnlyWithinTheGridAndOverNoOtherStack) {
  BuildField();
  Eyes eyes;
  // Gold in columns 0 and 1 of row 0, the sword in column 0 of rows 1 to 3, the event
  // items beside it.
  Join(*client, eyes, "Alice", "Mary");
  ASSERT_EQ(ItemsOf("Mary"), (std::vector<InventoryEntry>{
                                 {kGold, 150, 1}, {kWoodenSword, 1, 15}, {kEventItem, 3, 16}}));
  struct Case {
    const char* What;
    uint16_t Type;
    uint8_t Place;
    uint8_t Expected;  // the sword's place afterwards
  };
  const Case cases[] = {
      {"over the gold", kWoodenSword, 2, 15},
      {"over the event items", kWoodenSword, 2 + 14, 15},
      {"past the bottom row", kWoodenSword, 43, 15},
      {"place 0", kWoodenSword, 0, 15},
      {"past the last place", kWoodenSword, 60, 15},
      {"into free cells", kWoodenSword, 3, 3},
      {"onto its own cells, shifted by a row", kWoodenSword, 17, 17},
  };
  for (const Case& k : cases) {
    Move(*client, k.Type, k.Place);
    EXPECT_TRUE(Look(*client, eyes).empty()) << k.What;
    EXPECT_EQ(StackOf(ItemsOf("Mary"), kWoodenSword)->Place, k.Expected) << k.What;
  }
  // A stack the character does not have moves nowhere.
  Move(*client, kSmallHealingPotion, 30);
  Look(*client, eyes);
  EXPECT_EQ(StackOf(ItemsOf("Mary"), kSmallHealingPotion), nullptr);
  EXPECT_TRUE(FitsTheGrid(ItemsOf("Mary")));
}

// Only the first 50 gold goes, leaving 100; asking for 101 of those, zero gold or a potion not
// held is refused with no answer. Unlike dropping, event items can be junked, and so can the whole
// sword stack.
TEST_F(ItemsTest, JunkDestroysWhatIsHeldAndNothingElse) {
  BuildField();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  struct Case {
    ItemAmount Junk;
    Lines Answer;
  };
  const Case cases[] = {
      {{kGold, 50}, {"21 junked 0 x50"}},
      {{kGold, 101}, {}},
      {{kGold, 0}, {}},
      {{kSmallHealingPotion, 1}, {}},
      {{kEventItem, 3}, {"21 junked 2 x3"}},
      {{kWoodenSword, 1}, {"21 junked 31 x1"}},
  };
  for (const Case& k : cases) {
    client->SendMessage(client_kind::kJunk, JunkRequestPayload(k.Junk));
    EXPECT_EQ(Look(*client, eyes), k.Answer) << k.Junk.Type << " x" << k.Junk.Amount;
  }
  EXPECT_EQ(ItemsOf("Mary"), (std::vector<InventoryEntry>{{kGold, 100, 1}}));
}

// Mary starts at 40 HP and 10 TP. Two small healing potions take her to 70 and then 100, and the
// mana potion to 25. A second potion in the same millisecond does nothing and is kept, while one a
// second later works. A healing potion at full health, a scroll with no effect, a sword, a potion
// not held and type 1023 consume nothing.
TEST_F(ItemsTest, UsingAPotionHealsOrRestoresAndConsumesOneOnlyWhenItHelps) {
  WorldOptions options = Calm();
  // No regeneration gets in the way of the numbers.
  options.RegenerationMs = 1u << 30;
  options.TpRegenerationMs = 1u << 30;
  BuildField({}, options);
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Hp = 40;
    c.Tp = 10;
    c.Items = {{kSmallHealingPotion, 2, 1},
               {kSmallManaPotion, 1, 2},
               {kMediumHealingPotion, 1, 3},
               {kScrollOfReturn, 1, 4},
               {kWoodenSword, 1, 5}};
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*tomas, tomas_eyes);
  Look(*client, mary_eyes);

  struct Case {
    const char* What;
    // Added to the clock before each case, so the delays add up from the first potion.
    uint32_t After;  // ms since the last case
    uint16_t Type;
    Lines Answer;
  };
  const Case cases[] = {
      {"a healing potion", 0, kSmallHealingPotion, {"42 removed 20 x1", "27 me loses -30, 11"}},
      {"another at once", 0, kSmallHealingPotion, {}},
      {"another a second later",
       1000,
       kSmallHealingPotion,
       {"42 removed 20 x1", "27 me loses -30, 15"}},
      {"a mana potion", 1000, kSmallManaPotion, {"42 removed 37 x1", "92 me regains 15"}},
      {"a healing potion at full health",
       1000,
       kMediumHealingPotion,
       {"104 [Information] Your health is already full."}},
      {"a scroll that does nothing yet",
       2000,
       kScrollOfReturn,
       {"104 [Information] Nothing happens. This item has no use yet."}},
      {"a sword", 2000, kWoodenSword, {}},
      {"a potion not held", 2000, kSmallHealingPotion, {}},
      {"an item type past the table", 2000, 1023, {}},
  };
  for (const Case& k : cases) {
    now += k.After;
    client->SendMessage(client_kind::kUseItem, UseItemRequestPayload(k.Type));
    // A heal arrives as an HP change with a negative loss and a mana potion as a TP change read as
    // "regains".
    EXPECT_EQ(Look(*client, mary_eyes), k.Answer) << k.What;
  }
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  EXPECT_EQ(mary.Hp, 100);
  EXPECT_EQ(mary.Tp, 25);
  // Both small healing potions and the mana potion are gone; the medium potion and the scroll
  // stayed because they did nothing.
  EXPECT_EQ(mary.Items,
            (std::vector<InventoryEntry>{
                {kMediumHealingPotion, 1, 3}, {kScrollOfReturn, 1, 4}, {kWoodenSword, 1, 5}}));
  // Who sees her sees her heal.
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "27 "),
            (Lines{"27 Mary loses -30, 11", "27 Mary loses -30, 15"}));
}

// Only usable items whose names contain one of the food or potion words are checked; each must
// carry an effect of kind 2 or 3 with a positive parameter.
TEST_F(ItemsTest, EveryFoodAndPotionOfTheTableRestoresSomething) {
  // What a player eats or drinks must do something; scrolls and toys may wait.
  const std::string kinds[] = {"Potion", "Elixir", "Bread", "Apple",  "Cheese", "Meat",    "Pie",
                               "Stew",   "Soup",   "Cake",  "Carrot", "Cookie", "Bandage", "Salve"};
  // Counted so that the test cannot pass by matching no names at all.
  int checked = 0;
  for (int32_t type = 0; type < ZO_ItemCount; ++type) {
    const ZO_ItemData& item = ItemTable[static_cast<size_t>(type)];
    if (item.Class != kClassUsable) continue;
    const bool food = std::any_of(std::begin(kinds), std::end(kinds), [&](const std::string& k) {
      return item.Name.find(k) != std::string_view::npos;
    });
    if (!food) continue;
    ++checked;
    const auto effects = ItemEffectView(type);
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const ZO_BuffEffect& e) {
      return (e.Kind == 2 || e.Kind == 3) && e.Param > 0;
    })) << item.Name;
  }
  // At least 20 names must match the words.
  EXPECT_GE(checked, 20);
}

// Each request is either cut short (too few fields or none) or names something the character
// lacks. Unreadable requests get no answer; readable ones that name an unknown type, amount 0,
// slot 15 or the empty item get their refusal code. Afterwards items and equipment are unchanged,
// Mary is still playing and nothing lies on the ground.
TEST_F(ItemsTest, RequestsNamingWhatTheCharacterLacksChangeNothing) {
  BuildField();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  const CharacterRecord before = PlayerOf("Mary")->Character;
  // Writes each (value, width) pair as that many bits, then pads to a whole byte, giving a payload
  // that stops before the fields the request needs.
  auto bits = [](std::initializer_list<std::pair<uint32_t, int32_t>> fields) {
    auto p = NewPayload();
    for (const auto& [value, width] : fields) p->WriteBits(value, width);
    p->PadToByte();
    return p;
  };
  struct Case {
    const char* What;
    uint8_t Kind;
    std::unique_ptr<TBitStream> Payload;
    Lines Answer;
  };
  // Not const, because each payload is moved out when it is sent.
  Case cases[] = {
      {"pick-up without fields", client_kind::kPickUp, NewPayload(), {}},
      {"pick-up cut short", client_kind::kPickUp, bits({{kMeadow, 10}, {1, 10}}), {}},
      {"drop without fields", client_kind::kDrop, NewPayload(), {}},
      {"drop cut short", client_kind::kDrop, bits({{kMeadow, 10}, {1, 10}, {1, 10}, {0, 10}}), {}},
      {"drop of type 1023",
       client_kind::kDrop,
       DropRequestPayload({kMeadow, 1, 1, 1023, 1}),
       {"22 refused 2"}},
      {"drop of none",
       client_kind::kDrop,
       DropRequestPayload({kMeadow, 1, 1, kGold, 0}),
       {"22 refused 2"}},
      {"move without fields", client_kind::kMoveItem, NewPayload(), {}},
      {"move of type 1023", client_kind::kMoveItem, MoveItemRequestPayload({1023, 30}), {}},
      {"junk cut short", client_kind::kJunk, bits({{kGold, 10}, {5, 8}}), {}},
      {"junk of type 1023", client_kind::kJunk, JunkRequestPayload({1023, 1}), {}},
      {"use without fields", client_kind::kUseItem, NewPayload(), {}},
      {"use of type 1023", client_kind::kUseItem, UseItemRequestPayload(1023), {}},
      {"equip cut short", client_kind::kEquip, bits({{kWoodenSword, 8}}), {}},
      {"equip of type 1023", client_kind::kEquip, WearRequestPayload({1023, 8}), {"36 refused 3"}},
      {"equip into slot 15",
       client_kind::kEquip,
       WearRequestPayload({kWoodenSword, 15}),
       {"36 refused 3"}},
      {"unequip without fields", client_kind::kUnequip, NewPayload(), {}},
      {"unequip of type 1023",
       client_kind::kUnequip,
       WearRequestPayload({1023, 8}),
       {"37 refused 2"}},
      {"unequip of the empty item",
       client_kind::kUnequip,
       WearRequestPayload({kNoneItem, 7}),
       {"37 refused 2"}},
      {"unequip from slot 15",
       client_kind::kUnequip,
       WearRequestPayload({kWoodenSword, 15}),
       {"37 refused 2"}},
      {"character information without a name", client_kind::kCharacterInfo, NewPayload(), {}},
  };
  for (Case& k : cases) {
    // Checks each payload was built, since a null one would be moved into SendMessage.
    ASSERT_NE(k.Payload, nullptr) << k.What;
    client->SendMessage(k.Kind, std::move(k.Payload));
    EXPECT_EQ(Look(*client, eyes), k.Answer) << k.What;
  }
  const CharacterRecord& after = PlayerOf("Mary")->Character;
  // Compared with the copy taken before the first request.
  EXPECT_EQ(after.Items, before.Items);
  EXPECT_EQ(after.Equipment, before.Equipment);
  // None of the bad requests ended Mary's session.
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
  EXPECT_TRUE(world->AllItems().empty());
}

}  // namespace
