// The locker and the chests as the server shows them: opening the locker and its changes,
// a chest's contents, and the refusals of both. The items themselves come and go by the
// inventory's own messages.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "data/item_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/windows/chest_window.h"
#include "game/windows/feature_windows.h"
#include "game/windows/interaction_window.h"
#include "game/windows/locker_page.h"
#include "protocol/container_messages.h"
#include "protocol/messages.h"
#include "ui/overlays.h"

namespace {

// Sound number played when a chest opens.
constexpr int32_t kOpenSound = 4;

// True only when every stack has a known item type; an empty list passes.
bool KnownStacks(const std::vector<StoredStack>& stacks) {
  return std::all_of(stacks.begin(), stacks.end(),
                     [](const StoredStack& s) { return IsItemType(s.Type); });
}

// Shows the text at code minus first_code. Codes below first_code or past the list's end show
// nothing, and the first test keeps the subtraction from going negative. With first_code 1, code 3
// picks the third text, while code 0 or 8 against seven texts is silent.
void Warn(uint8_t code, std::initializer_list<const char*> texts, uint8_t first_code) {
  if (code < first_code || size_t{code} - first_code >= texts.size()) return;
  ShowInformation(std::string("[Warning] ") + texts.begin()[code - first_code]);
}

}  // namespace

namespace replies {

bool LockerOpened(TDispatcher& d, ServerMessage& message) {
  // While an interaction window is open, the message is accepted unread. Otherwise, contents
  // holding any unknown item type are refused before the locker opens.
  if (InteractionWindow(d.Game) != nullptr) return true;
  const std::optional<LockerContents> contents = ReadLockerContents(*message.Payload);
  if (!contents || !KnownStacks(contents->Stacks)) return false;
  OpenLocker(d.Game, *contents);
  return true;
}

bool LockerChanged(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadContainerCode(*message.Payload);
  if (!code) return false;
  // Code 0 carries a change to apply. Codes 1 to 7 are refusals shown as warnings, and any other
  // code is accepted silently.
  if (*code == 0) {
    // The change is read only while the locker is shown.
    ZO_NPC_InteractionWindow* locker = LockerWindow(d.Game);
    if (locker == nullptr) return true;
    const std::optional<LockerChange> change = ReadLockerChange(*message.Payload);
    // An added stack of unknown type is refused, while a removal is applied whatever its type.
    // ApplyLockerChange's result becomes this handler's.
    if (!change || (change->Add && !IsItemType(change->Stack.Type))) return false;
    return ApplyLockerChange(*locker, *change);
  }
  Warn(*code,
       {"Not enough inventory space to retrieve item from locker",
        "You have too much weight to retrieve the item from your locker",
        "You can't retrieve this item from your locker", "You can't store gold in your locker",
        "You can't store this item in your locker", "Locker is full",
        "You can't store any more of this item in your locker"},
       1);
  return true;
}

bool ChestOpened(TDispatcher& d, ServerMessage& message) {
  const std::optional<ChestContents> contents = ReadChestContents(*message.Payload);
  if (!contents || !KnownStacks(contents->Stacks)) return false;
  ShowChest(d.Game, *contents);
  d.Game.Interface.PlaySound(kOpenSound);
  return true;
}

bool ChestChanged(TDispatcher& d, ServerMessage& message) {
  // Without an open chest window the message is accepted unread. Contents that fail to read, hold
  // unknown types or belong to another container are refused, and the window keeps its items.
  ZO_ContainerWindow* chest = d.Game.Windows != nullptr ? d.Game.Windows->Chest() : nullptr;
  if (chest == nullptr) return true;
  const std::optional<ChestContents> contents = ReadChestContents(*message.Payload);
  if (!contents || !KnownStacks(contents->Stacks)) return false;
  // Another chest's contents contradict the open window: ignored.
  if (contents->Container != chest->ContainerID) return false;
  chest->SetItems(contents->Stacks);
  return true;
}

bool ChestRefused(TDispatcher& d, ServerMessage& message) {
  // Refusals show only while a chest window is open, and codes 1 to 6 pick the warning.
  if (d.Game.Windows == nullptr || d.Game.Windows->Chest() == nullptr) return true;
  const std::optional<uint8_t> code = ReadContainerCode(*message.Payload);
  if (!code) return false;
  Warn(*code,
       {"Not enough inventory space to retrieve item from chest",
        "You have too much weight to retrieve the item from the chest",
        "You can't retrieve this item from the chest", "You can't store this item in the chest",
        "Chest is full", "You can't store any more of this item in the chest"},
       1);
  return true;
}

// Accepts the message without reading its payload.
bool ReadByWindow(TDispatcher&, ServerMessage&) {
  return true;
}

}  // namespace replies
