// The NPC services in the client: the interaction window and its menu, a shop's pages and
// results, the skill master's pages, the locker and the chest window, against a scripted
// server (MORVANE_UPDATE_GOLDEN=1 rewrites the pictures).

#include <gtest/gtest.h>

#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/view/hud.h"
#include "game/windows/chest_window.h"
#include "game/windows/interaction_window.h"
#include "game/windows/skill_master_pages.h"
#include "game/windows/trade_item.h"
#include "library/frame_buffer.h"
#include "protocol/container_messages.h"
#include "protocol/npc_interaction.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"

namespace {

constexpr int32_t kGold = 0, kPotion = 20, kElixir = 21, kWoodenSword = 31, kOre = 12;
constexpr int32_t kSnakeFang = 40, kFoxFang = 41, kTunic = 5, kPlate = 4, kBow = 130;
// NPC references the server hands to the shop and the skill master; each request test checks that
// the same number comes back in NpcRef.
constexpr uint32_t kShopRef = 4711, kMasterRef = 99;
constexpr int32_t kSmallThunder = 1, kSelfHeal = 3;

// Screen X of the centre of inventory column col: the page origin plus the grid offset plus col
// whole cells plus half a cell. For example, column 2 lands 2.5 cells right of the grid's left
// edge, so a drag starts inside the slot and not on a border.
int CellX(int col) {
  return kInventoryPageX + kGridLeft + kCellSize * col + kCellSize / 2;
}
// Screen Y of the centre of inventory row row, built the same way as CellX.
int CellY(int row) {
  return kInventoryPageY + kGridTop + kCellSize * row + kCellSize / 2;
}

// The main page's counts in the first test follow from this shop. It sells two types ("2 items in
// store") and has two recipes ("2 items craftable"). Of its three bought types only ore is held,
// so it shows "1 items accepted".
ShopInfo TownShop() {
  ShopInfo shop;
  shop.Name = "Tamsin's Goods";
  // Pairs are {type, price}; the buy page shows the sword's price as "250 gold".
  shop.Selling = {{kPotion, 10}, {kWoodenSword, 250}};
  // Of three types bought, the player holds only ore.
  shop.Buying = {{kSnakeFang, 4}, {kOre, 7}, {kFoxFang, 3}};
  // The plate needs ore (held) and a snake fang (missing).
  shop.Craftable = {{kPlate, {{kOre, 2}, {kSnakeFang, 1}}}, {kTunic, {{kOre, 1}}}};
  return shop;
}

// The player already knows Self Heal, so only Small Thunder is left to learn and only Self Heal
// can be forgotten.
SkillMasterInfo Master() {
  SkillMasterInfo master;
  master.Name = "Aldric";
  // The requirements page shows these numbers as "120 gold" and "Level 3"; the stats array is
  // filled in below.
  SpellOffer thunder{kSmallThunder, 120, 3, {}};
  thunder.Stats[5] = 12;  // charisma only
  master.Spells = {thunder, {kSelfHeal, 0, 0, {}}};
  return master;
}

// Logs in as Mira with fixed items, records every sound the interface plays and shows the
// inventory page, so that the drag helpers hit real inventory cells.
class NpcServicesTest : public InWorldTest {
 protected:
  // Runs before the welcome is delivered, so these fields become the player's starting state.
  void BeforeEntering() override {
    welcome.Name = "Mira";
    welcome.Level = 4;
    // Entries are {type, amount, slot}; the later drags pick the ore from column 2 and the potions
    // from column 4.
    welcome.Items = {{kGold, 100, 1}, {kOre, 5, 3}, {kPotion, 2, 5}};
    welcome.MaxWeight = 200;
    // -1 marks an empty spell slot; only slot 0 holds a spell, so Self Heal counts as learned and
    // Small Thunder does not.
    welcome.Spells.fill(-1);
    welcome.Spells[0] = kSelfHeal - 1;  // the welcome counts spells from 0
    welcome.Hotkeys.fill(kNoneItem);
  }
  // The sound player is swapped in before any window opens, so that every sound the tests check
  // reaches `sounds`. The page is then switched and one Pass runs before the test body.
  void SetUp() override {
    InWorldTest::SetUp();
    client->Interface->SoundPlayer = [this](int32_t sound) { sounds.push_back(sound); };
    client->View->Hud.ShowPage(GameHud::kInventoryPage);
    Pass();
  }
  // Each accessor reads live client state every time, and the tests rely on a null result to see
  // that a window closed.
  ZO_NPC_InteractionWindow* Window() { return InteractionWindow(*client->Game); }
  ZO_ContainerWindow* Chest() { return client->View->Windows.Chest(); }
  // An empty string when no information bar exists, so the comparison fails instead of
  // dereferencing null.
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }
  // The text of the newest line in the system chat list, or "" if that list has no line yet.
  std::string LastStatusLine() {
    const auto& lines = client->Game->Chat->Lists[ZO_ChatWindow::kSystem]->ChatLines;
    return lines.Last != nullptr && lines.Last->Data != nullptr ? lines.Last->Data->Message : "";
  }
  // An ASSERT in a void helper ends only the helper, so callers still check Window() where it
  // matters.
  void OpenShop() {
    Deliver(server_kind::kNpcInteraction, ShopInteractionPayload(kShopRef, TownShop()));
    ASSERT_NE(Window(), nullptr);
  }
  // The two lines of a large point, or its single text.
  std::string Lines(size_t i) {
    // at() throws for an index past Points, so a shorter menu fails the test instead of reading
    // past the end.
    auto* point = Window()->Points.at(i);
    // A large point's two lines are joined by " | ". A small point gives its label text, and any
    // other point gives "".
    if (auto* large = dynamic_cast<ZO_SymbolMenuPoint*>(point); large && large->Line1) {
      return large->Line1->Text + " | " + large->Line2->Text;
    }
    if (auto* small = dynamic_cast<ZO_SmallMenuPoint*>(point); small && small->Label) {
      return small->Label->Text;
    }
    return "";
  }
  // A press on a row of the menu, at (x, y) within the row.
  void PressRow(size_t row, int32_t x = 100, int32_t y = 8) {
    ZO_NPC_InteractionWindow* w = Window();
    ASSERT_NE(w, nullptr);
    Click(static_cast<int>(w->X()) + 22 + x,
          static_cast<int>(w->Y()) + 48 + static_cast<int>(row) * w->RowHeight() + y);
  }

