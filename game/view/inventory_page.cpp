/*
 * Builds the inventory page's buttons and weight label, keeps one ZO_Inventory_Item per inventory
 * stack in items_ keyed by item type, and decides what a dragged stack does when it is let go.
 * Sync reconciles items_ with Game.State.Inventory: it reuses a control whose type still has a
 * stack, creates one for a new stack, deletes those whose stack is gone, then refreshes the weight
 * text. Release tests every target in turn rather than picking one, so a single release can act
 * more than once, and it ends with Sync. AskAmount sends a request at once for a single item;
 * otherwise it opens a quantity prompt whose OK button sends it.
 */
#include "game/view/inventory_page.h"

#include <algorithm>
#include <vector>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/view/hud.h"
#include "game/view/inventory_item.h"
#include "game/windows/chest_window.h"
#include "game/windows/feature_windows.h"
#include "game/windows/locker_page.h"
#include "game/windows/paperdoll_window.h"
#include "game/windows/trade_window.h"
#include "library/frame_buffer.h"
#include "protocol/container_messages.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "world/world.h"

namespace {

// Sound played when a stack is let go over a valid grid position.
constexpr int32_t kSoundPlace = 21;
// Translucency given to the cell glow built in HighlightCell.
constexpr uint8_t kHighlightTranslucency = 150;
constexpr int32_t kWeightFont = 0;
constexpr uint32_t kWeightColour = 0xFFFFFF;
// The world area a stack may be dropped on.
constexpr int32_t kWorldRight = 639, kWorldBottom = 304;
// A hotkey slot takes a stack let go inside its square.
constexpr int32_t kHotkeySide = 44;
// Rectangles of sheet 2/28 as left, top, right, bottom, cropped for the quantity prompts; the junk
// picture is 130 - 39 = 91 by 194 - 172 = 22 pixels.
constexpr int32_t kJunkPicture[4] = {39, 172, 130, 194};
constexpr int32_t kTradePicture[4] = {39, 220, 130, 242};
constexpr int32_t kLockerPicture[4] = {39, 268, 160, 290};
constexpr int32_t kChestPicture[4] = {39, 196, 130, 218};

// Items a hotkey slot takes: armour, weapons and everything worn or used.
bool HotkeyClass(int32_t item_class) {
  // The range test relies on every class from kClassMeleeWeapon through kClassNecklace, inclusive,
  // being one a hotkey slot takes.
  return item_class == kClassArmourFirst || item_class == kClassArmourSecond ||
         (item_class >= kClassMeleeWeapon && item_class <= kClassNecklace);
}

}  // namespace

// Page is kept so that PageX and PageY follow the label. The drop and junk buttons get empty
// callbacks because they only serve as targets that Release tests with Contains.
void InventoryPage::Build(ZO_Label* page) {
  Page = page;
  PaperdollButton = MakeSheetButton(2, 28, {38, 385, 126, 403}, {126, 385, 214, 403}, 487, 339,
                                    [this](ZO_Button*) { OpenOwnPaperdoll(Game); });
  DropButton = MakeSheetButton(2, 28, {0, 15, 38, 52}, {0, 52, 38, 89}, 491, 398, {});
  JunkButton = MakeSheetButton(2, 28, {0, 89, 38, 126}, {0, 126, 38, 163}, 533, 398, {});
  // The label starts empty; UpdateWeight fills it and centres it.
  WeightLabel = new ZO_TextLabel(kWeightCentreX, kWeightY, kWeightFont, "", kWeightColour, 0);
  for (ZO_Control* control :
       std::initializer_list<ZO_Control*>{PaperdollButton, DropButton, JunkButton, WeightLabel}) {
    control->SetParent(page);
  }
}

// Before Build has stored a page, the fixed inventory page position is used.
double InventoryPage::PageX() const {
  return Page != nullptr ? Page->X() : kInventoryPageX;
}

