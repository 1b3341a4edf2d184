// The inventory page and the paperdoll: stacks in the grid, dragging them around and out of it,
// double clicks, the server's item and equipment replies, and the paperdoll window of the
// player and of others (MORVANE_UPDATE_GOLDEN=1 rewrites the pictures).

#include <gtest/gtest.h>

#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/view/hud.h"
#include "game/view/inventory_item.h"
#include "game/windows/paperdoll_window.h"
#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"
#include "protocol/item_messages.h"
#include "protocol/item_requests.h"
#include "protocol/object_messages.h"
#include "protocol/player_requests.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "world/pc.h"

namespace {

// Item type numbers as the item table knows them; kNone is what an empty hotkey or paperdoll slot
// holds, as the tests below compare against it.
constexpr int32_t kGold = 0, kPotion = 20, kWoodenSword = 31, kCopperRing = 76;
constexpr int32_t kSilverRing = 77, kClothTunic = 5, kShortBow = 130, kOre = 12;
constexpr int32_t kNone = 52;
constexpr int32_t kStrawHat = 33, kFeltHat = 56;

// The centre of cell (col, row) of the grid.
int CellX(int col) {
  // Adding half a cell puts the point in the middle of column col rather than on its left border,
  // so a press lands inside the cell whatever the grid's edges do.
  return kInventoryPageX + kGridLeft + kCellSize * col + kCellSize / 2;
}
int CellY(int row) {
  return kInventoryPageY + kGridTop + kCellSize * row + kCellSize / 2;
}

// BeforeEntering runs from InWorldTest::SetUp before the login, so these welcome values are what
// the client enters with; every test must then call AfterEntering before pressing anything.
class InventoryTest : public InWorldTest {
 protected:
  void BeforeEntering() override {
    welcome.Name = "Mira";
    welcome.InfoText = "Wanderer of the fields";
    welcome.Level = 4;
    welcome.Look.Gender = 1;
    // Gold at (0, 0), five potions at (2, 0), a sword of 1 x 3 at (3, 0), a ring at (4, 0).
    welcome.Items = {{kGold, 100, 1}, {kPotion, 5, 3}, {kWoodenSword, 1, 4}, {kCopperRing, 1, 5}};
    welcome.MaxWeight = 60;
    // Every hotkey starts empty, so a slot only gets an item when a test puts one there.
    welcome.Hotkeys.fill(kNone);
  }
  // The sound player is replaced before the page is shown so that every sound played from here on
  // is recorded; the pass lets the page show before the first press.
  void AfterEntering() {
    client->Interface->SoundPlayer = [this](int32_t sound) { sounds.push_back(sound); };
    Hud().ShowPage(GameHud::kInventoryPage);
    Pass();
  }
  GameHud& Hud() { return client->View->Hud; }
  ZO_Inventory& Inventory() { return State().Inventory; }
  // nullptr when the page shows no stack of that type, which the tests use to see a stack taken
  // out by junking or equipping.
  ZO_Inventory_Item* Item(int32_t type) { return Hud().Inventory.ItemControl(type); }
  ZO_PaperdollWindow* Paperdoll() { return client->View->Windows.Paperdoll(); }
  // Empty when no bar exists; the refusal test deletes the bar to start each case from this empty
  // state.
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }
  // The newest line of the system chat list, or empty when the list has none or the line carries
  // no data.
  std::string LastStatusLine() {
    const auto& lines = client->Game->Chat->Lists[ZO_ChatWindow::kSystem]->ChatLines;
    return lines.Last != nullptr && lines.Last->Data != nullptr ? lines.Last->Data->Message : "";
  }
  ZO_DropWindow* OpenPrompt() { return Newest<ZO_DropWindow>(*client); }
  // The item type worn in a paperdoll slot, kNone when the slot is empty.
  uint16_t Worn(int32_t slot) { return *State().MainChar->Look.PDSlot(slot); }
  // Two passes as with Deliver: one reads the frame, the next shows what it changed. The type is
  // narrowed to 16 bits, which still holds 1023.
  void SendItems(uint8_t kind, int32_t type, uint32_t amount) {
    Send(kind, ItemAmountPayload({static_cast<uint16_t>(type), amount}));
    Pass();
    Pass();
  }
  // Equip and unequip frames share one layout, so the kind chooses which list is read.
  std::vector<WearRequest> Wears(uint8_t kind) { return Requests(kind, ReadWearRequest); }