  // Every sound number played since SetUp, in order; the tests read the last one.
  std::vector<int32_t> sounds;
};

TEST_F(NpcServicesTest, AShopOpensOnItsMainPageAndCountsWhatThePlayerCanSell) {
  OpenShop();
  ZO_NPC_InteractionWindow* w = Window();
  EXPECT_EQ(w->TitleLabel->Text, "Tamsin's Goods");
  EXPECT_EQ(w->NpcRef, kShopRef);
  // The open shop counts as the one interaction window.
  EXPECT_EQ(client->Interface->InteractionWindowCount, 1);
  ASSERT_EQ(w->Points.size(), 3u);
  EXPECT_EQ(Lines(0), "Buy item(s) | 2 items in store");
  EXPECT_EQ(Lines(1), "Sell item(s) | 1 items accepted");
  EXPECT_EQ(Lines(2), "Craft item(s) | 2 items craftable");
  // The main page has nothing to go back to, so only its close button shows.
  EXPECT_FALSE(w->BackButton->Visible);
  EXPECT_TRUE(w->CloseButton->Visible);
  // A second interaction while one is open opens nothing and replaces nothing.
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, Master()));
  EXPECT_EQ(Window(), w);
  EXPECT_EQ(Window()->NpcRef, kShopRef);
  // The craft page names recipes with their ingredient count and the gender of clothes.
  PressRow(2);
  ASSERT_EQ(Window()->Points.size(), 2u);
  EXPECT_EQ(Lines(0), "Gold Plate (f) | 2 ingredient(s)");
  EXPECT_EQ(Lines(1), "Cloth Tunic (m) | 1 ingredient(s)");
  EXPECT_TRUE(Window()->BackButton->Visible);
  EXPECT_FALSE(Window()->CloseButton->Visible);
  // The close button of a sub-page deletes the window.
  ClickCentre(Window()->CloseButton2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(client->Interface->InteractionWindowCount, 0);
}

