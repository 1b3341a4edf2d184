// Residents spoken to and their shops: each role answers with its service, or the resident
// says its line to whoever sees it; a shop sells, buys and crafts only what its lists hold,
// to a player in reach, and the inventory changes exactly as the client's answer says.
#include "tests/server/npc_services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each case is one talk from Mary, with Tomas standing by as a second viewer, so a reply meant
// only for the talker can be told apart from a line spoken to everyone who sees the resident.
TEST_F(ServicesTest, TalkingOpensTheResidentsServiceOrHearsItsLine) {
  BuildServices();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  struct Case {
    const char* What;
    uint32_t Npc;
    Lines Mary;
    Lines Tomas;
  };
  // An empty list means no message reached that client at all. Players join at (1, 1), so Tamsin
  // is 2 tiles away and Brom 29, which is why only Brom's case gets the too-far notice.
  const Case cases[] = {
      {"a shop keeper", kTamsin, {"52 shop Tamsin of npc 1"}, {}},
      {"the skill master", kAldric, {"52 skills Aldric of npc 2"}, {}},
      {"the locker keeper", kOrla, {"70 locker of 25"}, {}},
      {"a chest", kTownChestNpc, {"71 chest 1: 487 x2, 20 x1"}, {}},
      {"a resident with a line",
       kHollis,
       {"16 npc 5: Lovely weather."},
       {"16 npc 5: Lovely weather."}},
      {"a resident without one", kPip, {}, {}},
      {"a shop keeper out of range", kBrom, {"104 [Information] You are too far away."}, {}},
      {"a monster", kFieldRat, {}, {}},
      {"an NPC of another map", kCellarChestNpc, {}, {}},
      {"no NPC at all", 1000, {}, {}},
  };
  // The Look calls before the loop take the join traffic, and each case takes its own afterwards,
  // so every comparison covers only the lines that one talk caused.
  for (const Case& k : cases) {
    now += 2000;  // past the pause between notices
    Talk(*client, k.Npc);
    EXPECT_EQ(Look(*client, mary_eyes), k.Mary) << k.What;
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Tomas) << k.What;
  }
  // Orla and the town chest came earlier in the list. The later cases, including talks that got no
  // answer, leave the locker keeper and the open chest in place.
  EXPECT_EQ(PlayerOf("Mary")->LockerNpc, kOrla);
  EXPECT_EQ(PlayerOf("Mary")->OpenChest, kTownChest);
}

TEST_F(ServicesTest, TheShopsOfferIsItsKeepersStock) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  Talk(*client, kTamsin);
  // The last message Until collects is read as the interaction reply.
  std::vector<Received> got = Until(*client, server_kind::kNpcInteraction);
  const std::optional<NpcInteraction> offer = ReadNpcInteraction(*got.back().Payload);
  ASSERT_TRUE(offer && offer->Shop);
  EXPECT_EQ(offer->Service, npc_service::kShop);
  EXPECT_EQ(offer->NpcRef, kTamsin);
  // Services() builds the same options on each call, so a fresh copy gives the stock Tamsin was
  // made with. She is the first of the two shops.
  const WorldOptions options = Services();
  const ShopStock& stock = options.Shops[0];
  // std::equal over both ranges fails on a length mismatch as well as on any differing pair, so
  // the count and the order must match too.
  auto same = [](const std::vector<ShopItem>& a, const std::vector<ShopItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      return x.Type == y.Type && x.Price == y.Price;
    });
  };
  EXPECT_TRUE(same(offer->Shop->Selling, stock.Selling));
  EXPECT_TRUE(same(offer->Shop->Buying, stock.Buying));
  // Only the first recipe is checked in depth: the gloves, whose first ingredient is three pelts.
  ASSERT_EQ(offer->Shop->Craftable.size(), 2u);
  EXPECT_EQ(offer->Shop->Craftable[0].Type, kLeatherGloves);
  ASSERT_EQ(offer->Shop->Craftable[0].Ingredients.size(), 2u);
  EXPECT_EQ(offer->Shop->Craftable[0].Ingredients[0].Type, kFoxPelt);
  EXPECT_EQ(offer->Shop->Craftable[0].Ingredients[0].Amount, 3u);
}