  // Every sound id played since AfterEntering, in order.
  std::vector<int32_t> sounds;
};

TEST_F(InventoryTest, TheWelcomeFillsTheGridAndTheWeight) {
  AfterEntering();
  // One stack for each of the four welcome items.
  ASSERT_EQ(Inventory().Stacks().size(), 4u);
  ZO_Inventory_Item* sword = Item(kWoodenSword);
  ASSERT_NE(sword, nullptr);
  // A stack is placed by its top-left cell, column 3 of row 0.
  EXPECT_EQ(sword->X(), kInventoryPageX + kGridLeft + 3 * kCellSize);
  EXPECT_EQ(sword->Y(), kInventoryPageY + kGridTop);
  // 100 gold weigh nothing, 5 potions 1.0, the sword 10.5, the ring 0.1: 11.6 shows 12.
  EXPECT_EQ(Hud().Inventory.WeightLabel->Text, "12 / 60");
  // The sword is three cells high, so from row 0 it also takes row 2 of column 3.
  EXPECT_TRUE(Inventory().CellTaken(3, 2));
  // Hovering names the stack with its amount; the picture shows the grid, the highlight and
  // the name.
  window->Inject([](platform::WindowEventSink& sink) { sink.OnMouseMove(CellX(2), CellY(0)); });
  Pass();
  Pass();
  EXPECT_TRUE(Item(kPotion)->Hovered);
  EXPECT_EQ(Item(kPotion)->NameText(), "Small Healing Potion x 5");
  // The captured strip from y 300 holds the inventory page; an empty result means it matches the
  // stored picture.
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 300, 640, 180), "inventory_page"),
      "");
}

TEST_F(InventoryTest, DraggingInTheGridMovesAStackOnlyOntoFreeCells) {
  AfterEntering();
  // The sword onto free cells further right.
  DragTo(CellX(3), CellY(1), CellX(8), CellY(1));
  // A place is row * 14 + col + 1: the top-left cell (8, 0) gives 9.
  EXPECT_EQ(Inventory().Find(kWoodenSword)->Place(), 0 * 14 + 8 + 1);
  auto moves = Requests(client_kind::kMoveItem, ReadMoveItemRequest);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Type, kWoodenSword);
  // The request carries that same place number.
  EXPECT_EQ(moves[0].Place, 9);
  EXPECT_EQ(Item(kWoodenSword)->X(), kInventoryPageX + kGridLeft + 8 * kCellSize);
  // A potion onto the gold, and the sword down a row (it is three cells high) stay put.
  DragTo(CellX(2), CellY(0), CellX(1), CellY(0));
  DragTo(CellX(8), CellY(1), CellX(8), CellY(3));
  // Both refused drags leave the stacks where they were and send no request, so there is still one
  // move.
  EXPECT_EQ(Inventory().Find(kPotion)->Place(), 3);
  EXPECT_EQ(Inventory().Find(kWoodenSword)->Place(), 9);
  EXPECT_EQ(Requests(client_kind::kMoveItem, ReadMoveItemRequest).size(), 1u);
  // A click is a drag that ends where it began: nothing to tell.
  Click(CellX(2), CellY(0));
  EXPECT_EQ(Requests(client_kind::kMoveItem, ReadMoveItemRequest).size(), 1u);
  EXPECT_FALSE(Inventory().DragMarker.Active());
  // Sound 20 comes once for each stack picked up: the move, the two refused drags and the click.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 20), 4);  // picked up four times
}