// Nothing is sold, no bought type is held and there are no recipes, so the main page gets no point
// at all.
TEST_F(NpcServicesTest, AShopThatOffersNothingShowsAnEmptyMainPage) {
  ShopInfo shop;
  shop.Name = "Closed";
  shop.Buying = {{kSnakeFang, 4}};
  // The window still opens, only with an empty menu.
  Deliver(server_kind::kNpcInteraction, ShopInteractionPayload(kShopRef, shop));
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->Points.empty());
}

TEST_F(NpcServicesTest, BuyingAsksForAtMostTwentyAndSendsTheAmount) {
  OpenShop();
  PressRow(0);
  ASSERT_EQ(Window()->Points.size(), 2u);
  // Rows follow the order of Selling: row 0 is the potion and row 1 the sword.
  EXPECT_EQ(Lines(1), "Wooden Sword | 250 gold");
  Draw();
  // Compares the top 640 by 309 pixels with the stored picture; an empty string means they match.
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "shop_buy_page"),
      "");
  // Hovering over a row does nothing; a press opens the prompt at 1 of at most 20.
  window->Inject([&](platform::WindowEventSink& sink) {
    // The move goes through the platform event sink. The two Passes let the client handle it
    // before the check that no prompt opened.
    sink.OnMouseMove(static_cast<int>(Window()->X()) + 120, static_cast<int>(Window()->Y()) + 60);
  });
  Pass();
  Pass();
  EXPECT_EQ(Newest<ZO_DropWindow>(*client), nullptr);
  PressRow(0);
  ZO_DropWindow* prompt = Newest<ZO_DropWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  // The cap is 20 even though 100 gold pays for only 10 potions at 10 each.
  EXPECT_EQ(prompt->MaxAmount, 20);
  EXPECT_EQ(prompt->AmountField->Text, "1");
  ConfirmAmount(prompt, "3");
  auto buys = Requests(client_kind::kShopBuy, ReadBuyRequest);
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0].NpcRef, kShopRef);
  EXPECT_EQ(buys[0].Type, kPotion);
  EXPECT_EQ(buys[0].Amount, 3u);
  // The window stays on the buy page.
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->Points.size(), 2u);
  // An amount that cannot be read buys one.
  PressRow(1);
  // An empty amount field still sends a request, for one item.
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "");
  buys = Requests(client_kind::kShopBuy, ReadBuyRequest);
  ASSERT_EQ(buys.size(), 2u);
  EXPECT_EQ(buys[1].Type, kWoodenSword);
  EXPECT_EQ(buys[1].Amount, 1u);
}

TEST_F(NpcServicesTest, SellingOffersWhatIsHeldAndReturnsToTheMainPage) {
  OpenShop();
  PressRow(1);
  // One row, because ore is the only bought type the player holds.
  ASSERT_EQ(Window()->Points.size(), 1u);
  EXPECT_EQ(Lines(0), "Obsidian Ore | 7 gold");
  PressRow(0);
  ZO_DropWindow* prompt = Newest<ZO_DropWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  // The cap is the 5 ore the player holds.
  EXPECT_EQ(prompt->MaxAmount, 5);
  ConfirmAmount(prompt, "4");
  auto sells = Requests(client_kind::kShopSell, ReadSellRequest);
  ASSERT_EQ(sells.size(), 1u);
  EXPECT_EQ(sells[0].NpcRef, kShopRef);
  EXPECT_EQ(sells[0].Type, kOre);
  EXPECT_EQ(sells[0].Amount, 4u);
  ASSERT_NE(Window(), nullptr);
  // After the sale the window is back on the three-point main page.
  EXPECT_EQ(Window()->Points.size(), 3u);
  EXPECT_FALSE(Window()->BackButton->Visible);
}