double InventoryPage::PageY() const {
  return Page != nullptr ? Page->Y() : kInventoryPageY;
}

// Returns nullptr when no control exists for that item type.
ZO_Inventory_Item* InventoryPage::ItemControl(int32_t type) const {
  auto it = items_.find(type);
  return it != items_.end() ? it->second : nullptr;
}

// The sprite is built on the first call and shared by every highlighted cell afterwards.
TSprite& InventoryPage::HighlightCell() {
  if (!highlight_) {
    // A pale glow over the cell, drawn through.
    highlight_ = std::make_unique<TSprite>(Toolkit().Screen);
    highlight_->NewImage(kCellSize, kCellSize);
    highlight_->SetColourKey(0xFF00FF);
    // Edge pixels are (255, 250, 200) and inner pixels (255, 230, 150). None matches the 0xFF00FF
    // colour key, so the whole cell is drawn, made see-through only by the translucency.
    for (int32_t y = 0; y < kCellSize; ++y) {
      for (int32_t x = 0; x < kCellSize; ++x) {
        const bool edge = x == 0 || y == 0 || x == kCellSize - 1 || y == kCellSize - 1;
        highlight_->SetPixelRGB(x, y, 255, edge ? 250 : 230, edge ? 200 : 150);
      }
    }
    highlight_->Translucency = kHighlightTranslucency;
  }
  // Port is set again on every call so the shared sprite draws to whatever Toolkit().Screen is
  // now.
  highlight_->Port = Toolkit().Screen;
  return *highlight_;
}

// Each matched control is erased from items_ as it is moved into kept. Whatever is left in items_
// after the loop therefore has no stack any more.
void InventoryPage::Sync() {
  const ZO_Inventory& inventory = Game.State.Inventory;
  std::map<int32_t, ZO_Inventory_Item*> kept;
  for (const ZO_InventoryStack& stack : inventory.Stacks()) {
    ZO_Inventory_Item* item = ItemControl(stack.ItemType);
    if (item == nullptr) {
      item = new ZO_Inventory_Item(*this, stack);
      RequestRedraw();
    } else {
      item->Follow(stack);
      items_.erase(stack.ItemType);
    }
    kept[stack.ItemType] = item;
  }
  // What is left has no stack any more.
  for (auto& [type, item] : items_) {
    delete item;
    RequestRedraw();
  }
  items_ = std::move(kept);
  UpdateWeight();
}

// Deletes every control and blanks the weight text without touching the inventory itself.
void InventoryPage::Clear() {
  for (auto& [type, item] : items_) delete item;
  items_.clear();
  if (WeightLabel != nullptr) WeightLabel->Text.clear();
  RequestRedraw();
}

// Builds the text as carried weight, then " / ", then the maximum, for example "12 / 50". If the
// width measures 40, the label moves to x = 530 - 40 / 2 = 510.
void InventoryPage::UpdateWeight() {
  if (WeightLabel == nullptr) return;
  const ZO_Inventory& inventory = Game.State.Inventory;
  std::string text =
      std::to_string(inventory.GetIntWeight()) + " / " + std::to_string(inventory.MaxWeight);
  // An unchanged text returns early, so no redraw is requested.
  if (text == WeightLabel->Text) return;
  WeightLabel->Text = std::move(text);
  const int32_t width = Toolkit().TextWidth(kWeightFont, WeightLabel->Text);
  WeightLabel->MoveTo(kWeightCentreX - width / 2, kWeightY);
  RequestRedraw();
}

// Nothing is sent without a current map or with negative coordinates, because the values are
// narrowed to uint16_t. No message is sent when the payload builder returns nothing.
void InventoryPage::SendDrop(int32_t type, uint32_t amount, int32_t x, int32_t y) {
  const World& world = Game.State;
  if (world.CurrentMapID < 0 || x < 0 || y < 0) return;
  DropRequest request;
  request.Map = static_cast<uint16_t>(world.CurrentMapID);
  request.X = static_cast<uint16_t>(x);
  request.Y = static_cast<uint16_t>(y);
  request.Type = static_cast<uint16_t>(type);
  request.Amount = amount;
  if (auto payload = DropRequestPayload(request)) {
    Game.Connection.SendMessage(client_kind::kDrop, std::move(payload));
  }
}

