// The player's items as the server changes them: drops, pick-ups, junk, items added and
// removed, equipping and taking off, their refusals, other drops seen, and the character
// information that opens a paperdoll. A message for an item type past the table or a slot past
// the paperdoll is dropped (and logged by the dispatcher); one that contradicts the inventory
// changes nothing.

#include <string>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "game/windows/feature_windows.h"
#include "game/windows/paperdoll_window.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "protocol/item_messages.h"
#include "protocol/messages.h"
#include "ui/overlays.h"
#include "world/character_look.h"
#include "world/inventory.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

// Status line kinds passed to the chat window: kLostLine for drops, junk and others' drops,
// kGainedLine for pick-ups.
constexpr int32_t kLostLine = 10, kGainedLine = 11;
// Played by DropNoticeShown only when the notice asks for a sound.
constexpr int32_t kSoundDrop = 77;
// The poses a weapon change corrects.
constexpr uint8_t kSwingPose = 6, kThrustPose = 7, kShotPose = 10;

// Formats a count and the item's name from the item table; an amount of 3 becomes "3 " followed by
// the name.
std::string Amount(const ItemAmount& items) {
  return std::to_string(items.Amount) + " " + std::string(ItemOrNone(items.Type).Name);
}

// Without a game view there is nothing to refresh, so the notification is skipped.
void InventoryChanged(TDispatcher& d) {
  if (d.Game.View != nullptr) d.Game.View->InventoryChanged();
}

// An item amount of a known item type, or none.
std::optional<ItemAmount> ReadKnownItems(ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadItemAmount(*message.Payload);
  // An unknown item type is treated like an unreadable payload: the handler returns false and the
  // dispatcher logs the message as malformed.
  if (!items || !IsItemType(items->Type)) return std::nullopt;
  return items;
}

// Takes items the inventory must hold; false (and logged) when it does not hold them.
bool TakeHeld(TDispatcher& d, const ItemAmount& items, const char* what) {
  ZO_Inventory& inventory = d.Game.State.Inventory;
  // HasItem is checked first, so a removal is tried only for an amount the inventory reports
  // holding. A failure of either call logs the mismatch, leaves the view unnotified and returns
  // false.
  if (!inventory.HasItem(items.Type, items.Amount) ||
      !inventory.RemoveItem(items.Type, items.Amount)) {
    // Builds a line such as "a drop of 5 of item 12 the inventory does not hold: ignored".
    LogWarning("items", std::string(what) + " of " + std::to_string(items.Amount) + " of item " +
                            std::to_string(items.Type) + " the inventory does not hold: ignored");
    return false;
  }
  InventoryChanged(d);
  return true;
}

// The paperdoll open on the player's own character, or none.
ZO_PaperdollWindow* OwnPaperdoll(TDispatcher& d) {
  // No window manager means no paperdoll can be open.
  if (d.Game.Windows == nullptr) return nullptr;
  ZO_PaperdollWindow* window = d.Game.Windows->Paperdoll();
  // A paperdoll showing another character is not touched by the player's own equipment changes.
  return window != nullptr && window->ShowsMainChar() ? window : nullptr;
}

}  // namespace