TEST_F(InventoryTest, DroppingOneNeedsNoPromptAndMoreAsksHowMany) {
  AfterEntering();
  const ZO_Button* drop = Hud().Inventory.DropButton;
  // Ten pixels in from the button's corner, so the drop lands inside it.
  const int drop_x = static_cast<int>(drop->X()) + 10, drop_y = static_cast<int>(drop->Y()) + 10;
  // One ring needs no amount, so the request goes out at once with the player's map and tile from
  // the welcome.
  DragTo(CellX(4), CellY(0), drop_x, drop_y);
  EXPECT_EQ(OpenPrompt(), nullptr);
  auto drops = Requests(client_kind::kDrop, ReadDropRequest);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].Type, kCopperRing);
  EXPECT_EQ(drops[0].Amount, 1u);
  EXPECT_EQ(drops[0].Map, 3);
  EXPECT_EQ(drops[0].X, 5);  // where the player stands
  EXPECT_EQ(drops[0].Y, 5);
  // The ring stays until the server says it was dropped.
  EXPECT_TRUE(Inventory().HasItem(kCopperRing, 1));

  DragTo(CellX(2), CellY(0), drop_x, drop_y);
  ZO_DropWindow* prompt = OpenPrompt();
  ASSERT_NE(prompt, nullptr);
  // The prompt allows the whole stack of five.
  EXPECT_EQ(prompt->MaxAmount, 5);
  // Confirming 3 closes the prompt and sends a drop for 3.
  ConfirmAmount(prompt, "3");
  EXPECT_EQ(OpenPrompt(), nullptr);
  drops = Requests(client_kind::kDrop, ReadDropRequest);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1].Type, kPotion);
  EXPECT_EQ(drops[1].Amount, 3u);

  // Junk, and a drop onto the world at the tile under the mouse.
  const ZO_Button* junk = Hud().Inventory.JunkButton;
  // The sword taken by its top cell and let go on the junk button sends a junk request instead of
  // a drop.
  DragTo(CellX(3), CellY(0), static_cast<int>(junk->X()) + 10, static_cast<int>(junk->Y()) + 10);
  auto junked = Requests(client_kind::kJunk, ReadJunkRequest);
  ASSERT_EQ(junked.size(), 1u);
  EXPECT_EQ(junked[0].Type, kWoodenSword);
  // Let go over the world, the drop names the tile under the mouse, not the player's tile; MapSelX
  // at 0 or more shows that a tile was found.
  DragTo(CellX(4), CellY(0), 320, 150);
  drops = Requests(client_kind::kDrop, ReadDropRequest);
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[2].X, State().MapSelX);
  EXPECT_EQ(drops[2].Y, State().MapSelY);
  EXPECT_GE(State().MapSelX, 0);
}

TEST_F(InventoryTest, DoubleClicksUseAPotionAndWearASwordOrARing) {
  AfterEntering();
  // A potion double-clicked is used, not worn.
  DoubleClick(CellX(2), CellY(0));
  auto uses = Requests(client_kind::kUseItem, ReadUseItemRequest);
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0], kPotion);
  EXPECT_TRUE(Wears(client_kind::kEquip).empty());  // a potion is not worn

  // A press on any cell of the sword, here its second, hits the whole stack; the sword goes to
  // slot 8 and the ring to slot 0.
  DoubleClick(CellX(3), CellY(1));
  DoubleClick(CellX(4), CellY(0));
  auto equips = Wears(client_kind::kEquip);
  ASSERT_EQ(equips.size(), 2u);
  EXPECT_EQ(equips[0].Type, kWoodenSword);
  EXPECT_EQ(equips[0].Slot, 8);
  EXPECT_EQ(equips[1].Type, kCopperRing);
  EXPECT_EQ(equips[1].Slot, 0);
  // With the first ring slot taken, a second ring goes to the other hand.
  Send(server_kind::kEquipped, EquippedPayload({kCopperRing, 0, false}));
  SendItems(server_kind::kItemsAdded, kSilverRing, 1);
  ASSERT_TRUE(PassUntil([&] { return Item(kSilverRing) != nullptr; }));
  // The client chose the free place for the new ring, so its cell is read from its control.
  const GridCell at{Item(kSilverRing)->Col, Item(kSilverRing)->Row};
  DoubleClick(CellX(at.Col), CellY(at.Row));
  equips = Wears(client_kind::kEquip);
  ASSERT_EQ(equips.size(), 3u);
  EXPECT_EQ(equips[2].Slot, 1);
}

TEST_F(InventoryTest, AStackLetGoOnAHotkeySlotFillsIt) {
  AfterEntering();
  // The drop point lies on the first hotkey slot; the gold drag adds 47 to reach the second.
  DragTo(CellX(2), CellY(0), 14 + 22, 331 + 22);
  EXPECT_EQ(Hud().Hotkeys[0]->Item, kPotion);
  // The count shows the five potions held.
  EXPECT_EQ(Hud().Hotkeys[0]->CountLabel->Text, "5");
  auto changes = Requests(client_kind::kSetHotkey, ReadHotkeyChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Item, kPotion);
  // Gold (class 1) is no hotkey item.
  DragTo(CellX(0), CellY(0), 14 + 22, 331 + 47 + 22);
  // The slot keeps kNone, so gold is refused.
  EXPECT_EQ(Hud().Hotkeys[1]->Item, kNone);
}

