// The town's services against the dev server, through the client's windows: Mira buys a sword
// from Brom, sells him a fox pelt and has Fenn make leather gloves; she learns a spell from
// Aldric and finds it on her spell bar; she stores a stack in her locker, comes back and takes
// it out again; two players reach for the one stack of a chest and only one gets it.

#include <algorithm>

#include "data/item_table.h"
#include "game/view/inventory_item.h"
#include "game/windows/chest_window.h"
#include "game/windows/interaction_window.h"
#include "game/windows/trade_item.h"
#include "tests/game/two_players_fixture.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/npc.h"

namespace {

constexpr int32_t kGold = 0, kFoxPelt = 14, kWoodenSword = 31, kLeatherGloves = 114;
constexpr int32_t kPotion = 20;
constexpr int32_t kIceShard = 4;
constexpr uint16_t kTown = 1;

class NpcServicesEndToEndTest : public TwoPlayersTest {
 protected:
  // Mira's record before she enters: where she stands and what she carries.
  void Prepare(uint16_t x, uint16_t y, std::vector<InventoryEntry> items) {
    std::optional<CharacterRecord> record = store->LoadCharacter(character);
    ASSERT_TRUE(record);
    record->Map = kTown;
    record->X = x;
    record->Y = y;
    record->Items = std::move(items);
    record->BaseStats = {10, 10, 10, 10, 10, 10};
    ASSERT_TRUE(store->SaveCharacter(*record));
  }
  static const ZO_NPC* NpcNamed(World& in, const std::string& name) {
    for (const ZO_Object* object : in.AwarenessList) {
      const auto* npc = dynamic_cast<const ZO_NPC*>(object);
      if (npc != nullptr && npc->Name == name) return npc;
    }
    return nullptr;
  }
  // A right click on the resident's tile, as the player talks to it.
  void TalkTo(Client& who, const std::string& name) {
    World& state = *who.State;
    ASSERT_TRUE(PassUntil([&] { return NpcNamed(state, name) != nullptr; }, 400)) << name;
    const ZO_NPC* npc = NpcNamed(state, name);
    RightPressOn(who, npc->Pos().X, npc->Pos().Y);
  }
  ZO_NPC_InteractionWindow* Window(Client& who) { return InteractionWindow(*who.Game); }
  void PressRow(size_t row, int32_t x = 100, int32_t y = 8) {
    ZO_NPC_InteractionWindow* w = Window(*client);
    ASSERT_NE(w, nullptr);
    Click(static_cast<int>(w->X()) + 22 + x,
          static_cast<int>(w->Y()) + 48 + static_cast<int>(row) * w->RowHeight() + y);
  }
  // The row of a large point whose first line reads `text` (scrolled into view).
  std::optional<size_t> ShowRow(const std::string& text) {
    ZO_NPC_InteractionWindow* w = Window(*client);
    for (size_t i = 0; w != nullptr && i < w->Points.size(); ++i) {
      auto* point = dynamic_cast<ZO_SymbolMenuPoint*>(w->Points[i]);
      if (point == nullptr || point->Line1 == nullptr || point->Line1->Text != text) continue;
      const int32_t first = std::max<int32_t>(0, static_cast<int32_t>(i) - 4);
      w->Scroll->SetValue(first);
      return i - static_cast<size_t>(first);
    }
    return std::nullopt;
  }
  // The first client leaves; the server keeps its last time.
  void LeaveFirstClient() {
    const uint64_t last = server->NowMs();
    server->NowMs = [last] { return last; };
    clock_bound = false;
    client.reset();
    for (int i = 0; i < 20; ++i) server->Pump(1);
  }
};

TEST_F(NpcServicesEndToEndTest, BuyingSellingAndCraftingAtTheSmithy) {
  // Between Brom's counter and Fenn's bench, with gold and five fox pelts.
  Prepare(42, 61, {{kGold, 500, 1}, {kFoxPelt, 5, 3}});
  StartFirstClient();
  LogInAndEnter();
  ZO_Inventory& inventory = State().Inventory;

  TalkTo(*client, "Brom");
  ASSERT_TRUE(PassUntil([&] { return Window(*client) != nullptr; }, 400));
  EXPECT_EQ(Window(*client)->TitleLabel->Text, "Brom");
  PressRow(0);  // Buy item(s)
  std::optional<size_t> sword = ShowRow("Wooden Sword");
  ASSERT_TRUE(sword);
  PressRow(*sword);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "1");
  ASSERT_TRUE(PassUntil([&] { return inventory.HasItem(kWoodenSword, 1); }, 400));
  EXPECT_EQ(inventory.AmountOf(kGold), 460u);

