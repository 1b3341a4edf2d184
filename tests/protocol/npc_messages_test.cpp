// The NPC services on the wire: a shop's and a skill master's offer inside the interaction
// message, the shop's and the skill master's requests and results, and the locker's and
// chests' messages.

#include <gtest/gtest.h>

#include <functional>

#include "protocol/container_messages.h"
#include "protocol/messages.h"
#include "protocol/npc_interaction.h"
#include "tests/protocol/round_trip.h"

namespace {

// Builds a shop whose values sit at the edges the writer accepts. The third selling price is 65536
// + 1073741824 - 3 = 1073807357, one buying price is 0, one ingredient amount is 70000 and one
// recipe has no ingredients. The next test pushes each of these past its edge.
ShopInfo Shop() {
  ShopInfo shop;
  shop.Name = "Brom's Smithy";
  shop.Selling = {{31, 250}, {715, 1}, {4, (1u << 16) + (1u << 30) - 3}};
  shop.Buying = {{40, 0}};
  shop.Craftable = {{5, {{12, 2}, {40, 70000}}}, {6, {}}};
  return shop;
}

TEST(NpcMessages, AShopOfferRoundTripsInsideTheInteraction) {
  // NpcRef 1073741823 is 2^30 - 1, the largest reference tried; 2^30 is refused in the next test.
  const auto payload = ShopInteractionPayload((1u << 30) - 1, Shop());
  const auto back = RoundTrip<NpcInteraction>(payload, ReadNpcInteraction);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Service, npc_service::kShop);
  EXPECT_EQ(back->NpcRef, (1u << 30) - 1);
  ASSERT_TRUE(back->Shop);
  const ShopInfo& shop = *back->Shop;
  EXPECT_EQ(shop.Name, "Brom's Smithy");
  ASSERT_EQ(shop.Selling.size(), 3u);
  EXPECT_EQ(shop.Selling[1].Type, 715);
  EXPECT_EQ(shop.Selling[2].Price, (1u << 16) + (1u << 30) - 3);
  ASSERT_EQ(shop.Buying.size(), 1u);
  ASSERT_EQ(shop.Craftable.size(), 2u);
  ASSERT_EQ(shop.Craftable[0].Ingredients.size(), 2u);
  EXPECT_EQ(shop.Craftable[0].Ingredients[1].Amount, 70000u);
  EXPECT_TRUE(shop.Craftable[1].Ingredients.empty());
  // Every shorter prefix of the whole interaction, shop lists included, must read as nothing
  // rather than as a partial shop.
  ExpectCutReadsNothing<NpcInteraction>(payload, ReadNpcInteraction);
}

TEST(NpcMessages, OffersThatDoNotFitTheirFieldsAreNotWritten) {
  ShopInfo price = Shop();
  // Each copy breaks one limit: a price of 1073807358, one above Shop's; item type 1024; 256
  // selling entries; 64 ingredients in one recipe; a name of 64 letters. Every one must make the
  // writer return nullptr.
  price.Selling[0].Price = (1u << 16) + (1u << 30) - 2;
  ShopInfo type = Shop();
  type.Buying[0].Type = 1024;
  ShopInfo list = Shop();
  list.Selling.assign(256, {1, 1});
  ShopInfo ingredients = Shop();
  ingredients.Craftable[1].Ingredients.assign(64, {1, 1});
  ShopInfo name = Shop();
  name.Name.assign(64, 'a');
  for (const ShopInfo& shop : {price, type, list, ingredients, name}) {
    EXPECT_EQ(ShopInteractionPayload(1, shop), nullptr);
  }
  // The same valid shop is refused with NpcRef 2^30, one past the 2^30 - 1 that round-trips above.
  EXPECT_EQ(ShopInteractionPayload(1u << 30, Shop()), nullptr);
  SkillMasterInfo master;
  // Spell 32 is refused, while spells 1 and 24 round-trip in the next test.
  master.Spells = {{32, 0, 0, {}}};
  EXPECT_EQ(SkillMasterInteractionPayload(1, master), nullptr);
  master.Spells = {{1, 0, 0, {}}};
  // A third stat of 1 + 63 + 1023 = 1087 is refused, while stats of 64 and 1000 round-trip in the
  // next test.
  master.Spells[0].Stats[2] = 1 + 63 + 1023;
  EXPECT_EQ(SkillMasterInteractionPayload(1, master), nullptr);
}