TEST_F(ServicesTest, BuyingPaysFromTheGoldStackForItemsThatFit) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", Carrying({{kGold, 100, 1}}));
  Look(*client, eyes);
  struct Case {
    const char* What;
    uint32_t Npc;
    uint16_t Type;
    uint32_t Amount;
    Lines Mary;
    uint32_t Gold;  // after it
  };
  // Bread costs 4, so three loaves cost 12 and leave 88 of 100. Twenty potions at 10 cost 200,
  // more than 88, and are refused with code 2. Twenty maces at 1 cost only 20 but are refused with
  // code 1, so that refusal is not about gold. Zero, twenty-one loaves, goods not sold, Brom and
  // the rat get no answer at all. Eight potions at 10 then take 80 of the 88, leaving 8.
  const Case cases[] = {
      {"three loaves", kTamsin, kBread, 3, {"53 bought 487 x3 for 12 code 0"}, 88},
      {"beyond the gold",
       kTamsin,
       kSmallHealingPotion,
       20,
       {"53 bought 20 x20 for 200 code 2"},
       88},
      {"more than a load", kTamsin, kIronMace, 20, {"53 bought 64 x20 for 20 code 1"}, 88},
      {"none", kTamsin, kBread, 0, {}, 88},
      {"more than the prompt offers", kTamsin, kBread, 21, {}, 88},
      {"what the shop does not sell", kTamsin, kWoodenSword, 1, {}, 88},
      {"from a shop out of range", kBrom, kWoodenSword, 1, {}, 88},
      {"from a monster", kFieldRat, kBread, 1, {}, 88},
      {"all the gold", kTamsin, kSmallHealingPotion, 8, {"53 bought 20 x8 for 80 code 0"}, 8},
  };
  // The cases run in order against one character, so each gold figure depends on every case above
  // it.
  for (const Case& k : cases) {
    Buy(*client, k.Npc, k.Type, k.Amount);
    EXPECT_EQ(Look(*client, eyes), k.Mary) << k.What;
    EXPECT_EQ(Held("Mary", kGold), k.Gold) << k.What;
  }
  // New stacks go where the client puts them: the leftmost column with room.
  EXPECT_EQ(ItemsOf("Mary"), (std::vector<InventoryEntry>{
                                 {kGold, 8, 1}, {kBread, 3, 15}, {kSmallHealingPotion, 8, 29}}));
}

TEST_F(ServicesTest, BuyingANewItemIntoAFullGridIsRefused) {
  BuildServices();
  Eyes eyes;
  // The grid has no free cell. Bread is not among its stacks, as the assert below shows, so a loaf
  // would need a new cell.
  std::vector<InventoryEntry> full = FullGrid();
  full[0].Amount = 1000;
  Join(*client, eyes, "Alice", "Mary", Carrying(full));
  Look(*client, eyes);
  ASSERT_EQ(Held("Mary", kBread), 0u);
  Buy(*client, kTamsin, kBread, 1);
  // The refusal still quotes the price, 4 for one loaf, with code 1, and the grid stays exactly as
  // it was.
  EXPECT_EQ(Look(*client, eyes), (Lines{"53 bought 487 x1 for 4 code 1"}));
  EXPECT_EQ(ItemsOf("Mary"), full);
}

TEST_F(ServicesTest, SellingTakesWhatIsCarriedForGold) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary",
       Carrying({{kGold, 10, 1}, {kFoxPelt, 5, 3}, {kBread, 2, 4}, {kWoodenSword, 1, 5}}));
  Look(*client, eyes);
  struct Case {
    const char* What;
    uint32_t Npc;
    uint16_t Type;
    uint32_t Amount;
    Lines Mary;
    uint32_t Gold, Pelts;
  };
  // Pelts fetch 6: two bring 12, taking gold from 10 to 22 and pelts from 5 to 3. Selling four of
  // the three left is refused with code 1 and changes nothing. The last three bring 18, so gold
  // ends at 40.
  const Case cases[] = {
      {"two pelts", kTamsin, kFoxPelt, 2, {"54 sold 14 x2 for 12 code 0"}, 22, 3},
      {"more pelts than carried", kTamsin, kFoxPelt, 4, {"54 sold 14 x4 for 24 code 1"}, 22, 3},
      {"none", kTamsin, kFoxPelt, 0, {}, 22, 3},
      {"what the shop does not buy", kTamsin, kWoodenSword, 1, {}, 22, 3},
      {"to a shop keeper out of range", kBrom, kFoxPelt, 1, {}, 22, 3},
      {"the last pelts", kTamsin, kFoxPelt, 3, {"54 sold 14 x3 for 18 code 0"}, 40, 0},
  };
  for (const Case& k : cases) {
    Sell(*client, k.Npc, k.Type, k.Amount);
    EXPECT_EQ(Look(*client, eyes), k.Mary) << k.What;
    EXPECT_EQ(Held("Mary", kGold), k.Gold) << k.What;
    EXPECT_EQ(Held("Mary", kFoxPelt), k.Pelts) << k.What;
  }
  // Selling the whole stack removes the pelt entry rather than leaving it at zero.
  EXPECT_EQ(StackOf(ItemsOf("Mary"), kFoxPelt), nullptr);
}