TEST_F(NpcServicesTest, CraftingChecksEveryIngredientBeforeAsking) {
  OpenShop();
  PressRow(2);
  // The plate lacks its snake fang: the box lists every ingredient, the held ore too.
  PressRow(0);
  // The newest large message box is the ingredient list that the plate's press opened.
  auto* box = Newest<ZO_LargeMessageBox>(*client);
  ASSERT_NE(box, nullptr);
  std::vector<std::string> texts;
  // Walks the box's child list until a null node or a node without data, keeping only the text
  // labels.
  for (auto* node = box->Window->Children->First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    if (auto* label = dynamic_cast<ZO_TextLabel*>(node->Data)) texts.push_back(label->Text);
  }
  // Every ingredient is listed, held or not, after a blank line.
  const std::vector<std::string> expected = {"Ingredients for Gold Plate",
                                             "You don't have all ingredients.", "",
                                             "+ 2 Obsidian Ore", "+ 1 Snake Fang"};
  EXPECT_EQ(texts, expected);
  // A missing ingredient stops the craft before any request is sent.
  EXPECT_TRUE(received[client_kind::kCraft].empty());
  // The test deletes the box itself, then one Pass runs before the next press.
  delete box;
  Pass();
  // The tunic's one ore is held: the prompt's OK sends the craft.
  PressRow(1);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  // Only the prompt's OK sends the craft.
  ClickCentre(OkButton(prompt));
  auto crafts = Requests(client_kind::kCraft, ReadCraftRequest);
  ASSERT_EQ(crafts.size(), 1u);
  EXPECT_EQ(crafts[0].NpcRef, kShopRef);
  EXPECT_EQ(crafts[0].Type, kTunic);
}

TEST_F(NpcServicesTest, ShopResultsChangeGoldAndItemsAndTellThePlayer) {
  ZO_Inventory& inventory = State().Inventory;
  // Five arrows' worth at 10 each: 50 gold leave, the potions arrive.
  Deliver(server_kind::kShopBuyResult, BuyResultPayload({0, kPotion, 5, 50}));
  EXPECT_EQ(inventory.AmountOf(kGold), 50u);
  EXPECT_EQ(inventory.AmountOf(kPotion), 7u);
  EXPECT_EQ(LastStatusLine(), "You bought 5 Small Healing Potion");
  EXPECT_EQ(Information(), "[Information] You bought 5 Small Healing Potion");
  // 5 ore at 7 each is 35 gold, so gold goes from 50 to 85 and no ore is left.
  Deliver(server_kind::kShopSellResult, SellResultPayload({0, kOre, 5, 35}));
  EXPECT_EQ(inventory.AmountOf(kGold), 85u);
  EXPECT_FALSE(inventory.HasItem(kOre, 1));
  EXPECT_EQ(LastStatusLine(), "You sold 5 Obsidian Ore");
  Deliver(server_kind::kCraftResult, CraftResultPayload({0, kTunic}));
  // A successful craft plays sound 27.
  EXPECT_EQ(sounds.empty() ? -1 : sounds.back(), 27);
  EXPECT_EQ(LastStatusLine(), "You crafted Cloth Tunic");
  // The information bar names the count of 1, which the chat line leaves out.
  EXPECT_EQ(Information(), "[Information] You crafted 1 Cloth Tunic");
  // The inventory itself changes only by the items messages.
  EXPECT_FALSE(inventory.HasItem(kTunic, 1));

  // Each case is a result kind, a nonzero code and the warning that code must show.
  struct Refusal {
    uint8_t Kind;
    uint8_t Code;
    const char* Text;
  };
  const Refusal refusals[] = {
      {server_kind::kShopBuyResult, 1,
       "[Warning] Not enough inventory space to buy the requested items"},
      {server_kind::kShopBuyResult, 2,
       "[Warning] You don't have enough gold to buy the requested items"},
      {server_kind::kShopSellResult, 3, "[Warning] Failed to sell item"},
      {server_kind::kCraftResult, 1, "[Warning] Not enough inventory space to craft item"},
      {server_kind::kCraftResult, 5, "[Warning] Failed to craft item"},
  };
  for (const Refusal& r : refusals) {
    // Buy and sell results share one TradeResult; a craft result takes only the code and the type.
    const TradeResult result{r.Code, kPotion, 1, 10};
    Deliver(r.Kind, r.Kind == server_kind::kShopBuyResult ? BuyResultPayload(result)
                    : r.Kind == server_kind::kShopSellResult
                        ? SellResultPayload(result)
                        : CraftResultPayload({r.Code, kPotion}));
    // On a failure, the kind and code are printed to show which case broke.
    EXPECT_EQ(Information(), r.Text) << int(r.Kind) << " " << int(r.Code);
  }
  // Still 85: no refusal moved any gold.
  EXPECT_EQ(inventory.AmountOf(kGold), 85u);
}

