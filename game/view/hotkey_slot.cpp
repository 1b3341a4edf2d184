/*
 * Shows one hotkey slot as three child labels (picture, name caption, count) and keeps them in
 * step with the slot's item. SetHotkeyItem fills the slot, optionally telling the server, and then
 * UpdateHotkeyCount reads the amount from the inventory. HandleMouse shows the caption while the
 * mouse is over the inner square; a right press clears the slot, any other press calls UseHotkey.
 * UseHotkey either sends a use request or takes off what the target paperdoll slot holds and puts
 * the item on. Every method reads the item table, the inventory and the main character through the
 * game context.
 */
#include "game/view/hotkey_slot.h"

#include <algorithm>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "game/item_actions.h"
#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"
#include "protocol/item_requests.h"
#include "protocol/kinds.h"
#include "protocol/player_requests.h"
#include "protocol/server_connection.h"
#include "protocol/welcome.h"
#include "ui/labels.h"
#include "world/picture_tables.h"
#include "world/world.h"

namespace {

constexpr int32_t kFont = 13;
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF;
constexpr uint8_t kCaptionTranslucency = 100;
// The square of the slot that takes the mouse, from its corner.
constexpr int32_t kInnerLow = 4, kInnerHigh = 40;

constexpr int32_t kWeaponSlot = 8;

// The paperdoll slot a hotkey empties before putting on an item of the class; -1 for classes
// the hotkeys do not put on.
int32_t SlotTakenOffFirst(int32_t item_class) {
  // Both armour classes share paperdoll slot 13, so either one replaces the other.
  switch (item_class) {
    case kClassArmourFirst:
    case kClassArmourSecond:
      return 13;
    case kClassHelmet:
      return 7;
    case kClassBoots:
      return 6;
    case kClassBracelet:
      return 2;
    case kClassRing:
      return 0;
    case kClassBracers:
      return 4;
    case kClassBelt:
      return 12;
    case kClassCrystal:
      return 10;
    case kClassNecklace:
      return 11;
    case kClassShield:
      return 9;
    default:
      return -1;
  }
}

}  // namespace

ZO_HotkeyUsable::ZO_HotkeyUsable(GameContext& game, int32_t x, int32_t y, int32_t slot)
    : Game(game), Item(kNoItem), SlotNumber(slot), x_(x), y_(y) {
  // All three children start at the slot's corner; SetHotkeyItem moves them once an item is set.
  Sprite->X = x;
  Sprite->Y = y;
  Picture = new ZO_Label(nullptr, x, y);
  Picture->SetParent(this);
  Caption = new ZO_TextLabel(x, y, kFont, "", kWhite, kCaptionTranslucency);
  Caption->SetParent(this);
  CountLabel = new ZO_TextLabel(x, y + 16, kFont, "0", kWhite, 0);
  CountLabel->SetParent(this);
  // Called with an empty item and no request, so the slot starts with its picture, caption and
  // count hidden and sends nothing to the server.
  SetHotkeyItem(kNoItem, false);
}

// Compares every paperdoll slot with Item; with no main character, nothing counts as worn.
bool ZO_HotkeyUsable::Worn() const {
  const ZO_PC* main = Game.State.MainChar;
  if (main == nullptr) return false;
  for (int32_t slot = 0; slot < kPaperdollSlots; ++slot) {
    const uint16_t* worn = main->Look.PDSlot(slot);
    if (worn != nullptr && *worn == Item) return true;
  }
  return false;
}