TEST(NpcMessages, ASkillMasterOfferRoundTrips) {
  SkillMasterInfo master;
  master.Name = "Aldric";
  // The third value is the minimum level, as the second spell's 269 read back through MinLevel
  // shows; Stats is then filled with six values.
  SpellOffer thunder{1, 120, 3, {}};
  thunder.Stats = {0, 1, 64, 1000, 0, 12};
  master.Spells = {thunder, {24, 0, 269, {}}};
  master.CanForget = false;
  master.CanReset = true;
  const auto payload = SkillMasterInteractionPayload(77, master);
  const auto back = RoundTrip<NpcInteraction>(payload, ReadNpcInteraction);
  // Both the message and its Skills part must be present before any skill field is dereferenced.
  ASSERT_TRUE(back && back->Skills);
  EXPECT_EQ(back->Service, npc_service::kSkillMaster);
  EXPECT_EQ(back->Skills->Name, "Aldric");
  ASSERT_EQ(back->Skills->Spells.size(), 2u);
  EXPECT_EQ(back->Skills->Spells[0].Stats, thunder.Stats);
  EXPECT_EQ(back->Skills->Spells[1].Spell, 24);
  EXPECT_EQ(back->Skills->Spells[1].MinLevel, 269);
  EXPECT_FALSE(back->Skills->CanForget);
  EXPECT_TRUE(back->Skills->CanReset);
  ExpectCutReadsNothing<NpcInteraction>(payload, ReadNpcInteraction);
}

// A guild master's interaction carries only a title, and a priest's carries only the service and
// reference, so neither Shop nor Skills is set.
TEST(NpcMessages, OtherServicesCarryATitleOrNothing) {
  const auto guild = RoundTrip<NpcInteraction>(
      TitledInteractionPayload(npc_service::kGuildMaster, 5, "Guild Hall"), ReadNpcInteraction);
  ASSERT_TRUE(guild);
  EXPECT_EQ(guild->Title, "Guild Hall");
  EXPECT_FALSE(guild->Shop || guild->Skills);
  const auto priest = RoundTrip<NpcInteraction>(PlainInteractionPayload(npc_service::kPriest, 6),
                                                ReadNpcInteraction);
  ASSERT_TRUE(priest);
  EXPECT_EQ(priest->Service, npc_service::kPriest);
  EXPECT_EQ(priest->NpcRef, 6u);
}

TEST(NpcMessages, ShopAndSkillRequestsAndResultsRoundTripAtTheirLimits) {
  // An amount of 255 is the largest bought here; 256 is refused on the next line but one.
  const auto buy = RoundTrip<BuyRequest>(BuyRequestPayload({9, 714, 255}), ReadBuyRequest);
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->Amount, 255u);
  EXPECT_EQ(BuyRequestPayload({9, 714, 256}), nullptr);
  // A sale of 0xFFFFFF, that is 16777215, round-trips, so a sale allows far larger amounts than a
  // purchase.
  const auto sell = RoundTrip<SellRequest>(SellRequestPayload({9, 12, 0xFFFFFF}), ReadSellRequest);
  ASSERT_TRUE(sell);
  EXPECT_EQ(sell->Amount, 0xFFFFFFu);
  const auto craft = RoundTrip<CraftRequest>(CraftRequestPayload({9, 5}), ReadCraftRequest);
  ASSERT_TRUE(craft);
  EXPECT_EQ(craft->Type, 5);

  // TradeResult is built as code, item type, amount and gold. A buy result refuses gold of 1u <<
  // 24, while a sell result below carries 2^30 - 1, so the two gold fields differ in range.
  const auto bought = RoundTrip<TradeResult>(BuyResultPayload({0, 20, 5, 50}), ReadBuyResult);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->Gold, 50u);
  EXPECT_EQ(BuyResultPayload({0, 20, 5, 1u << 24}), nullptr);
  const auto sold =
      RoundTrip<TradeResult>(SellResultPayload({1, 20, 0xFFFFFF, (1u << 30) - 1}), ReadSellResult);
  ASSERT_TRUE(sold);
  EXPECT_EQ(sold->Code, 1);
  EXPECT_EQ(sold->Gold, (1u << 30) - 1);
  ExpectCutReadsNothing<TradeResult>(SellResultPayload({0, 20, 1, 1}), ReadSellResult);

  const auto learn = RoundTrip<LearnRequest>(LearnRequestPayload({3, 24}), ReadLearnRequest);
  ASSERT_TRUE(learn);
  EXPECT_EQ(learn->Spell, 24);
  // Forgetting takes spell 31 here, while 32 is refused on the last line.
  const auto forget = RoundTrip<uint8_t>(ForgetRequestPayload(31), ReadForgetRequest);
  ASSERT_TRUE(forget);
  EXPECT_EQ(*forget, 31);
  EXPECT_EQ(ForgetRequestPayload(32), nullptr);
}