TEST_F(InventoryTest, ItemRepliesChangeTheInventoryAndTellThePlayer) {
  AfterEntering();
  SendItems(server_kind::kDropped, kPotion, 2);
  // 5 held, 2 dropped: 3 left.
  EXPECT_EQ(Inventory().AmountOf(kPotion), 3u);
  EXPECT_EQ(Information(), "[Information] You dropped 2 Small Healing Potion");
  EXPECT_EQ(LastStatusLine(), "You dropped 2 Small Healing Potion");
  SendItems(server_kind::kJunked, kCopperRing, 1);
  // Junking the only ring takes its stack out of the grid.
  EXPECT_EQ(Item(kCopperRing), nullptr);
  EXPECT_EQ(Information(), "[Information] You junked 1 Copper Ring");
  // The bar and the chat word the same junking differently.
  EXPECT_EQ(LastStatusLine(), "You destroyed 1 Copper Ring");
  SendItems(server_kind::kPickedUp, kPotion, 4);
  // 3 left plus 4 picked up: 7.
  EXPECT_EQ(Inventory().AmountOf(kPotion), 7u);
  EXPECT_EQ(LastStatusLine(), "You picked up 4 Small Healing Potion");
  EXPECT_EQ(Hud().Inventory.ItemControl(kPotion)->NameText(), "Small Healing Potion x 7");
  SendItems(server_kind::kItemsRemoved, kGold, 100);
  EXPECT_EQ(Inventory().AmountOf(kGold), 0u);
  // Gold taken down to 0 keeps its stack and control.
  EXPECT_NE(Item(kGold), nullptr);  // gold stays at 0
  // More than is held, and a type past the table: nothing changes.
  SendItems(server_kind::kItemsRemoved, kPotion, 8);
  SendItems(server_kind::kDropped, kPotion, 8);
  SendItems(server_kind::kItemsAdded, 1023, 1);
  EXPECT_EQ(Inventory().AmountOf(kPotion), 7u);
  EXPECT_EQ(Information(), "[Information] You picked up 4 Small Healing Potion");

  // A full grid takes more of what it holds but no new type; the texts still tell.
  for (int32_t type = 100; Inventory().FindFreePlace(1, 1) != 0; ++type) {
    if (ItemOrNone(type).SlotWidth == 1 && ItemOrNone(type).SlotHeight == 1) {
      SendItems(server_kind::kItemsAdded, type, 1);
    }
  }
  // Ore is a new type with no free cell, so it is not held, yet its text is shown; potions still
  // stack, from 7 to 8.
  SendItems(server_kind::kPickedUp, kOre, 2);
  EXPECT_FALSE(Inventory().HasItem(kOre, 1));
  EXPECT_EQ(Information(), "[Information] You picked up 2 Obsidian Ore");
  SendItems(server_kind::kPickedUp, kPotion, 1);
  EXPECT_EQ(Inventory().AmountOf(kPotion), 8u);
}