TEST_F(NpcServicesTest, SixLargePointsScrollByOne) {
  ShopInfo shop = TownShop();
  // Six potion offers.
  shop.Selling.assign(6, {kPotion, 10});
  OpenShop();
  // OpenShop always delivers the town shop, so its window is deleted and a Pass runs. A new
  // interaction arriving while one is open would be ignored.
  delete Window();
  Pass();
  Deliver(server_kind::kNpcInteraction, ShopInteractionPayload(kShopRef, shop));
  PressRow(0);
  ASSERT_EQ(Window()->Points.size(), 6u);
  // Five large points fit, so six scroll by 6 - 5 = 1.
  EXPECT_EQ(Window()->Scroll->Maximum, 1);
  EXPECT_FALSE(Window()->Points[5]->Visible);
  Window()->Scroll->SetValue(1);
  EXPECT_TRUE(Window()->Points[5]->Visible);
  EXPECT_FALSE(Window()->Points[0]->Visible);
  // Scrolled by one, the sixth point sits in the fifth place: 48 pixels below the window's top
  // plus four rows of 38.
  EXPECT_EQ(Window()->Points[5]->Y(), Window()->Y() + 48 + 4 * 38);
  // Five need none.
  shop.Selling.resize(5);
  delete Window();
  Pass();
  Deliver(server_kind::kNpcInteraction, ShopInteractionPayload(kShopRef, shop));
  PressRow(0);
  // Five points fit the page, so there is nothing to scroll.
  EXPECT_EQ(Window()->Scroll->Maximum, 0);
}

TEST_F(NpcServicesTest, AnOfferNamingAnItemPastTheTableIsDropped) {
  ShopInfo shop = TownShop();
  // Item type 1000 is past the item table, so the whole shop is refused and no window opens.
  shop.Selling.push_back({1000, 5});
  Deliver(server_kind::kNpcInteraction, ShopInteractionPayload(kShopRef, shop));
  EXPECT_EQ(Window(), nullptr);
  SkillMasterInfo master = Master();
  // Spell 30 likewise makes the master's interaction be dropped.
  master.Spells.push_back({30, 1, 1, {}});
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, master));
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(NpcServicesTest, TheSkillMasterTeachesWhatIsNotYetOnTheBar) {
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, Master()));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->TitleLabel->Text, "Aldric");
  ASSERT_EQ(Window()->Points.size(), 3u);
  // Self Heal is on the bar already: one spell to learn, without the plural.
  EXPECT_EQ(Lines(0), "Learn | 1 spell to learn");
  EXPECT_EQ(Lines(1), "Forget | 1 spell learned");
  // The third point is always the reset.
  EXPECT_EQ(Lines(2), "Forget all | Reset your character");
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "skill_master"),
      "");
  PressRow(0);
  ASSERT_EQ(Window()->Points.size(), 1u);
  // The icon part does nothing; the lower line shows the requirements: only charisma.
  PressRow(0, 30, 20);
  EXPECT_EQ(Window()->Points.size(), 1u);
  EXPECT_EQ(Newest<ZO_PromptWindow>(*client), nullptr);
  // At y 25 the press lands on the row's lower line and opens the requirements as small rows. At y
  // 5 (below) it lands on the upper line, which asks to learn.
  PressRow(0, 100, 25);
  ASSERT_TRUE(Window()->SmallRows);
  std::vector<std::string> rows;
  for (size_t i = 0; i < Window()->Points.size(); ++i) rows.push_back(Lines(i));
  // The spell's name, then the stats that are not zero, the level and the gold, separated by blank
  // rows.
  const std::vector<std::string> expected = {
      "Small Thunder [All]", "", "12 charisma", "", "Level 3", "120 gold"};
  EXPECT_EQ(rows, expected);
  // Back to the main page, then learn: the prompt's OK sends the spell and closes the window.
  ClickCentre(Window()->BackButton);
  PressRow(0);
  PressRow(0, 100, 5);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  auto learns = Requests(client_kind::kLearnSkill, ReadLearnRequest);
  ASSERT_EQ(learns.size(), 1u);
  EXPECT_EQ(learns[0].NpcRef, kMasterRef);
  EXPECT_EQ(learns[0].Spell, kSmallThunder);
  // Confirming the learn also closes the window.
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(NpcServicesTest, ASpellWithoutRequirementsAndAMasterWithEverySpellLearnt) {
  SkillMasterInfo master = Master();
  // Only Self Heal is offered, and it is already known, so nothing is left to learn.
  master.Spells = {{kSelfHeal, 0, 0, {}}};
  // Without forget and reset, the Learn point is the only one.
  master.CanForget = false;
  master.CanReset = false;
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, master));
  ASSERT_EQ(Window()->Points.size(), 1u);
  // A count of zero takes the plural.
  EXPECT_EQ(Lines(0), "Learn | 0 spells to learn");
  PressRow(0);
  EXPECT_TRUE(Window()->Points.empty());
  // The requirements of a spell that asks nothing: its name and two empty rows.
  Window()->SetMenu(RequirementsPage({kSelfHeal, 0, 0, {}}), true);
  ASSERT_EQ(Window()->Points.size(), 3u);
  EXPECT_EQ(Lines(0), "Self Heal [All]");
}