TEST_F(ServicesTest, SellingForMoreGoldThanTheStackHoldsIsRefused) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", Carrying({{kGold, kMaxStackAmount - 3, 1}, {kBread, 2, 3}}));
  Look(*client, eyes);
  // Bread sells at 2, so two loaves would add 4 to a gold stack three short of the limit, one too
  // many: refused with code 1. One loaf adds 2 and leaves gold one below the limit.
  Sell(*client, kTamsin, kBread, 2);
  EXPECT_EQ(Look(*client, eyes), (Lines{"54 sold 487 x2 for 4 code 1"}));
  Sell(*client, kTamsin, kBread, 1);
  EXPECT_EQ(Look(*client, eyes), (Lines{"54 sold 487 x1 for 2 code 0"}));
  EXPECT_EQ(Held("Mary", kGold), kMaxStackAmount - 1);
}

TEST_F(ServicesTest, CraftingTakesEveryIngredientAndAddsWhatIsMade) {
  BuildServices();
  std::vector<InventoryEntry> full = FullGrid();
  const auto bone = std::find_if(full.begin(), full.end(),
                                 [](const InventoryEntry& e) { return e.Type == kFoxBone; });
  ASSERT_NE(bone, full.end());
  // The bone stack is raised to 2 so that using one bone for the boots leaves its cell filled.
  // With a single bone the cell might empty and make room, and the full-grid refusal would not be
  // what the case tests.
  bone->Amount = 2;
  struct Case {
    const char* What;
    std::vector<InventoryEntry> Items;
    uint16_t Made;
    Lines Answer;
    std::vector<InventoryEntry> After;
  };
  // Gloves need three pelts and one bone. From four pelts one is left, the single bone is used up
  // and its entry goes, and the gloves take a new cell at 15. Without the bone the answer is code
  // 2 and nothing changes. Bread is not on Tamsin's recipe list, so crafting it gets no answer.
  const Case cases[] = {
      {"without the fox bone",
       {{kGold, 1, 1}, {kFoxPelt, 4, 3}},
       kLeatherGloves,
       {"55 crafted 114 code 2"},
       {{kGold, 1, 1}, {kFoxPelt, 4, 3}}},
      {"with every ingredient",
       {{kGold, 1, 1}, {kFoxPelt, 4, 3}, {kFoxBone, 1, 4}},
       kLeatherGloves,
       {"42 removed 14 x3", "42 removed 18 x1", "41 added 114 x1", "55 crafted 114 code 0"},
       {{kGold, 1, 1}, {kFoxPelt, 1, 3}, {kLeatherGloves, 1, 15}}},
      {"boots into a full grid", full, kHideBoots, {"55 crafted 63 code 1"}, full},
      {"what the shop does not make", {{kBread, 5, 1}}, kBread, {}, {{kBread, 5, 1}}},
  };
  // Look sends every joined client's requests: they live to the end.
  std::vector<std::unique_ptr<TServerConnection>> clients;
  int n = 0;
  for (const Case& k : cases) {
    Eyes eyes;
    // Each case joins a fresh character, because each needs its own starting items.
    TServerConnection* c = clients.emplace_back(MakeClient()).get();
    // Names run Craftera, Crafterb and so on, one per case, so no two joins share a character.
    const std::string name = "Crafter" + std::string(1, static_cast<char>('a' + n++));
    Join(*c, eyes, "Acc" + name, name, Carrying(k.Items));
    Look(*c, eyes);
    Craft(*c, kTamsin, k.Made);
    EXPECT_EQ(Look(*c, eyes), k.Answer) << k.What;
    EXPECT_EQ(ItemsOf(name), k.After) << k.What;
  }
}

}  // namespace

