/*
 * Shows a character's worn equipment on one half of a sheet picture, with text lines, a close
 * button and one item control per slot placed in fixed rectangles. Only the main character's items
 * react to the mouse: a double press within 15 passes or a right press unequips, and so does
 * dropping the dragged item on an inventory cell. A drag is shared with the inventory through the
 * game state's drag marker, which every path that ends a drag clears. OpenOwnPaperdoll fills the
 * character info from the main character, and OpenPaperdoll replaces any open paperdoll.
 */
#include "game/windows/paperdoll_window.h"

#include <algorithm>

#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/windows/feature_windows.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "protocol/item_messages.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/pictures.h"
#include "world/character_look.h"
#include "world/inventory.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr uint16_t kSheetGroup = 2, kSheetPicture = 50;
constexpr int32_t kCentreX = 320, kCentreY = 155;
constexpr int32_t kWindowLayer = 6;
constexpr int32_t kTextX = 230, kTextTop = 22, kTextStep = 30, kTextWidth = 138, kTextFont = 1;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kCloseX = 276, kCloseY = 253;
constexpr uint8_t kDraggedTranslucency = 70;
constexpr int32_t kDoubleClickPasses = 15;
constexpr int32_t kRightButton = 2;
constexpr char kItemPrefix[] = "[Item]";

struct SlotRect {
  int32_t Left, Top, Right, Bottom;
};
// One rectangle per slot, in window coordinates and indexed by slot. Centre uses the integer
// midpoint, so slot 0 centres on (164, 200).
constexpr SlotRect kSlotRects[kPaperdollSlots] = {
    {155, 191, 174, 210}, {188, 191, 207, 210}, {155, 222, 174, 241}, {188, 222, 207, 241},
    {155, 253, 174, 272}, {188, 253, 207, 272}, {88, 218, 142, 272},  {92, 19, 142, 73},
    {25, 81, 77, 179},    {153, 81, 207, 179},  {58, 253, 77, 272},   {157, 54, 207, 73},
    {90, 191, 142, 210},  {90, 81, 142, 179},   {21, 187, 77, 241}};

// The half of the sheet for the gender: women above, men below.
ZO_Picture Background(uint8_t gender) {
  ZO_Picture sheet = ArchivePicture(kSheetGroup, kSheetPicture);
  if (!sheet) return nullptr;
  // Gender 1 takes the top half at y 0, and any other value takes the lower half.
  const int32_t top = gender == 1 ? 0 : ZO_PaperdollWindow::kHalfHeight;
  return CropPicture(sheet, 0, top, ZO_PaperdollWindow::kHalfWidth,
                     top + ZO_PaperdollWindow::kHalfHeight);
}

}  // namespace

ZO_Paperdoll_Item::ZO_Paperdoll_Item(ZO_PaperdollWindow& window, int32_t slot)
    : Window(window), Slot(slot), ItemType(kNoneItem) {
  SetParent(&window);
  SetLayer(kLayer);
  SetItem(kNoneItem);
}

bool ZO_Paperdoll_Item::Empty() const {
  return ItemType == kNoneItem;
}

void ZO_Paperdoll_Item::SetItem(int32_t type) {
  const ZO_ItemData* item = FindItem(type);
  // An unknown type clears the slot just as kNoneItem does, and any drag of it is cancelled first.
  if (item == nullptr || type == kNoneItem) {
    CancelDrag();
    ItemType = kNoneItem;
    SetLook(nullptr);
    RequestRedraw();
    return;
  }
  ItemType = type;
  // The footprint is at least one cell in each direction, even when the table gives zero.
  SlotWidth = std::max(item->SlotWidth, 1);
  SlotHeight = std::max(item->SlotHeight, 1);
  // The picture is borrowed from the tables, and there is none without them.
  SetLook(Window.Game.Pictures != nullptr
              ? BorrowedPicture(Window.Game.Pictures->ItemPictures(type, 1))
              : nullptr);
  // Centre reads Width and Height, so it runs after the new look is set.
  Centre();
  RequestRedraw();
}

void ZO_Paperdoll_Item::Centre() {
  const SlotRect& r = kSlotRects[static_cast<size_t>(Slot)];
  MoveTo(Window.X() + (r.Left + r.Right) / 2 - Width() / 2,
         Window.Y() + (r.Top + r.Bottom) / 2 - Height() / 2);
}