  // Back to the main page, then one pelt sold.
  ClickCentre(Window(*client)->BackButton);
  PressRow(1);  // Sell item(s)
  std::optional<size_t> pelt = ShowRow("Fox Pelt");
  ASSERT_TRUE(pelt);
  PressRow(*pelt);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "1");
  ASSERT_TRUE(PassUntil([&] { return inventory.AmountOf(kFoxPelt) == 4; }, 400));
  EXPECT_EQ(inventory.AmountOf(kGold), 468u);
  ClickCentre(Window(*client)->CloseButton);
  ASSERT_EQ(Window(*client), nullptr);

  // Fenn makes gloves of three pelts.
  TalkTo(*client, "Fenn");
  ASSERT_TRUE(PassUntil([&] { return Window(*client) != nullptr; }, 400));
  PressRow(0);  // Craft item(s): Fenn only crafts
  std::optional<size_t> gloves = ShowRow("Leather Gloves");
  ASSERT_TRUE(gloves);
  PressRow(*gloves);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  ASSERT_TRUE(PassUntil([&] { return inventory.HasItem(kLeatherGloves, 1); }, 400));
  EXPECT_EQ(inventory.AmountOf(kFoxPelt), 1u);
}

TEST_F(NpcServicesEndToEndTest, ASpellLearntFromAldricLandsOnTheSpellBar) {
  Prepare(29, 62, {{kGold, 500, 1}});
  StartFirstClient();
  LogInAndEnter();
  const auto& bar = State().Player.Spells;
  ASSERT_EQ(std::count(bar.begin(), bar.end(), kIceShard), 0);
  TalkTo(*client, "Aldric");
  ASSERT_TRUE(PassUntil([&] { return Window(*client) != nullptr; }, 400));
  PressRow(0);  // Learn
  ZO_NPC_InteractionWindow* w = Window(*client);
  ASSERT_NE(w, nullptr);
  // The first spell not yet known is Ice Shard; a press on its name asks to learn it.
  PressRow(0, 100, 5);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  EXPECT_EQ(Window(*client), nullptr);
  ASSERT_TRUE(PassUntil([&] { return std::count(bar.begin(), bar.end(), kIceShard) == 1; }, 400));
  EXPECT_EQ(State().Inventory.AmountOf(kGold), 450u);
  // Its icon is on the spell bar.
  const SpellBar& spells = client->View->Hud.Spells;
  const auto slot = std::find(bar.begin(), bar.end(), kIceShard) - bar.begin();
  EXPECT_NE(spells.Spells[static_cast<size_t>(slot)], nullptr);
  CloseNotice();
}