TEST_F(InventoryTest, RefusalsAndOtherDropsAreShown) {
  AfterEntering();
  // Each refusal kind with a code, a payload builder and the text it shows; the builders make a
  // fresh payload on each call, and the pick-up ones read the widths the client uses now.
  struct Case {
    uint8_t Kind;
    std::function<std::unique_ptr<TBitStream>()> Payload;
    const char* Text;
  } cases[] = {
      {server_kind::kDropRefused, [] { return DropRefusalPayload(0); },
       "[Warning] Out of drop range"},
      {server_kind::kDropRefused, [] { return DropRefusalPayload(1); },
       "[Warning] You can't drop or trade this item"},
      {server_kind::kDropRefused, [] { return DropRefusalPayload(9); },
       "[Warning] You can't drop this item"},
      {server_kind::kPickUpRefused,
       [this] {
         return PickUpRefusalPayload({0, 0}, Widths());
       },
       "[Warning] Item is out of reach"},
      {server_kind::kPickUpRefused,
       [this] {
         return PickUpRefusalPayload({1, 0}, Widths());
       },
       "[Warning] This item is protected"},
      {server_kind::kPickUpRefused,
       [this] {
         return PickUpRefusalPayload({3, 0}, Widths());
       },
       "[Warning] You have too much weight"},
      {server_kind::kPickUpRefused,
       [this] {
         return PickUpRefusalPayload({7, 0}, Widths());
       },
       "[Warning] You can't pick up this item"},
      {server_kind::kEquipRefused, [] { return EquipmentRefusalPayload(1); },
       "[Warning] You can't equip this item (wrong gender)"},
      {server_kind::kEquipRefused, [] { return EquipmentRefusalPayload(4); },
       "[Warning] You can't equip this item (wrong class)"},
      {server_kind::kUnequipRefused, [] { return EquipmentRefusalPayload(0); },
       "[Warning] Not enough space in inventory to unequip this item"},
  };
  for (const Case& c : cases) {
    // Deleting the bar makes Information empty until a new bar comes, so each case waits for its
    // own text.
    delete client->Interface->InformationBar;
    Send(c.Kind, c.Payload());
    ASSERT_TRUE(PassUntil([&] { return !Information().empty(); }, 20)) << c.Text;
    EXPECT_EQ(Information(), c.Text);
  }
  // Codes without a text show nothing.
  delete client->Interface->InformationBar;
  // Neither code has a text, so the bar stays away after the passes.
  Send(server_kind::kEquipRefused, EquipmentRefusalPayload(9));
  Send(server_kind::kUnequipRefused, EquipmentRefusalPayload(3));
  Pass();
  Pass();
  EXPECT_EQ(Information(), "");

  // With these flags set the notice speaks of the NPC and your drop and plays sound 77 once; with
  // all three clear it speaks of the player and plays no further 77.
  Send(server_kind::kDropNotice, DropNoticePayload({kGold, 3, true, true, true}));
  ASSERT_TRUE(PassUntil([&] { return LastStatusLine().find("dropped") != std::string::npos; }));
  EXPECT_EQ(LastStatusLine(), "The NPC dropped 3 Gold (your drop)");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 77), 1);
  Send(server_kind::kDropNotice, DropNoticePayload({kPotion, 1, false, false, false}));
  ASSERT_TRUE(PassUntil([&] { return LastStatusLine().find("player") != std::string::npos; }));
  EXPECT_EQ(LastStatusLine(), "The player dropped 1 Small Healing Potion");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 77), 1);
}

TEST_F(InventoryTest, EquippingTakesTheItemAndCorrectsTheWeaponPose) {
  AfterEntering();
  ZO_PC& main = *State().MainChar;
  // Each case adds the item, sets the pose, equips it in slot 8, checks the pose that follows and
  // the weapon graphic, then takes it off without giving it back.
  struct Case {
    int32_t Item;
    uint8_t PoseBefore, PoseAfter;
  } cases[] = {{kShortBow, 7, 10},
               {kShortBow, 6, 10},
               {kShortBow, 0, 0},
               {kWoodenSword, 10, 6},
               {kWoodenSword, 7, 7}};
  for (const Case& c : cases) {
    SendItems(server_kind::kItemsAdded, c.Item, 1);
    main.Look.Frame = c.PoseBefore;
    Send(server_kind::kEquipped, EquippedPayload({static_cast<uint16_t>(c.Item), 8, false}));
    ASSERT_TRUE(PassUntil([&] { return Worn(8) == c.Item; })) << c.Item;
    EXPECT_EQ(main.Look.Frame, c.PoseAfter) << c.Item << " in pose " << int{c.PoseBefore};
    EXPECT_EQ(main.Look.WeaponGraphic, ItemOrNone(c.Item).EquipGraphic);
    Send(server_kind::kUnequipped, UnequippedPayload({static_cast<uint16_t>(c.Item), 8, false}));
    ASSERT_TRUE(PassUntil([&] { return Worn(8) == kNone; }));
  }
  // Taken off without coming back: the inventory holds only the starting sword.
  EXPECT_EQ(Inventory().AmountOf(kWoodenSword), 1u);
  EXPECT_FALSE(Inventory().HasItem(kShortBow, 1));
  EXPECT_EQ(main.Look.WeaponGraphic, kNoWornGraphic);

  Send(server_kind::kEquipped, EquippedPayload({kWoodenSword, 8, false}));
  ASSERT_TRUE(PassUntil([&] { return Worn(8) == kWoodenSword; }));
  // A worn item leaves the grid; taking it off with the last field true puts it back.
  EXPECT_EQ(Item(kWoodenSword), nullptr);
  Send(server_kind::kUnequipped, UnequippedPayload({kWoodenSword, 8, true}));
  ASSERT_TRUE(PassUntil([&] { return Item(kWoodenSword) != nullptr; }));
  EXPECT_EQ(Worn(8), kNone);
  // A slot past the paperdoll is dropped.
  Send(server_kind::kEquipped, EquippedPayload({kWoodenSword, 15, false}));
  Pass();
  Pass();
  EXPECT_EQ(Inventory().AmountOf(kWoodenSword), 1u);
}

