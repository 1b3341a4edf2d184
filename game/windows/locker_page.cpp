/*
 * Shows the locker as a menu in the NPC interaction window, with the stored stacks kept in the
 * window's PageData as a vector of StoredStack. OpenLocker opens the window with the stacks, marks
 * it and builds one menu point per stack. A press on a point sends a transfer request through
 * Retrieve. The list itself changes only when ApplyLockerChange edits the vector, after which
 * Refresh rebuilds the menu and the title from it. Every function reads the stacks through
 * StacksOf and does nothing when PageData holds something else.
 */
#include "game/windows/locker_page.h"

#include <algorithm>
#include <limits>

#include "data/item_table.h"
#include "game/windows/feature_windows.h"
#include "game/windows/shop_pages.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

constexpr int32_t kOpenSound = 4;

// std::get_if yields null when PageData holds another alternative, so a window that is not the
// locker counts as having no stacks.
std::vector<StoredStack>* StacksOf(ZO_NPC_InteractionWindow& window) {
  return std::get_if<std::vector<StoredStack>>(&window.PageData);
}

std::string MainCharName(const GameContext& game) {
  return game.State.MainChar != nullptr ? game.State.MainChar->Name : std::string();
}

// The point captured a copy of its stack when the menu was built, so the position is looked up
// again in the current vector. The first entry with the same type and amount is sent, and nothing
// is sent when none matches.
void Retrieve(ZO_NPC_InteractionWindow& window, const StoredStack& wanted) {
  std::vector<StoredStack>* stacks = StacksOf(window);
  if (stacks == nullptr) return;
  // The first entry like the pressed one: equal entries are interchangeable.
  for (size_t i = 0; i < stacks->size(); ++i) {
    const StoredStack& stack = (*stacks)[i];
    if (stack.Type != wanted.Type || stack.Amount != wanted.Amount) continue;
    LockerTransfer transfer;
    transfer.Position = static_cast<uint32_t>(i);
    if (auto payload = LockerTransferPayload(transfer)) {
      window.Game.Connection.SendMessage(client_kind::kLockerTransfer, std::move(payload));
    }
    return;
  }
}

void Refresh(ZO_NPC_InteractionWindow& window) {
  window.SetMenu(LockerPage(window), false);
  const std::vector<StoredStack>* stacks = StacksOf(window);
  window.SetTitle(
      LockerTitle(window.Game, stacks != nullptr ? stacks->size() : 0, window.LockerCapacity()));
}

}  // namespace

// For 3 stacks and a capacity of 20 this gives "Name's Locker [3/20]"; with no main character the
// name part is empty.
std::string LockerTitle(const GameContext& game, size_t stacks, int32_t capacity) {
  return MainCharName(game) + "'s Locker [" + std::to_string(stacks) + "/" +
         std::to_string(capacity) + "]";
}

ZO_NPC_InteractionWindow::Menu LockerPage(ZO_NPC_InteractionWindow& window) {
  ZO_NPC_InteractionWindow::Menu menu;
  const std::vector<StoredStack>* stacks = StacksOf(window);
  if (stacks == nullptr) return menu;
  for (const StoredStack& stack : *stacks) {
    // The press handler keeps its own copy of the stack, so it still describes what was shown
    // after the vector changes.
    auto* point = new ZO_SymbolMenuPoint(
        nullptr, std::string(ItemOrNone(stack.Type).Name), "x " + std::to_string(stack.Amount),
        nullptr, [stack](bool pressed, int32_t, int32_t, ZO_NPC_InteractionWindow& w) {
          if (pressed) Retrieve(w, stack);
        });
    AddItemPicture(*point, window.Game, stack.Type);
    menu.push_back(point);
  }
  return menu;
}

ZO_NPC_InteractionWindow* LockerWindow(const GameContext& game) {
  ZO_NPC_InteractionWindow* window = InteractionWindow(game);
  return window != nullptr && window->IsLockerWindow() ? window : nullptr;
}

void OpenLocker(GameContext& game, const LockerContents& contents) {
  ZO_NPC_InteractionWindow* window =
      OpenInteractionWindow(game, LockerTitle(game, contents.Stacks.size(), contents.Capacity), 0,
                            contents.Stacks, nullptr);
  if (window == nullptr) return;
  window->MarkAsLocker(contents.Capacity);
  window->SetMenu(LockerPage(*window), false);
  game.Interface.PlaySound(kOpenSound);
  ShowInformation(
      "[Information] You opened your locker. Drag and drop a item to store or click it to "
      "retrieve.");
}

bool ApplyLockerChange(ZO_NPC_InteractionWindow& locker, const LockerChange& change) {
  std::vector<StoredStack>* stacks = StacksOf(locker);
  if (stacks == nullptr) return false;
  if (change.Add) {
    auto same = std::find_if(stacks->begin(), stacks->end(),
                             [&](const StoredStack& s) { return s.Type == change.Stack.Type; });
    // Additions merge by type alone, and the sum is clamped rather than wrapped: 4294967000 plus
    // 1000 gives 4294967295.
    if (same != stacks->end()) {
      const uint64_t sum = uint64_t{same->Amount} + change.Stack.Amount;
      same->Amount =
          static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
    } else {
      stacks->push_back(change.Stack);
    }
  } else {
    // A position equal to or past the size is rejected before any refresh or sound.
    if (change.Position >= stacks->size()) return false;
    stacks->erase(stacks->begin() + change.Position);
  }
  Refresh(locker);
  locker.Game.Interface.PlaySound(kOpenSound);
  return true;
}