void InventoryPage::SendJunk(int32_t type, uint32_t amount) {
  if (auto payload = JunkRequestPayload({static_cast<uint16_t>(type), amount})) {
    Game.Connection.SendMessage(client_kind::kJunk, std::move(payload));
  }
}

// An Amount below 2, including 0, sends one item straight away without a prompt.
void InventoryPage::AskAmount(ZO_Inventory_Item& item, const std::string& question,
                              ZO_Picture picture, std::function<void(uint32_t)> send) {
  if (item.Amount < 2) {
    send(1);
    return;
  }
  const std::string name(ItemOrNone(item.ItemType).Name);
  // The prompt takes an int32_t maximum, so larger amounts are capped at INT32_MAX.
  const int32_t most = static_cast<int32_t>(std::min<uint32_t>(item.Amount, INT32_MAX));
  new ZO_DropWindow(
      "How many " + name, question, most, std::move(picture), item.ItemType,
      [send = std::move(send)](ZO_Button* ok) {
        // The OK button sits two levels below the prompt window, so Parent->Parent reaches the
        // window that holds the entered amount.
        auto* prompt = dynamic_cast<ZO_DropWindow*>(ok->Parent->Parent);
        const int32_t amount = prompt != nullptr ? prompt->Amount() : 0;
        // An amount that cannot be read counts as one.
        send(amount > 0 ? static_cast<uint32_t>(amount) : 1);
      },
      0, 0);
}