TEST_F(InventoryTest, TheOwnPaperdollShowsTheWelcomeAndTakesItemsOff) {
  AfterEntering();
  Send(server_kind::kEquipped, EquippedPayload({kCopperRing, 0, false}));
  ASSERT_TRUE(PassUntil([&] { return Worn(0) == kCopperRing; }));
  // The button opens the player's own paperdoll, its lines from the welcome name, info text and
  // level.
  ClickCentre(Hud().Inventory.PaperdollButton);
  ZO_PaperdollWindow* window = Paperdoll();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->ShowsMainChar());
  EXPECT_EQ(window->Lines[0]->Text, "Mira");
  EXPECT_EQ(window->Lines[1]->Text, "Wanderer of the fields");
  EXPECT_EQ(window->Lines[2]->Text, "Level 4");
  EXPECT_EQ(window->Items[0]->ItemType, kCopperRing);
  // A second press keeps the one window.
  ClickCentre(Hud().Inventory.PaperdollButton);
  EXPECT_EQ(Paperdoll(), window);
  // The point on the window where ring slot 0 shows; hovering, double clicks and drags all use it.
  const int ring_x = static_cast<int>(window->X()) + 164,
            ring_y = static_cast<int>(window->Y()) + 200;
  // this->window is the platform window; the local name window is the paperdoll.
  this->window->Inject([=](platform::WindowEventSink& sink) { sink.OnMouseMove(ring_x, ring_y); });
  Pass();
  Pass();
  EXPECT_EQ(Information(), "[Item] Copper Ring");
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 480), "paperdoll_own"),
      "");

  // A double click takes the ring off; so does dragging it onto the grid.
  DoubleClick(ring_x, ring_y);
  // Waiting out the double-click passes keeps the drag's press from counting as a third click.
  for (int i = 0; i < ZO_Inventory_Item::kDoubleClickPasses; ++i) Pass();  // no third click
  DragTo(ring_x, ring_y, CellX(9), CellY(2));
  auto offs = Wears(client_kind::kUnequip);
  // Both presses send an unequip for slot 0, since the ring stays worn until the server replies.
  ASSERT_EQ(offs.size(), 2u);
  EXPECT_EQ(offs[0].Type, kCopperRing);
  EXPECT_EQ(offs[0].Slot, 0);
  Send(server_kind::kUnequipped, UnequippedPayload({kCopperRing, 0, true}));
  // Taken off with the last field true, the ring leaves slot 0 empty.
  ASSERT_TRUE(PassUntil([&] { return window->Items[0]->ItemType == kNone; }));
  // A stack let go on the window is put on.
  DragTo(CellX(3), CellY(1), static_cast<int>(window->X()) + 50,
         static_cast<int>(window->Y()) + 120);
  auto equips = Wears(client_kind::kEquip);
  ASSERT_EQ(equips.size(), 1u);
  EXPECT_EQ(equips[0].Type, kWoodenSword);
  // While it is open, the world takes no clicks; its close button closes it.
  ClickCentre(window->CloseButton);
  EXPECT_EQ(Paperdoll(), nullptr);
}