bool ZO_Paperdoll_Item::InsideSlot(int32_t x, int32_t y) const {
  const SlotRect& r = kSlotRects[static_cast<size_t>(Slot)];
  const double left = Window.X() + r.Left, top = Window.Y() + r.Top;
  // Left and top are inclusive, right and bottom exclusive.
  return x >= left && x < Window.X() + r.Right && y >= top && y < Window.Y() + r.Bottom;
}

void ZO_Paperdoll_Item::CancelDrag() {
  if (!Dragging) return;
  Dragging = false;
  SetLayer(kLayer);
  ItemDragMarker& marker = Window.Game.State.Inventory.DragMarker;
  // The marker is cleared only when it came from a paperdoll slot, which leaves a drag started
  // elsewhere intact.
  if (marker.From == ItemDragMarker::kPaperdollSlot) marker = {};
  RequestRedraw();
}

bool ZO_Paperdoll_Item::HandleMouse(const MouseEvent& event) {
  // Another character's paperdoll shows items but takes no mouse input.
  if (!IsActive() || !Window.ShowsMainChar()) return false;
  ItemDragMarker& marker = Window.Game.State.Inventory.DragMarker;
  switch (event.Kind) {
    case kMouseMove:
      MouseX = event.X;
      MouseY = event.Y;
      if (Dragging) {
        RequestRedraw();
      } else if (!marker.Active() && !Empty() && InsideSlot(event.X, event.Y)) {
        // The item's name, unless the bar tells something else.
        const ZO_InformationBar* bar = Toolkit().InformationBar;
        // This is a starts-with test: the bar is written only when there is no bar or it already
        // shows an item.
        if (bar == nullptr || bar->Text.rfind(kItemPrefix, 0) == 0) {
          ShowInformation(std::string(kItemPrefix) + " " + std::string(ItemOrNone(ItemType).Name));
        }
      }
      return false;
    case kMouseDown: {
      if (Empty() || !InsideSlot(event.X, event.Y) || marker.Active()) return false;
      const int32_t frame = Toolkit().Frame();
      // Presses at passes 100 and 110 are 10 apart, which is under 15, so the item is unequipped.
      // A right press unequips at once. Either way a drag still starts below.
      if (frame - LastPress < kDoubleClickPasses || event.Button == kRightButton) {
        UnequipItem(Window.Game, ItemType, Slot);
      }
      LastPress = frame;
      MouseX = event.X;
      MouseY = event.Y;
      // The grab point is the item's centre, so a dragged item sits centred under the pointer.
      GrabX = Width() / 2;
      GrabY = Height() / 2;
      Dragging = true;
      // An active marker also blocks new presses on every slot until the drag ends.
      marker = {ItemDragMarker::kPaperdollSlot, ItemType};
      SetLayer(kDraggedLayer);
      RequestRedraw();
      return true;
    }
    case kMouseUp:
      if (!Dragging) return false;
      Release(event.X, event.Y);
      return true;
    default:
      return false;
  }
}

void ZO_Paperdoll_Item::Release(int32_t x, int32_t y) {
  CancelDrag();
  // Only a drop inside the inventory grid unequips; anywhere else the item simply goes back to its
  // slot.
  const GridCell cell = DropCell(x, y, SlotWidth, SlotHeight);
  if (cell.Col >= 0 && cell.Col < kInventoryColumns && cell.Row >= 0 && cell.Row < kInventoryRows) {
    UnequipItem(Window.Game, ItemType, Slot);
  }
}

void ZO_Paperdoll_Item::Draw() {
  if (!Visible || !AncestorsVisible() || Empty()) return;
  if (!Dragging) {
    DrawSprite(*this);
    return;
  }
  // While dragged, the item is drawn translucent at the pointer, not at its own position.
  DrawSpriteAt(*this, MouseX - GrabX, MouseY - GrabY, kDraggedTranslucency);
}