namespace {

// Cut writes a fixed bit pattern of the given width and pads it to a byte. The result is a payload
// shorter than a whole request of the kind it is sent as.
std::unique_ptr<TBitStream> Cut(uint32_t bits) {
  auto payload = NewPayload();
  payload->WriteBits(0x2A, bits);
  payload->PadToByte();
  return payload;
}

TEST_F(ServicesTest, HostileRequestsChangeNothing) {
  BuildServices();
  Eyes eyes;
  const std::vector<InventoryEntry> items = {{kGold, 500, 1}, {kFoxPelt, 5, 3}, {kFoxBone, 2, 4}};
  Join(*client, eyes, "Alice", "Mary", Carrying(items));
  Look(*client, eyes);
  // Opening Orla's locker and the town chest first lets locker and chest requests reach their own
  // checks, so the refused ones answer with a code rather than silence.
  Talk(*client, kOrla);
  Talk(*client, kTownChestNpc);
  Look(*client, eyes);
  struct Case {
    const char* What;
    std::function<void()> Send;
    Lines Answer;
  };
  // Only three cases get a reply: storing type 1023 in the locker, storing it in the open chest,
  // and asking for row 15 of the open chest. Malformed payloads, wrong targets and chests not open
  // get none.
  const Case cases[] = {
      {"a cut talk", [&] { client->SendMessage(client_kind::kTalk, Cut(8)); }, {}},
      {"a cut purchase", [&] { client->SendMessage(client_kind::kShopBuy, Cut(16)); }, {}},
      {"a cut sale", [&] { client->SendMessage(client_kind::kShopSell, Cut(8)); }, {}},
      {"a cut craft", [&] { client->SendMessage(client_kind::kCraft, NewPayload()); }, {}},
      {"a cut locker request",
       [&] { client->SendMessage(client_kind::kLockerTransfer, NewPayload()); },
       {}},
      {"a cut chest closing", [&] { client->SendMessage(client_kind::kChestClosed, Cut(8)); }, {}},
      {"a cut chest request",
       [&] { client->SendMessage(client_kind::kChestTransfer, Cut(8)); },
       {}},
      {"a cut learn request", [&] { client->SendMessage(client_kind::kLearnSkill, Cut(8)); }, {}},
      {"a cut forget request",
       [&] { client->SendMessage(client_kind::kForgetSkill, NewPayload()); },
       {}},
      {"a reset with fields",
       [&] { client->SendMessage(client_kind::kResetCharacter, Cut(8)); },
       {}},
      {"a purchase from a monster", [&] { Buy(*client, kFieldRat, kBread, 1); }, {}},
      {"a sale to another map's NPC", [&] { Sell(*client, kCellarChestNpc, kFoxPelt, 1); }, {}},
      {"crafting at a monster", [&] { Craft(*client, kFieldRat, kLeatherGloves); }, {}},
      {"learning from a chest", [&] { Learn(*client, kTownChestNpc, 2); }, {}},
      {"a purchase of type 1023", [&] { Buy(*client, kTamsin, 1023, 1); }, {}},
      {"a sale of type 1023", [&] { Sell(*client, kTamsin, 1023, 1); }, {}},
      {"crafting type 1023", [&] { Craft(*client, kTamsin, 1023); }, {}},
      {"storing type 1023 in the locker", [&] { LockerStore(*client, 1023, 1); }, {"72 refused 5"}},
      {"storing type 1023 in the chest",
       [&] { ChestStore(*client, kTownChest, 1023, 1); },
       {"78 refused 4"}},
      {"a chest not open", [&] { ChestTake(*client, kCellarChest, 0); }, {}},
      {"storing in a chest not open", [&] { ChestStore(*client, 77, kFoxPelt, 1); }, {}},
      {"a row past the window", [&] { ChestTake(*client, kTownChest, 15); }, {"78 refused 3"}},
      {"closing a chest not open", [&] { ChestClose(*client, kCellarChest); }, {}},
  };
  for (const Case& k : cases) {
    k.Send();
    EXPECT_EQ(Look(*client, eyes), k.Answer) << k.What;
  }
  // After all cases the items, the empty locker and the open chest are unchanged, and a ping is
  // still answered, so none of the requests ended the connection.
  EXPECT_EQ(ItemsOf("Mary"), items);
  EXPECT_TRUE(PlayerOf("Mary")->Character.Locker.empty());
  EXPECT_EQ(PlayerOf("Mary")->OpenChest, kTownChest);
  EXPECT_EQ(Ask(*client, client_kind::kPing, NewPayload()).Type, server_kind::kPingAnswer);
}

}  // namespace