TEST_F(NpcServicesTest, ForgettingTakesTheSpellByItsFullNameInAnyCase) {
  // SpellByName matches the whole name in any case. "None" gives 0, and a mere prefix gives -1.
  EXPECT_EQ(SpellByName("sMaLL tHUNDER"), kSmallThunder);
  EXPECT_EQ(SpellByName("None"), 0);
  EXPECT_EQ(SpellByName("Small"), -1);
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, Master()));
  PressRow(1);
  auto* box = Newest<ZO_InputBox>(*client);
  ASSERT_NE(box, nullptr);
  struct Case {
    const char* Typed;
    const char* Title;
  };
  // Both an unknown name and "None" (spell 0) are invalid. A real spell that is not on the bar is
  // "Not learned".
  for (const Case& c : {Case{"None", "Invalid skill"}, Case{"Fire Wall", "Invalid skill"},
                        Case{"small thunder", "Not learned"}}) {
    box->Field->Text = c.Typed;
    ClickCentre(OkButton(box));
    EXPECT_EQ(NoticeTitle(), c.Title) << c.Typed;
    CloseNotice();
    // After each notice the same input box stays open for another try.
    EXPECT_EQ(Newest<ZO_InputBox>(*client), box);
  }
  EXPECT_TRUE(received[client_kind::kForgetSkill].empty());
  box->Field->Text = "SELF heal";
  ClickCentre(OkButton(box));
  auto forgets = Requests(client_kind::kForgetSkill, ReadForgetRequest);
  ASSERT_EQ(forgets.size(), 1u);
  // The request carries spell number 3, while the welcome stored it as 2.
  EXPECT_EQ(forgets[0], kSelfHeal);
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(NpcServicesTest, TheResetLinkSendsTheResetAndCloses) {
  Deliver(server_kind::kNpcInteraction, SkillMasterInteractionPayload(kMasterRef, Master()));
  PressRow(2);
  // Twelve rows fill the page: no scrolling; the link is the last.
  ASSERT_EQ(Window()->Points.size(), 12u);
  EXPECT_EQ(Window()->Scroll->Maximum, 0);
  PressRow(11);
  // The reset link sends the reset at once, with no prompt.
  EXPECT_EQ(received[client_kind::kResetCharacter].size(), 1u);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(NpcServicesTest, TheLockerListsItsStacksAndFollowsItsChanges) {
  // Capacity 25, holding two stacks: 3 potions and 1 elixir.
  LockerContents locker{25, {{kPotion, 3}, {kElixir, 1}}};
  Deliver(server_kind::kLockerOpened, LockerContentsPayload(locker));
  ZO_NPC_InteractionWindow* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsLockerWindow());
  EXPECT_EQ(w->LockerCapacity(), 25);
  // The title is the owner's name, then stacks over capacity.
  EXPECT_EQ(w->TitleLabel->Text, "Mira's Locker [2/25]");
  EXPECT_EQ(Lines(0), "Small Healing Potion | x 3");
  // Opening the locker plays sound 4.
  EXPECT_EQ(sounds.empty() ? -1 : sounds.back(), 4);
  EXPECT_EQ(Information(),
            "[Information] You opened your locker. Drag and drop a item to store or click it to "
            "retrieve.");
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "locker"),
            "");
  // More of a stored type: the count stays; a new type counts one more; a removal shifts.
  Deliver(server_kind::kLockerChanged, LockerChangePayload({true, {kPotion, 2}, 0}));
  EXPECT_EQ(Window()->TitleLabel->Text, "Mira's Locker [2/25]");
  EXPECT_EQ(Lines(0), "Small Healing Potion | x 5");
  Deliver(server_kind::kLockerChanged, LockerChangePayload({true, {kOre, 4}, 0}));
  EXPECT_EQ(Window()->TitleLabel->Text, "Mira's Locker [3/25]");
  // Removing position 0 drops the potions, so the elixir moves up to row 0.
  Deliver(server_kind::kLockerChanged, LockerChangePayload({false, {}, 0}));
  EXPECT_EQ(Window()->TitleLabel->Text, "Mira's Locker [2/25]");
  EXPECT_EQ(Lines(0), "Medium Healing Potion | x 1");
  // A press asks for the stack back by its position; the locker has no main page to go back to.
  PressRow(1);
  auto transfers = Requests(client_kind::kLockerTransfer, ReadLockerTransfer);
  ASSERT_EQ(transfers.size(), 1u);
  EXPECT_FALSE(transfers[0].Store);
  // The request names the row's position and not its item type.
  EXPECT_EQ(transfers[0].Position, 1u);
  Window()->GoBack();
  EXPECT_EQ(Window()->Points.size(), 2u);
  // A stack dropped onto the world is stored after the amount prompt.
  DragTo(CellX(2), CellY(0), 300, 150);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "2");
  transfers = Requests(client_kind::kLockerTransfer, ReadLockerTransfer);
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_TRUE(transfers[1].Store);
  EXPECT_EQ(transfers[1].Stack.Type, kOre);
  EXPECT_EQ(transfers[1].Stack.Amount, 2u);
  EXPECT_TRUE(received[client_kind::kDrop].empty());
}