namespace replies {

bool ItemsDropped(TDispatcher& d, ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadKnownItems(message);
  if (!items) return false;
  // A drop of items not held is well formed but contradicts the inventory, so no text is shown and
  // true keeps it out of the malformed log.
  if (!TakeHeld(d, *items, "a drop")) return true;
  ShowInformation("[Information] You dropped " + Amount(*items));
  d.StatusLine("You dropped " + Amount(*items), kLostLine);
  return true;
}

bool ItemsJunked(TDispatcher& d, ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadKnownItems(message);
  if (!items) return false;
  if (!TakeHeld(d, *items, "junk")) return true;
  ShowInformation("[Information] You junked " + Amount(*items));
  d.StatusLine("You destroyed " + Amount(*items), kLostLine);
  return true;
}

bool ItemsPickedUp(TDispatcher& d, ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadKnownItems(message);
  if (!items) return false;
  // A new stack without room is not kept; the texts still tell what the server gave.
  d.Game.State.Inventory.AddItem(items->Type, items->Amount, kAnyFreePlace, false);
  // The view is told even when the stack was not kept, since the texts below report the server's
  // amount.
  InventoryChanged(d);
  ShowInformation("[Information] You picked up " + Amount(*items));
  d.StatusLine("You picked up " + Amount(*items), kGainedLine);
  return true;
}

bool ItemsAdded(TDispatcher& d, ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadKnownItems(message);
  if (!items) return false;
  // The same add as a pick-up, but without the information line or status text.
  d.Game.State.Inventory.AddItem(items->Type, items->Amount, kAnyFreePlace, false);
  InventoryChanged(d);
  return true;
}

bool ItemsRemoved(TDispatcher& d, ServerMessage& message) {
  const std::optional<ItemAmount> items = ReadKnownItems(message);
  if (!items) return false;
  // TakeHeld's result is ignored; a removal of items not held is only logged by TakeHeld.
  TakeHeld(d, *items, "a removal");
  return true;
}

bool DropRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadDropRefusal(*message.Payload);
  if (!code) return false;
  // Code 0 and code 1 have their own texts; every other code falls back to the general refusal.
  switch (*code) {
    case 0:
      ShowInformation("[Warning] Out of drop range");
      break;
    case 1:
      ShowInformation("[Warning] You can't drop or trade this item");
      break;
    default:
      ShowInformation("[Warning] You can't drop this item");
      break;
  }
  return true;
}

bool PickUpRefused(TDispatcher& d, ServerMessage& message) {
  const World& world = d.Game.State;
  const std::optional<PickUpRefusal> refusal = ReadPickUpRefusal(*message.Payload, world.Widths);
  if (!refusal) return false;
  switch (refusal->Code) {
    case 0:
      ShowInformation("[Warning] Item is out of reach");
      break;
    case kPickUpProtected: {
      // Owner1 counts from one, so 0 names no owner and any other value is shifted down by one for
      // Aware.
      const ZO_Object* owner = refusal->Owner1 > 0 ? world.Aware(refusal->Owner1 - 1) : nullptr;
      // Only a player character's name is shown; an unknown owner or one of any other type gets
      // the plain protected text.
      if (owner != nullptr && owner->Type == OT_PC) {
        ShowInformation("[Warning] This item is protected by " +
                        static_cast<const ZO_PC*>(owner)->Name);
      } else {
        ShowInformation("[Warning] This item is protected");
      }
      break;
    }
    case 2:
      ShowInformation("[Warning] You don't have enough space in your inventory");
      break;
    case 3:
      ShowInformation("[Warning] You have too much weight");
      break;
    default:
      ShowInformation("[Warning] You can't pick up this item");
      break;
  }
  return true;
}

bool Equipped(TDispatcher& d, ServerMessage& message) {
  const std::optional<EquipmentChange> change = ReadEquipped(*message.Payload);
  // The slot is bounded before PDSlot indexes the paperdoll, so an out-of-range slot is dropped as
  // malformed.
  if (!change || !IsItemType(change->Type) || change->Slot >= kPaperdollSlots) return false;
  World& world = d.Game.State;
  if (world.MainChar == nullptr) return false;
  // An item the inventory did not hold is only logged; the paperdoll slot is still set below.
  if (!world.Inventory.RemoveItem(change->Type, 1)) {
    LogWarning("items", "item " + std::to_string(change->Type) +
                            " was put on without being carried; the paperdoll follows anyway");
  }
  VPlayerInformation& look = world.MainChar->Look;
  *look.PDSlot(change->Slot) = change->Type;
  // A bow drawn in a sword's pose, or a sword in a bow's, takes the pose of its kind.
  const int32_t item_class = ItemOrNone(change->Type).Class;
  // For example, a ranged weapon put on while the frame is kSwingPose or kThrustPose moves the
  // frame to kShotPose. A melee weapon put on while the frame is kShotPose moves it to kSwingPose.
  if (item_class == kClassRangedWeapon && (look.Frame == kSwingPose || look.Frame == kThrustPose)) {
    look.Frame = kShotPose;
  } else if (item_class == kClassMeleeWeapon && look.Frame == kShotPose) {
    look.Frame = kSwingPose;
  }
  // Worn graphics are rebuilt from the updated look before the paperdoll, the view and the redraw
  // use it.
  UpdateWornGraphics(look);
  if (ZO_PaperdollWindow* window = OwnPaperdoll(d)) window->ShowSlot(change->Slot, change->Type);
  InventoryChanged(d);
  RequestRedraw();
  return true;
}