// The targets are tested one after another and none of them returns early. A release inside the
// world area that also lands on a hotkey slot, for example, both opens a prompt and sets the slot.
void InventoryPage::Release(ZO_Inventory_Item& item, int32_t x, int32_t y) {
  World& world = Game.State;
  const int32_t type = item.ItemType;
  const ZO_ItemData& data = ItemOrNone(type);
  ZO_PaperdollWindow* paperdoll = Game.Windows != nullptr ? Game.Windows->Paperdoll() : nullptr;

  const GridCell cell = DropCell(x, y, item.SlotWidth, item.SlotHeight);
  if (CellInGrid(cell, item.SlotWidth, item.SlotHeight)) {
    Game.Interface.PlaySound(kSoundPlace);
    // Places are numbered from 1 in row-major order: cell (Row 0, Col 0) is 1 and the next row
    // starts at kInventoryColumns + 1.
    const int32_t place = cell.Row * kInventoryColumns + cell.Col + 1;
    const ZO_InventoryStack* stack = world.Inventory.Find(type);
    // Let go where it lies (a click): nothing to move or tell.
    const bool moved = stack != nullptr && stack->Place() != place;
    // The server is told only when the local MoveItem returns 0 and the place really changed.
    if (moved && world.Inventory.MoveItem(type, place, false) == 0) {
      MoveItemRequest request{static_cast<uint16_t>(type), static_cast<uint8_t>(place)};
      if (auto payload = MoveItemRequestPayload(request)) {
        Game.Connection.SendMessage(client_kind::kMoveItem, std::move(payload));
      }
    }
  }
  // The character's tile is captured at release time, so the drop goes where the character stood
  // then, not where it stands when OK is pressed.
  if (DropButton != nullptr && DropButton->Contains(x, y) && world.MainChar != nullptr) {
    const int32_t tile_x = world.MainChar->Pos().X, tile_y = world.MainChar->Pos().Y;
    AskAmount(item, "would you like to drop?", nullptr,
              [this, type, tile_x, tile_y](uint32_t n) { SendDrop(type, n, tile_x, tile_y); });
  }
  if (JunkButton != nullptr && JunkButton->Contains(x, y)) {
    AskAmount(
        item, "would you like to junk?",
        CropArchive(2, 28, kJunkPicture[0], kJunkPicture[1], kJunkPicture[2], kJunkPicture[3]),
        [this, type](uint32_t n) { SendJunk(type, n); });
  }
  // The world area is x 0 to 639 and y 0 to 304, both ends included.
  const bool in_world = x >= 0 && x <= kWorldRight && y >= 0 && y <= kWorldBottom;
  // Dropping on the map needs no paperdoll, no interaction window and no trade window open, and a
  // selected tile with both coordinates 0 or above.
  if (in_world && paperdoll == nullptr && Toolkit().InteractionWindowCount == 0 &&
      (Game.Windows == nullptr || Game.Windows->Trade() == nullptr) && world.MapSelX >= 0 &&
      world.MapSelY >= 0) {
    const int32_t tile_x = world.MapSelX, tile_y = world.MapSelY;
    AskAmount(item, "would you like to drop?", nullptr,
              [this, type, tile_x, tile_y](uint32_t n) { SendDrop(type, n, tile_x, tile_y); });
  }
  // Offered only while a trade window is open with no interaction window.
  if (in_world && Game.Windows != nullptr && Game.Windows->Trade() != nullptr &&
      Game.Windows->Interaction() == nullptr) {
    AskAmount(
        item, "would you like to trade?",
        CropArchive(2, 28, kTradePicture[0], kTradePicture[1], kTradePicture[2], kTradePicture[3]),
        [this, type](uint32_t n) {
          SendTradeAction(Game, {trade_action::kAdd, static_cast<uint16_t>(type), n});
        });
  }
  if (in_world && LockerWindow(Game) != nullptr) {
    AskAmount(item, "would you like to store?",
              CropArchive(2, 28, kLockerPicture[0], kLockerPicture[1], kLockerPicture[2],
                          kLockerPicture[3]),
              [this, type](uint32_t n) {
                LockerTransfer store;
                store.Store = true;
                store.Stack = {static_cast<uint16_t>(type), n};
                if (auto payload = LockerTransferPayload(store)) {
                  Game.Connection.SendMessage(client_kind::kLockerTransfer, std::move(payload));
                }
              });
  }
  // The container ID is captured now, so the transfer targets the chest that was open at release
  // even if the prompt is answered later.
  ZO_ContainerWindow* chest = Game.Windows != nullptr ? Game.Windows->Chest() : nullptr;
  if (in_world && chest != nullptr) {
    const uint16_t container = chest->ContainerID;
    AskAmount(
        item, "would you like to store?",
        CropArchive(2, 28, kChestPicture[0], kChestPicture[1], kChestPicture[2], kChestPicture[3]),
        [this, type, container](uint32_t n) {
          ChestTransfer store;
          store.Store = true;
          store.Container = container;
          store.Stack = {static_cast<uint16_t>(type), n};
          if (auto payload = ChestTransferPayload(store)) {
            Game.Connection.SendMessage(client_kind::kChestTransfer, std::move(payload));
          }
        });
  }
  // Only the first visible slot whose 44-pixel square holds the point takes the item. A slot at
  // (100, 400) covers x 100 to 143 and y 400 to 443.
  if (HotkeyClass(data.Class)) {
    for (ZO_HotkeyUsable* slot : Hud.Hotkeys) {
      if (slot == nullptr || !slot->Visible) continue;
      if (x >= slot->X() && x < slot->X() + kHotkeySide && y >= slot->Y() &&
          y < slot->Y() + kHotkeySide) {
        slot->SetHotkeyItem(type, true);
        break;
      }
    }
  }
  // Equips the item when it is let go anywhere over the open paperdoll window.
  if (paperdoll != nullptr && paperdoll->Contains(x, y)) EquipItem(Game, type);
  // Reads back any place change MoveItem made locally, so the controls follow the inventory before
  // the next draw.
  Sync();
}