TEST_F(InventoryTest, AnotherCharactersPaperdollReplacesTheOpenOneAndStaysReadOnly) {
  AfterEntering();
  ClickCentre(Hud().Inventory.PaperdollButton);
  ASSERT_NE(Paperdoll(), nullptr);
  CharacterInfo info;
  info.Name = "Oren";
  info.Gender = 0;
  // Seven texts; the window shows the first under the name.
  info.Texts = {"Smith of Kestra", "Level 12", "No guild", "", "", "", ""};
  info.Slots.fill(kNone);
  info.Slots[13] = kClothTunic;
  info.Slots[8] = kWoodenSword;
  Send(server_kind::kCharacterInfo, CharacterInfoPayload(info));
  // The reply refills the window already open, so the test waits for the new name.
  ASSERT_TRUE(
      PassUntil([&] { return Paperdoll() != nullptr && Paperdoll()->CharacterName == "Oren"; }));
  ZO_PaperdollWindow* window = Paperdoll();
  EXPECT_FALSE(window->ShowsMainChar());
  EXPECT_EQ(window->Gender, 0);
  EXPECT_EQ(window->Items[13]->ItemType, kClothTunic);
  EXPECT_EQ(window->Lines[1]->Text, "Smith of Kestra");
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 480), "paperdoll_other"),
      "");
  // Its items cannot be taken off.
  DoubleClick(static_cast<int>(window->X()) + 50, static_cast<int>(window->Y()) + 130);
  EXPECT_TRUE(Wears(client_kind::kUnequip).empty());
}

TEST_F(InventoryTest, AHotkeyTakesOffWhatItsSlotHoldsBeforePuttingItsItemOn) {
  AfterEntering();
  SendItems(server_kind::kItemsAdded, kStrawHat, 1);
  SendItems(server_kind::kItemsAdded, kFeltHat, 1);
  Hud().Hotkeys[0]->SetHotkeyItem(kStrawHat, false);
  Hud().Hotkeys[1]->SetHotkeyItem(kWoodenSword, false);
  // Nothing on the head: only the equip request.
  Hud().Hotkeys[0]->UseHotkey();
  Pass();
  Pass();
  auto equips = Wears(client_kind::kEquip);
  ASSERT_EQ(equips.size(), 1u);
  EXPECT_EQ(equips[0].Slot, 7);
  EXPECT_TRUE(Wears(client_kind::kUnequip).empty());
  // Another helmet worn: it comes off first.
  Send(server_kind::kEquipped, EquippedPayload({kFeltHat, 7, false}));
  ASSERT_TRUE(PassUntil([&] { return Worn(7) == kFeltHat; }));
  // The felt hat in slot 7 is asked off first, then the straw hat on, making two equips.
  Hud().Hotkeys[0]->UseHotkey();
  Pass();
  Pass();
  auto offs = Wears(client_kind::kUnequip);
  ASSERT_EQ(offs.size(), 1u);
  EXPECT_EQ(offs[0].Type, kFeltHat);
  EXPECT_EQ(offs[0].Slot, 7);
  EXPECT_EQ(Wears(client_kind::kEquip).size(), 2u);
  // A weapon is not changed in the middle of a swing.
  State().MainChar->Attacking = true;
  Hud().Hotkeys[1]->UseHotkey();
  Pass();
  EXPECT_EQ(Wears(client_kind::kEquip).size(), 2u);
  State().MainChar->Attacking = false;
  // The swing over, the same key puts the sword on in slot 8.
  Hud().Hotkeys[1]->UseHotkey();
  Pass();
  Pass();
  equips = Wears(client_kind::kEquip);
  ASSERT_EQ(equips.size(), 3u);
  EXPECT_EQ(equips[2].Slot, 8);
  // A worn sword shows no count; neither worn nor carried, a red 0.
  Send(server_kind::kEquipped, EquippedPayload({kWoodenSword, 8, false}));
  ASSERT_TRUE(PassUntil([&] { return Worn(8) == kWoodenSword; }));
  // Worn, the count shows nothing; taken off without coming back, nothing is carried and it shows
  // 0.
  EXPECT_EQ(Hud().Hotkeys[1]->CountLabel->Text, "");
  Send(server_kind::kUnequipped, UnequippedPayload({kWoodenSword, 8, false}));
  ASSERT_TRUE(PassUntil([&] { return Worn(8) == kNone; }));
  EXPECT_EQ(Hud().Hotkeys[1]->CountLabel->Text, "0");
}

}  // namespace
