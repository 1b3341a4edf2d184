// The market on the dev server, through both clients: Mira puts five potions up through the
// sell form, Bram finds them by their type, buys them after the question, and Mira takes the
// gold they earned. Each side sees it, the store holds it, and no gold or potion is made or
// lost on the way.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/windows/feature_windows.h"
#include "game/windows/market_window.h"
#include "tests/game/two_players_fixture.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/npc.h"

namespace {

constexpr int32_t kGold = 0;
constexpr int32_t kPotion = 20;  // Small Healing Potion
constexpr uint32_t kMiraGold = 100, kBramGold = 1000, kMiraPotions = 10;

class MarketEndToEndTest : public TwoPlayersTest {
 protected:
  // Mira and Bram stand beside the market clerk.
  void SetUp() override {
    TwoPlayersTest::SetUp();
    const std::vector<std::pair<uint16_t, uint16_t>> tiles = TilesNear("market", 2);
    ASSERT_EQ(tiles.size(), 2u);
    EnterMiraAndBram(tiles[0], {{kGold, kMiraGold, 1}, {kPotion, kMiraPotions, 3}}, tiles[1],
                     {{{kGold, kBramGold, 1}}});
  }

  ZO_MarketWindow* Market() { return client->View->Windows.Market(); }
  void TalkToTheClerk() {
    TalkTo("Ysolde", [&] { return Market() != nullptr; });
  }
  void PressSlot(const ZO_Control* slot, bool left = true) {
    const int x = static_cast<int>(slot->X()) + 30, y = static_cast<int>(slot->Y()) + 20;
    if (left) {
      Click(x, y);
    } else {
      RightClick(x, y);
    }
  }
  void Sell(const std::vector<std::string>& fields) {
    ClickCentre(Market()->SellButton);
    auto* form = Newest<ZO_MultipleInputBox>(*client);
    ASSERT_NE(form, nullptr);
    for (size_t i = 0; i < fields.size(); ++i) {
      {
        ZO_ToolkitScope scope(*client->Interface);
        form->Fields[i]->SetFocus();
      }
      Type(fields[i]);
    }
    ClickCentre(OkButton(form));
  }
  static std::string Shown(const MarketOffer& o) {
    return std::to_string(o.ItemType) + " x" + std::to_string(o.Amount) + " @" +
           std::to_string(o.Price);
  }
  std::optional<CharacterRecord> Stored(int64_t id) {
    world->WaitForStore();
    return store->LoadCharacter(id);
  }
  int64_t CharacterOf(const std::string& account_name) {
    const std::vector<CharacterRecord> listed =
        store->Characters(store->FindAccount(account_name)->Id);
    return listed.empty() ? 0 : listed.front().Id;
  }
};

TEST_F(MarketEndToEndTest, PotionsPutUpByOneAreBoughtByAnotherAndTheirGoldIsTakenBack) {
  // Mira offers five potions at 12 gold each.
  TalkToTheClerk();
  Sell({"small healing potion", "5", "12"});
  ASSERT_TRUE(PassUntil([&] { return Market()->Model.Own.size() == 1; }, 400));
  EXPECT_EQ(Shown(Market()->Own[0]->Offer), "20 x5 @12");
  EXPECT_EQ(State().Inventory.AmountOf(kPotion), kMiraPotions - 5);
  ASSERT_EQ(Market()->Model.All.size(), 1u);

  // Bram sees the type, asks for its offers and buys the stack.
  SwapClients();
  TalkToTheClerk();
  ASSERT_EQ(Market()->Model.All.size(), 1u);
  EXPECT_EQ(Market()->Items[0]->Item.ItemType, kPotion);
  PressSlot(Market()->Items[0]);
  ASSERT_TRUE(PassUntil([&] { return Market()->Sale[0]->Offer.Amount == 5; }, 400));
  EXPECT_EQ(Shown(Market()->Sale[0]->Offer), "20 x5 @12");
  PressSlot(Market()->Sale[0]);
  // The name is long: the total goes on a line of its own.
  EXPECT_EQ(AnswerYes(), (std::vector<std::string>{"Buy Small Healing Potion",
                                                   "Buy 5 Small Healing Potion for ", "60 gold?"}));
  ASSERT_TRUE(PassUntil([&] { return State().Inventory.AmountOf(kPotion) == 5; }, 400));
  EXPECT_EQ(State().Inventory.AmountOf(kGold), kBramGold - 60);
  EXPECT_EQ(Information(), "[Information] Bought 5 Small Healing Potion for 60 gold");
  // The type is gone from the list once its last offer went.
  EXPECT_TRUE(PassUntil([&] { return Market()->Model.All.empty(); }, 400));
  ClickCentre(Market()->CloseButton);
  EXPECT_EQ(Market(), nullptr);
  SwapClients();

  // Mira's window followed: no own offer left, the gold waits in its slot; she takes it.
  ASSERT_TRUE(PassUntil([&] { return Market()->Gold->Offer.Price == 60; }, 400));
  EXPECT_TRUE(Market()->Model.Own.empty());
  EXPECT_TRUE(Market()->Model.All.empty());
  PressSlot(Market()->Gold, false);
  EXPECT_EQ(AnswerYes(), (std::vector<std::string>{"Retrieve Gold", "Retrieve 60 Gold?"}));
  ASSERT_TRUE(PassUntil([&] { return State().Inventory.AmountOf(kGold) == kMiraGold + 60; }, 400));
  EXPECT_EQ(Information(), "[Information] Retrieved 60 Gold");
  EXPECT_TRUE(PassUntil([&] { return Market()->Gold->Offer.Price == 0; }, 400));
  ClickCentre(Market()->CloseButton);

  // The store: every potion and gold piece where the players see it, nothing left on offer.
  const std::optional<CharacterRecord> mira = Stored(character);
  const std::optional<CharacterRecord> bram = Stored(CharacterOf("bob"));
  ASSERT_TRUE(mira && bram);
  auto held = [](const CharacterRecord& c, int32_t type) {
    uint32_t amount = 0;
    for (const InventoryEntry& e : c.Items) amount += e.Type == type ? e.Amount : 0;
    return amount;
  };
  EXPECT_EQ(held(*mira, kGold), kMiraGold + 60);
  EXPECT_EQ(held(*mira, kPotion), kMiraPotions - 5);
  EXPECT_EQ(held(*bram, kGold), kBramGold - 60);
  EXPECT_EQ(held(*bram, kPotion), 5u);
  const MarketContents market = store->LoadMarket();
  EXPECT_TRUE(market.Offers.empty());
  EXPECT_TRUE(market.Earnings.empty());
}

}  // namespace