void ZO_HotkeyUsable::SetHotkeyItem(int32_t type, bool request) {
  const ZO_ItemData* item = type == kNoItem ? nullptr : FindItem(type);
  // A type the item table does not know is stored as the empty item, so the rest of the class
  // never sees an unknown type.
  Item = item != nullptr ? type : kNoItem;
  if (item == nullptr) {
    CountLabel->Hide();
    Picture->Hide();
    Caption->Hide();
  } else {
    ZO_Picture picture =
        Game.Pictures != nullptr ? BorrowedPicture(Game.Pictures->ItemPictures(Item, 0)) : nullptr;
    Picture->SetLook(picture);
    if (picture) {
      // Usable items are centred 22 pixels in, all others 24; both are centred 27 pixels down.
      const int32_t centre_x = x_ + (item->Class == kClassUsable ? 22 : 24);
      Picture->MoveTo(centre_x - picture->Width / 2, y_ + 27 - picture->Height / 2);
    }
    Caption->Text = std::string(item->Name);
    ZO_Toolkit& toolkit = Toolkit();
    const int32_t width = toolkit.TextWidth(kFont, Caption->Text);
    const int32_t height = toolkit.TextHeight(kFont, Caption->Text);
    // The caption is centred on the point (22, 22) from the corner, but clamped at the screen's
    // left edge. For example, a 60-pixel name in a slot at x 14 would start at 14 + 22 - 30 = 6.
    Caption->MoveTo(std::max(x_ + 22 - width / 2, 0), y_ + 22 - height / 2);
    // The count must be read again because Item has changed; the count label is shown even when
    // its text is empty.
    UpdateHotkeyCount();
    CountLabel->Show();
    Picture->Show();
  }
  RequestRedraw();
  if (!request) return;
  HotkeyChange change;
  change.Slot = static_cast<uint8_t>(SlotNumber);
  // An empty slot leaves the message's item at its default value.
  if (Item != kNoItem) change.Item = static_cast<uint16_t>(Item);
  if (auto payload = HotkeyChangePayload(change)) {
    Game.Connection.SendMessage(client_kind::kSetHotkey, std::move(payload));
  }
}

void ZO_HotkeyUsable::UpdateHotkeyCount() {
  const uint32_t count = Game.State.Inventory.AmountOf(Item);
  // Clamps the unsigned amount so that it fits the signed Count.
  Count = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
  const ZO_ItemData& item = ItemOrNone(Item);
  // A usable item always shows its count. Any other item shows one only when none is held and it
  // is not worn, as a red "0".
  const bool shown = item.Class == kClassUsable || (Count == 0 && Item != kNoItem && !Worn());
  std::string text = shown ? std::to_string(Count) : "";
  if (text != CountLabel->Text) RequestRedraw();
  CountLabel->Text = std::move(text);
  CountLabel->Colour = Count > 0 ? kWhite : kRed;
  const int32_t width = Toolkit().TextWidth(kFont, CountLabel->Text);
  // Right-aligns the count at 40 pixels from the corner. A text 14 pixels wide starts at x + 26.
  CountLabel->MoveTo(x_ + 40 - width, y_ + 31);
}

bool ZO_HotkeyUsable::HandleMouse(const MouseEvent& event) {
  if (!IsActive()) return false;
  const bool inside = event.X >= x_ + kInnerLow && event.X <= x_ + kInnerHigh &&
                      event.Y >= y_ + kInnerLow && event.Y <= y_ + kInnerHigh;
  // Leaving the inner square, or an empty slot, hides a shown caption.
  if (!inside || Item == kNoItem) {
    if (Caption->Visible) {
      Caption->Hide();
      RequestRedraw();
    }
    return false;
  }
  if (event.Kind == kMouseMove && !Caption->Visible) {
    Caption->Show();
    RequestRedraw();
  } else if (event.Kind == kMouseDown) {
    if (event.Button == 2) {
      SetHotkeyItem(kNoItem, true);
    } else {
      UseHotkey();
    }
  }
  // Always returns false, so the event still reaches the other controls.
  return false;
}

void ZO_HotkeyUsable::UseHotkey() {
  // Does nothing when the slot is empty or the inventory holds none of the item.
  if (Item == kNoItem || Count < 1) return;
  const int32_t item_class = ItemOrNone(Item).Class;
  if (item_class == kClassUsable) {
    if (auto payload = UseItemRequestPayload(static_cast<uint16_t>(Item))) {
      Game.Connection.SendMessage(client_kind::kUseItem, std::move(payload));
    }
    return;
  }
  ZO_PC* main = Game.State.MainChar;
  if (main == nullptr) return;
  int32_t first_off = -1;
  if (item_class == kClassMeleeWeapon || item_class == kClassRangedWeapon) {
    // No change of weapons in the middle of a swing.
    if (main->Attacking) return;
    first_off = kWeaponSlot;
  } else {
    first_off = SlotTakenOffFirst(item_class);
    if (first_off < 0) return;
  }
  const uint16_t* worn = main->Look.PDSlot(first_off);
  // Takes off what the target slot holds before putting on the new item; an empty slot skips this.
  if (worn != nullptr && *worn != kNoItem) UnequipItem(Game, *worn, first_off);
  EquipItem(Game, Item);
}