TEST_F(NpcServicesTest, LockerChangesWithoutTheLockerAndItsRefusals) {
  // Code 0 without a locker window reads nothing more and changes nothing.
  Deliver(server_kind::kLockerChanged, LockerChangePayload({true, {kPotion, 2}, 0}));
  EXPECT_EQ(Window(), nullptr);
  const char* texts[] = {"Not enough inventory space to retrieve item from locker",
                         "You have too much weight to retrieve the item from your locker",
                         "You can't retrieve this item from your locker",
                         "You can't store gold in your locker",
                         "You can't store this item in your locker",
                         "Locker is full",
                         "You can't store any more of this item in your locker"};
  // Codes 1 to 7 select texts[code - 1], shown with the "[Warning] " prefix.
  for (uint8_t code = 1; code <= 7; ++code) {
    Deliver(server_kind::kLockerChanged, ContainerCodePayload(code));
    EXPECT_EQ(Information(), std::string("[Warning] ") + texts[code - 1]);
  }
}

TEST_F(NpcServicesTest, TheChestShowsFiveStacksAndTakesByRightClick) {
  ChestContents chest{7, {}};
  // Seven potion stacks with amounts 1 to 7.
  for (int i = 0; i < 7; ++i) chest.Stacks.push_back({static_cast<uint16_t>(kPotion), 1u + i});
  Deliver(server_kind::kChestOpened, ChestContentsPayload(chest));
  ZO_ContainerWindow* w = Chest();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(sounds.empty() ? -1 : sounds.back(), 4);
  EXPECT_EQ(client->Interface->InteractionWindowCount, 1);
  // Seven stacks fill every row, and row 4 shows the fifth stack's amount of 5.
  for (ZO_TradeItem* row : w->Rows) EXPECT_TRUE(row->Visible);
  EXPECT_EQ(w->Rows[4]->AmountText->Text, "x 5");
  // Two stacks: a right click on the fourth row still asks for row 3; a left click asks nothing.
  chest.Stacks.resize(2);
  // The same chest's change now has two stacks, so row 2 is hidden.
  Deliver(server_kind::kChestChanged, ChestContentsPayload(chest));
  EXPECT_FALSE(w->Rows[2]->Visible);
  // The middle height of row 3: 20 pixels down from the window's top, plus three rows of 38, plus
  // 5 into the row.
  const int row3_y = static_cast<int>(w->Y()) + 20 + 38 * 3 + 5;
  Click(static_cast<int>(w->X()) + 100, row3_y);
  EXPECT_TRUE(received[client_kind::kChestTransfer].empty());
  RightClick(static_cast<int>(w->X()) + 100, row3_y);
  auto takes = Requests(client_kind::kChestTransfer, ReadChestTransfer);
  ASSERT_EQ(takes.size(), 1u);
  EXPECT_FALSE(takes[0].Store);
  EXPECT_EQ(takes[0].Container, 7);
  EXPECT_EQ(takes[0].Row, 3);
  // Another chest's change is ignored; a new opening reuses the window for the new chest.
  Deliver(server_kind::kChestChanged, ChestContentsPayload({8, {}}));
  EXPECT_TRUE(w->Rows[0]->Visible);
  // One stack, so row 1 is hidden.
  Deliver(server_kind::kChestOpened, ChestContentsPayload({8, {{kOre, 2}}}));
  EXPECT_EQ(Chest(), w);
  EXPECT_EQ(w->ContainerID, 8);
  EXPECT_FALSE(w->Rows[1]->Visible);
  // A stack dropped onto the world goes into the chest.
  DragTo(CellX(4), CellY(0), 300, 40);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "2");
  takes = Requests(client_kind::kChestTransfer, ReadChestTransfer);
  ASSERT_EQ(takes.size(), 2u);
  EXPECT_TRUE(takes[1].Store);
  EXPECT_EQ(takes[1].Container, 8);
  EXPECT_EQ(takes[1].Stack.Type, kPotion);
  EXPECT_EQ(takes[1].Stack.Amount, 2u);
  // The refusals.
  Deliver(server_kind::kChestRefused, ContainerCodePayload(5));
  EXPECT_EQ(Information(), "[Warning] Chest is full");
  // Closing another chest leaves it; closing this one sends the close notice once.
  Deliver(server_kind::kChestClosed, ContainerIdPayload(7));
  EXPECT_EQ(Chest(), w);
  Deliver(server_kind::kChestClosed, ContainerIdPayload(8));
  EXPECT_EQ(Chest(), nullptr);
  EXPECT_EQ(client->Interface->InteractionWindowCount, 0);
  // The close notice names chest 8 and is sent only once.
  auto closes = Requests(client_kind::kChestClosed, ReadContainerId);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0], 8);
}

TEST_F(NpcServicesTest, TheChestsCloseButtonSendsTheNoticeOnce) {
  Deliver(server_kind::kChestOpened, ChestContentsPayload({3, {{kOre, 2}}}));
  ASSERT_NE(Chest(), nullptr);
  ClickCentre(Chest()->CloseButton);
  EXPECT_EQ(Chest(), nullptr);
  // The Pass gives the client a chance to send a second notice; the check confirms there is still
  // one.
  Pass();
  EXPECT_EQ(Requests(client_kind::kChestClosed, ReadContainerId).size(), 1u);
}

}  // namespace