TEST(NpcMessages, LockerAndChestMessagesRoundTrip) {
  const LockerContents locker{25, {{20, 3}, {715, (1u << 31) - 1}}};
  const auto opened = LockerContentsPayload(locker);
  const auto locker_back = RoundTrip<LockerContents>(opened, ReadLockerContents);
  ASSERT_TRUE(locker_back);
  EXPECT_EQ(locker_back->Capacity, 25);
  ASSERT_EQ(locker_back->Stacks.size(), 2u);
  EXPECT_EQ(locker_back->Stacks[1].Amount, (1u << 31) - 1);
  ExpectCutReadsNothing<LockerContents>(opened, ReadLockerContents);

  // Kind 72: the code, then the change read apart.
  const auto added = LockerChangePayload({true, {20, 2}, 0});
  // The change is read in two steps rather than through RoundTrip, so the stream is rewound by
  // hand before the code is read.
  added->Seek(0);
  EXPECT_EQ(ReadContainerCode(*added), 0);
  const auto change = ReadLockerChange(*added);
  ASSERT_TRUE(change);
  EXPECT_TRUE(change->Add);
  EXPECT_EQ(change->Stack.Amount, 2u);
  const auto removed = LockerChangePayload({false, {}, 200});
  removed->Seek(0);
  // The code is read and dropped only to move the stream past it, because ReadLockerChange starts
  // where the code ends.
  ReadContainerCode(*removed);
  const auto removal = ReadLockerChange(*removed);
  ASSERT_TRUE(removal);
  EXPECT_FALSE(removal->Add);
  EXPECT_EQ(removal->Position, 200);

  // Fifteen stacks in container 65535 round-trip, while sixteen stacks are refused below.
  const ChestContents chest{65535, std::vector<StoredStack>(15, {12, 70000})};
  const auto chest_back = RoundTrip<ChestContents>(ChestContentsPayload(chest), ReadChestContents);
  ASSERT_TRUE(chest_back);
  EXPECT_EQ(chest_back->Container, 65535);
  EXPECT_EQ(chest_back->Stacks.size(), 15u);
  EXPECT_EQ(ChestContentsPayload({1, std::vector<StoredStack>(16, {12, 1})}), nullptr);

  // Only Position is set, so Store keeps its default and the retrieval reads back with Store false
  // and position 200.
  LockerTransfer retrieve;
  retrieve.Position = 200;
  const auto transfer =
      RoundTrip<LockerTransfer>(LockerTransferPayload(retrieve), ReadLockerTransfer);
  ASSERT_TRUE(transfer);
  EXPECT_FALSE(transfer->Store);
  EXPECT_EQ(transfer->Position, 200u);
  const auto store =
      RoundTrip<LockerTransfer>(LockerTransferPayload({true, {12, 9}, 0}), ReadLockerTransfer);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Store);
  EXPECT_EQ(store->Stack.Type, 12);
  EXPECT_EQ(store->Stack.Amount, 9u);

  // A take sets only the container and the row, and Store keeps its default.
  ChestTransfer take;
  take.Container = 40000;
  take.Row = 4;
  const auto taken = RoundTrip<ChestTransfer>(ChestTransferPayload(take), ReadChestTransfer);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Container, 40000);
  EXPECT_EQ(taken->Row, 4);
  const auto put =
      RoundTrip<ChestTransfer>(ChestTransferPayload({true, 3, 0, {20, 5}}), ReadChestTransfer);
  ASSERT_TRUE(put);
  EXPECT_TRUE(put->Store);
  EXPECT_EQ(put->Stack.Amount, 5u);
  ExpectCutReadsNothing<ChestTransfer>(ChestTransferPayload({true, 3, 0, {20, 5}}),
                                       ReadChestTransfer);
}

}  // namespace