ZO_PaperdollWindow::ZO_PaperdollWindow(GameContext& game, const CharacterInfo& info)
    : ZO_Window(Background(info.Gender == 1 ? 1 : 0), 0, 0),
      Game(game),
      CharacterName(info.Name),
      Gender(info.Gender == 1 ? 1 : 0) {
  // Placed by the whole sheet, both halves: centred on x 320, a quarter of it above y 155.
  MoveTo(kCentreX - kHalfWidth / 2, kCentreY - kHalfHeight * 2 / 4);
  SetLayer(kWindowLayer);
  for (int32_t i = 0; i < kTextLines; ++i) {
    const std::string& text = i == 0 ? info.Name : info.Texts[static_cast<size_t>(i - 1)];
    auto* line =
        new ZO_TextLabel(X() + kTextX, Y() + kTextTop + kTextStep * i, kTextFont, text, kWhite, 0);
    line->MaxWidth = kTextWidth;
    line->SetParent(this);
    line->SetLayer(ZO_Paperdoll_Item::kLayer);
    Lines[static_cast<size_t>(i)] = line;
  }
  CloseButton = MakeStripButton(kStripOkRow, X() + kCloseX, Y() + kCloseY,
                                [](ZO_Button* button) { delete button->Parent; });
  CloseButton->SetParent(this);
  CloseButton->SetLayer(ZO_Paperdoll_Item::kLayer);
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) {
    auto* item = new ZO_Paperdoll_Item(*this, slot);
    item->SetItem(info.Slots[static_cast<size_t>(slot)]);
    Items[static_cast<size_t>(slot)] = item;
  }
  RequestRedraw();
}

ZO_PaperdollWindow::~ZO_PaperdollWindow() {
  // Children are only let go by their parent: the window deletes what it made.
  for (ZO_Paperdoll_Item* item : Items) {
    // Cancelling first keeps the shared marker from naming a slot that is gone.
    if (item != nullptr) item->CancelDrag();
    delete item;
  }
  for (ZO_TextLabel* line : Lines) delete line;
  delete CloseButton;
  RequestRedraw();
}

bool ZO_PaperdollWindow::ShowsMainChar() const {
  const ZO_PC* main = Game.State.MainChar;
  // The window counts as the main character's when the names match.
  return main != nullptr && main->Name == CharacterName;
}

void ZO_PaperdollWindow::ShowSlot(int32_t slot, int32_t type) {
  // Slots out of range are ignored.
  if (slot < 0 || slot >= kPaperdollSlots) return;
  Items[static_cast<size_t>(slot)]->SetItem(type);
}

std::array<std::string, 7> OwnCharacterTexts(const GameContext& game) {
  const PlayerValues& player = game.State.Player;
  std::array<std::string, 7> texts;
  texts[0] = player.InfoText;
  texts[1] = "Level " + std::to_string(player.Level);
  // Entries 5 and 6 stay empty, as do 3 and 4 when there is no rank or spouse.
  texts[2] = player.InGuild ? player.GuildName : "No guild";
  if (player.InGuild && !player.GuildRankName.empty()) texts[3] = player.GuildRankName;
  if (!player.SpouseName.empty()) texts[4] = "Married to " + player.SpouseName;
  return texts;
}

void OpenOwnPaperdoll(GameContext& game) {
  // Nothing opens when the window registry is missing or a paperdoll is already shown.
  if (game.Windows == nullptr || game.Windows->Paperdoll() != nullptr) return;
  const ZO_PC* main = game.State.MainChar;
  if (main == nullptr) return;
  CharacterInfo info;
  info.Name = main->Name;
  info.Gender = main->Look.Gender;
  const std::array<std::string, 7> texts = OwnCharacterTexts(game);
  std::copy(texts.begin(), texts.end(), info.Texts.begin());
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) {
    const uint16_t* worn = main->Look.PDSlot(slot);
    // A slot with no worn item shows as empty.
    info.Slots[static_cast<size_t>(slot)] = worn != nullptr ? *worn : kNoneItem;
  }
  game.Windows->SetPaperdoll(new ZO_PaperdollWindow(game, info));
}

void OpenPaperdoll(GameContext& game, const CharacterInfo& info) {
  if (game.Windows == nullptr) return;
  // Unlike OpenOwnPaperdoll, this replaces an open paperdoll instead of leaving it.
  delete game.Windows->Paperdoll();
  game.Windows->SetPaperdoll(new ZO_PaperdollWindow(game, info));
}