TEST_F(NpcServicesEndToEndTest, ALockerStackOutlastsLeavingTheGame) {
  Prepare(30, 42, {{kGold, 50, 1}, {kPotion, 4, 3}});
  StartFirstClient();
  LogInAndEnter();
  client->View->Hud.ShowPage(GameHud::kInventoryPage);
  TalkTo(*client, "Orla");
  ASSERT_TRUE(PassUntil([&] { return Window(*client) != nullptr; }, 400));
  ASSERT_TRUE(Window(*client)->IsLockerWindow());
  const size_t stored_before = Window(*client)->Points.size();
  // The potions dragged onto the world go into the locker.
  const auto [px, py] = StackCentre(*client, kPotion);
  ASSERT_GE(px, 0);
  DragTo(px, py, 320, 40);
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "4");
  ASSERT_TRUE(PassUntil([&] { return !State().Inventory.HasItem(kPotion, 1); }, 400));
  ASSERT_TRUE(PassUntil([&] { return Window(*client)->Points.size() == stored_before + 1; }, 400));

  // Mira leaves and comes back: the stack is still in her locker, and she takes it out.
  LeaveFirstClient();
  received.clear();
  StartFirstClient();
  LogInAndEnter();
  EXPECT_FALSE(State().Inventory.HasItem(kPotion, 1));
  TalkTo(*client, "Orla");
  ASSERT_TRUE(PassUntil([&] { return Window(*client) != nullptr; }, 400));
  std::optional<size_t> potions = ShowRow(std::string(ItemOrNone(kPotion).Name));
  ASSERT_TRUE(potions);
  PressRow(*potions);
  ASSERT_TRUE(PassUntil([&] { return State().Inventory.AmountOf(kPotion) == 4; }, 400));
  EXPECT_EQ(Window(*client)->Points.size(), stored_before);
}

TEST_F(NpcServicesEndToEndTest, TwoPlayersReachForOneChestStackAndOneGetsIt) {
  // The town chest holds one stack only.
  world.reset();
  WorldOptions options = WorldOptionsForTests();
  options.ChestContents = {{1, static_cast<uint16_t>(kPotion), 3}};
  world = std::make_unique<TWorld>(*server, *store, maps, options);
  Prepare(42, 46, {{kGold, 10, 1}});
  AddSecondPlayer("bob", "Bram", [](CharacterRecord& bram) {
    bram.Map = kTown;
    bram.X = 43;
    bram.Y = 46;
    bram.Items.clear();
  });
  StartFirstClient();
  LogInAndEnter();
  EnterSecondClient("bob");
  TalkTo(*client, "Town Chest");
  TalkTo(*other.client, "Town Chest");
  ASSERT_TRUE(PassUntil(
      [&] {
        return client->View->Windows.Chest() != nullptr &&
               other.client->View->Windows.Chest() != nullptr;
      },
      400));
  ZO_ContainerWindow* mine = client->View->Windows.Chest();
  ZO_ContainerWindow* his = other.client->View->Windows.Chest();
  ASSERT_TRUE(mine->Rows[0]->Visible);
  EXPECT_EQ(mine->Rows[0]->ItemType, kPotion);
  // Both right-click the first row in the same pass.
  auto right_click = [](platform::HeadlessWindow* in, const ZO_ContainerWindow* chest) {
    const int x = static_cast<int>(chest->X()) + 100, y = static_cast<int>(chest->Y()) + 30;
    in->Inject([x, y](platform::WindowEventSink& sink) {
      sink.OnMouseMove(x, y);
      sink.OnMouseDown(platform::MouseButton::kOther, x, y);
      sink.OnMouseUp(platform::MouseButton::kOther, x, y);
    });
  };
  right_click(window, mine);
  right_click(other.window, his);
  World& mira = State();
  World& bram = *other.client->State;
  ASSERT_TRUE(PassUntil(
      [&] { return mira.Inventory.HasItem(kPotion, 1) || bram.Inventory.HasItem(kPotion, 1); },
      400));
  for (int i = 0; i < 30; ++i) Pass();
  EXPECT_EQ(mira.Inventory.AmountOf(kPotion) + bram.Inventory.AmountOf(kPotion), 3u);
  EXPECT_NE(mira.Inventory.HasItem(kPotion, 1), bram.Inventory.HasItem(kPotion, 1));
  // Both windows show the chest empty now.
  EXPECT_FALSE(mine->Rows[0]->Visible);
  EXPECT_FALSE(his->Rows[0]->Visible);
}

}  // namespace