bool Unequipped(TDispatcher& d, ServerMessage& message) {
  const std::optional<EquipmentChange> change = ReadUnequipped(*message.Payload);
  if (!change || !IsItemType(change->Type) || change->Slot >= kPaperdollSlots) return false;
  World& world = d.Game.State;
  if (world.MainChar == nullptr) return false;
  // When BackToInventory is unset, the item leaves the slot without being added to the inventory.
  if (change->BackToInventory) {
    world.Inventory.AddItem(change->Type, 1, kAnyFreePlace, false);
  }
  VPlayerInformation& look = world.MainChar->Look;
  *look.PDSlot(change->Slot) = kNoneItem;
  UpdateWornGraphics(look);
  if (ZO_PaperdollWindow* window = OwnPaperdoll(d)) window->ShowSlot(change->Slot, kNoneItem);
  InventoryChanged(d);
  RequestRedraw();
  return true;
}

bool EquipRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadEquipmentRefusal(*message.Payload);
  if (!code) return false;
  static constexpr const char* kTexts[] = {
      "[Warning] You have already equipped an item of this type",
      "[Warning] You can't equip this item (wrong gender)",
      "[Warning] You can't equip this item (level too low)", "[Warning] You can't equip this item",
      "[Warning] You can't equip this item (wrong class)"};
  // A code past the texts shows nothing but still counts as well formed.
  if (*code < std::size(kTexts)) ShowInformation(kTexts[*code]);
  return true;
}

bool UnequipRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadEquipmentRefusal(*message.Payload);
  if (!code) return false;
  static constexpr const char* kTexts[] = {
      "[Warning] Not enough space in inventory to unequip this item",
      "[Warning] This item is cursed. You need a cure potion/spell to take it off",
      "[Warning] You can't unequip this item"};
  // Codes 0 to 2 have texts; any higher code shows nothing and still returns true.
  if (*code < std::size(kTexts)) ShowInformation(kTexts[*code]);
  return true;
}

bool DropNoticeShown(TDispatcher& d, ServerMessage& message) {
  const std::optional<DropNotice> notice = ReadDropNotice(*message.Payload);
  // The type is checked before Amount looks up its name; an unknown type is dropped as malformed.
  if (!notice || !IsItemType(notice->Type)) return false;
  if (notice->Sound) d.Game.Interface.PlaySound(kSoundDrop);
  // For example, an NPC's drop of 2 items the player is owed reads "The NPC dropped 2 " followed
  // by the name and " (your drop)".
  std::string text = notice->ByNpc ? "The NPC dropped " : "The player dropped ";
  text += Amount({notice->Type, notice->Amount});
  if (notice->OwnDrop) text += " (your drop)";
  d.StatusLine(text, kLostLine);
  return true;
}

bool CharacterInformation(TDispatcher& d, ServerMessage& message) {
  const std::optional<CharacterInfo> info = ReadCharacterInfo(*message.Payload);
  if (!info) return false;
  // The paperdoll opens from the parsed information without asking MayOpen, so it does not use the
  // opening budget.
  OpenPaperdoll(d.Game, *info);
  return true;
}

}  // namespace replies
