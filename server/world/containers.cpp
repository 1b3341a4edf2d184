// The locker and the chests. A locker is each character's own list of stacks, opened by
// talking to a locker keeper; a chest is a resident of the maps whose five stacks everyone
// shares. A stack stored leaves the inventory (kind 42), one taken enters it (41), and each
// change is saved with the inventory in one transaction, so a crash neither doubles nor loses
// a stack. Both close when the player leaves their reach; chest rows name positions in the
// chest's contents as they are when the request arrives.
#include <algorithm>
#include <cstdlib>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "library/log.h"
#include "protocol/container_messages.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Codes of the locker's answer (kind 72) and of a chest's refusal (78).
constexpr uint8_t kLockerNoRoom = 1;
constexpr uint8_t kLockerTooHeavy = 2;
constexpr uint8_t kLockerCannotRetrieve = 3;
constexpr uint8_t kLockerNoGold = 4;
constexpr uint8_t kLockerCannotStore = 5;
constexpr uint8_t kLockerFull = 6;
constexpr uint8_t kLockerStackFull = 7;
// Past the shared no-room, weight and cannot-take codes the chest list runs one lower than the
// locker's, having no gold refusal.
constexpr uint8_t kChestNoRoom = 1;
constexpr uint8_t kChestTooHeavy = 2;
constexpr uint8_t kChestCannotTake = 3;
constexpr uint8_t kChestCannotStore = 4;
constexpr uint8_t kChestFull = 5;
constexpr uint8_t kChestStackFull = 6;

// Order is kept, so a position or row the client sends back indexes the same vector.
std::vector<StoredStack> OnWire(const std::vector<StoredItem>& stacks) {
  std::vector<StoredStack> wire;
  wire.reserve(stacks.size());
  for (const StoredItem& s : stacks) wire.push_back({s.Type, s.Amount});
  return wire;
}

// Whether the character may put the stack away: it carries that much, and it is no quest item.
bool Storable(const CharacterRecord& c, uint16_t type, uint32_t amount) {
  const ZO_ItemData* item = FindItem(type);
  // An unknown type or a class of kClassOther is refused, as is an amount of 0 or more than the
  // inventory holds.
  return item && item->Class != kClassOther && amount > 0 && amount <= AmountHeld(c.Items, type);
}

}  // namespace

// Each chest id is filled once, even if several NPCs carry it. Rows already in the store win; only
// a chest with none is filled from Options.ChestContents and written back.
void TWorld::LoadChests() {
  std::map<uint16_t, std::vector<StoredItem>> stored = Store.LoadChests();
  for (const auto& [id, npc] : Npcs) {
    if (npc.Chest == 0 || Chests.count(npc.Chest)) continue;
    std::vector<StoredItem>& stacks = Chests[npc.Chest];
    const auto kept = stored.find(npc.Chest);
    if (kept != stored.end()) {
      // A database edited by hand may hold what no chest can.
      for (const StoredItem& s : kept->second) {
        // Unknown types, amounts of 0 or above kMaxStackAmount and rows past kChestRows are left
        // out.
        if (FindItem(s.Type) && s.Amount > 0 && s.Amount <= kMaxStackAmount &&
            stacks.size() < static_cast<size_t>(kChestRows)) {
          stacks.push_back(s);
        }
      }
      // A chest with stored rows is never seeded again, even when every row was dropped and it
      // opens empty.
      continue;
    }
    for (const ChestStack& s : Options.ChestContents) {
      if (s.Chest == npc.Chest && stacks.size() < static_cast<size_t>(kChestRows)) {
        stacks.push_back({s.Type, s.Amount});
      }
    }
    // A failed seed is only logged; the chest is still used with these stacks in memory.
    if (!Store.SeedChest(npc.Chest, stacks)) {
      LogWarning("world", "chest " + std::to_string(npc.Chest) + " could not be filled");
    }
  }
}

void TWorld::OpenLocker(Player& player, const WorldNpc& keeper) {
  // Remembered so KeepServicesInReach can drop it when the player walks away.
  player.LockerNpc = keeper.Id;
  SendPayload(player.Session, server_kind::kLockerOpened,
              LockerContentsPayload({Options.LockerCapacity, OnWire(player.Character.Locker)}));
}

void TWorld::OpenChest(Player& player, const WorldNpc& chest) {
  // The client shows the new chest in the window of the one it had open.
  player.OpenChest = chest.Chest;
  SendPayload(player.Session, server_kind::kChestOpened,
              ChestContentsPayload({chest.Chest, OnWire(Chests[chest.Chest])}));
}

// Run before every locker or chest request. The locker, board and guild are forgotten without a
// message, the market is closed through CloseMarket, and only a chest sends the client a close
// (kind 77).
void TWorld::KeepServicesInReach(Player& player) {
  if (player.LockerNpc != 0 && !ServiceNpc(player, player.LockerNpc, "locker")) {
    player.LockerNpc = 0;
  }
  if (player.BoardNpc != 0 && !ServiceNpc(player, player.BoardNpc, "board")) {
    player.BoardNpc = 0;
    player.ListedPosts.clear();
  }
  if (player.GuildMaster != 0 && !ServiceNpc(player, player.GuildMaster, "guild")) {
    player.GuildMaster = 0;
  }
  if (player.MarketNpc != 0 && !ServiceNpc(player, player.MarketNpc, "market")) {
    CloseMarket(player);
  }
  if (player.OpenChest == 0) return;
  // The chest stays open while any NPC with that chest id is in reach, not just the one it was
  // opened from.
  for (const auto& [id, npc] : Npcs) {
    if (npc.Chest == player.OpenChest && ServiceNpc(player, id, "chest")) return;
  }
  SendPayload(player.Session, server_kind::kChestClosed, ContainerIdPayload(player.OpenChest));
  player.OpenChest = 0;
}

void TWorld::ShowChest(uint16_t chest) {
  // Built once and sent to everyone with this chest open, the acting player included.
  const std::vector<StoredStack> stacks = OnWire(Chests[chest]);
  for (auto& [id, viewer] : Players) {
    if (viewer.OpenChest == chest) {
      SendPayload(id, server_kind::kChestChanged, ChestContentsPayload({chest, stacks}));
    }
  }
}

void TWorld::SaveWithChest(Player& player, uint16_t chest) {
  // The mark is set when the save is queued, not when it finishes.
  player.LastSavedAt = Server.NowMs();
  // The character and the chest's stacks are copied into the task now, so changes after this call
  // do not reach this save; the task returns nothing on success, or a function that logs the
  // failure.
  StoreWork.Submit([this, snapshot = player.Character, chest,
                    stacks = Chests[chest]]() -> std::function<void()> {
    if (Store.SaveCharacterAndChest(snapshot, chest, stacks)) return {};
    return [name = snapshot.Name, chest] {
      LogError("world",
               "character " + name + " and chest " + std::to_string(chest) + " were not saved");
    };
  });
}

void TWorld::OnLockerTransfer(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "locker request");
  if (!player) return;
  const std::optional<LockerTransfer> request = ReadLockerTransfer(payload);
  if (!request) return Refuse(*player, "locker request malformed");
  // Reach is checked first, so a player who walked off is refused here rather than served.
  KeepServicesInReach(*player);
  if (player->LockerNpc == 0) return Refuse(*player, "locker request without an open locker");
  CharacterRecord& c = player->Character;
  std::vector<StoredItem>& locker = c.Locker;
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kLockerChanged, ContainerCodePayload(code));
  };
  if (request->Store) {
    const uint16_t type = request->Stack.Type;
    const uint32_t amount = request->Stack.Amount;
    // Asking to store what is not carried is marked hostile, unlike the refusals below.
    if (!IsItemType(type) || amount == 0 || amount > AmountHeld(c.Items, type)) {
      return refuse(kLockerCannotStore, "storing an item or amount not carried", true);
    }
    if (type == kGoldItem) return refuse(kLockerNoGold, "storing gold in the locker", false);
    if (!Storable(c, type, amount)) {
      return refuse(kLockerCannotStore, "storing a quest item in the locker", false);
    }
    // Storing merges into the first entry of that type; only a new type needs a free place under
    // LockerCapacity.
    auto entry = std::find_if(locker.begin(), locker.end(),
                              [&](const StoredItem& s) { return s.Type == type; });
    if (entry == locker.end() && locker.size() >= Options.LockerCapacity) {
      return refuse(kLockerFull, "storing in a full locker", false);
    }
    // Written as a subtraction so the sum cannot overflow: with a maximum of 1000, an entry of 900
    // takes at most 100 more.
    if (entry != locker.end() && entry->Amount > kMaxStackAmount - amount) {
      return refuse(kLockerStackFull, "storing past the most a locker stack holds", false);
    }
    // Nothing changes until every check has passed, so a refusal leaves inventory and locker as
    // they were.
    RemoveItems(c.Items, type, amount);
    if (entry != locker.end()) {
      entry->Amount += amount;
    } else {
      locker.push_back({type, amount});
    }
    SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({type, amount}));
    LockerChange change;
    change.Add = true;
    change.Stack = {type, amount};
    SendPayload(id, server_kind::kLockerChanged, LockerChangePayload(change));
    return Save(*player);
  }
  // Retrieving takes the whole entry at Position; a position past the end is refused.
  if (request->Position >= locker.size()) {
    return refuse(kLockerCannotRetrieve, "retrieving past the locker's end", false);
  }
  // Copied because the entry is erased below.
  const StoredItem stack = locker[request->Position];
  // Items are added to a copy so a refused weight check leaves the inventory untouched.
  std::vector<InventoryEntry> after = c.Items;
  switch (AddItems(after, stack.Type, stack.Amount)) {
    case AddOutcome::kAdded:
      break;
    case AddOutcome::kNoRoom:
      return refuse(kLockerNoRoom, "retrieving without room in the grid", false);
    case AddOutcome::kTooMany:
      return refuse(kLockerCannotRetrieve, "retrieving past the most a stack holds", false);
  }
  if (!CanCarry(c, after)) return refuse(kLockerTooHeavy, "retrieving too much weight", false);
  c.Items = std::move(after);
  // Erasing shifts every later entry down one, and the change message names only the removed
  // position.
  locker.erase(locker.begin() + request->Position);
  SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({stack.Type, stack.Amount}));
  LockerChange change;
  change.Position = static_cast<uint8_t>(request->Position);
  SendPayload(id, server_kind::kLockerChanged, LockerChangePayload(change));
  Save(*player);
}

void TWorld::OnChestClosed(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "chest closing");
  if (!player) return;
  const std::optional<uint16_t> chest = ReadContainerId(payload);
  if (!chest) return Refuse(*player, "chest closing malformed");
  // After the server closed it (kind 77), the client's notice comes late.
  if (*chest != player->OpenChest) return Log(id, "closing a chest not open");
  player->OpenChest = 0;
}

void TWorld::OnChestTransfer(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "chest request");
  if (!player) return;
  const std::optional<ChestTransfer> request = ReadChestTransfer(payload);
  if (!request) return Refuse(*player, "chest request malformed");
  KeepServicesInReach(*player);
  const uint16_t chest = request->Container;
  // 0 is never an open chest, so it is refused even when OpenChest is 0.
  if (chest == 0 || chest != player->OpenChest) {
    return Refuse(*player, "chest request for a chest not open or out of reach");
  }
  CharacterRecord& c = player->Character;
  std::vector<StoredItem>& stacks = Chests[chest];
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kChestRefused, ContainerCodePayload(code));
  };
  if (request->Store) {
    const uint16_t type = request->Stack.Type;
    const uint32_t amount = request->Stack.Amount;
    if (!IsItemType(type) || amount == 0 || amount > AmountHeld(c.Items, type)) {
      return refuse(kChestCannotStore, "storing an item or amount not carried", true);
    }
    if (!Storable(c, type, amount)) {
      return refuse(kChestCannotStore, "storing a quest item in a chest", false);
    }
    auto entry = std::find_if(stacks.begin(), stacks.end(),
                              [&](const StoredItem& s) { return s.Type == type; });
    // A chest holds at most kChestRows stacks; a type already in it merges without needing a row.
    if (entry == stacks.end() && stacks.size() >= static_cast<size_t>(kChestRows)) {
      return refuse(kChestFull, "storing in a full chest", false);
    }
    if (entry != stacks.end() && entry->Amount > kMaxStackAmount - amount) {
      return refuse(kChestStackFull, "storing past the most a chest stack holds", false);
    }
    RemoveItems(c.Items, type, amount);
    if (entry != stacks.end()) {
      entry->Amount += amount;
    } else {
      stacks.push_back({type, amount});
    }
    SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({type, amount}));
  } else {
    // Another player may have taken it a moment ago.
    if (request->Row >= stacks.size())
      return refuse(kChestCannotTake, "taking an empty row", false);
    // The row is read from the chest as it is now, so after another player's take the same row may
    // name a different stack.
    const StoredItem stack = stacks[request->Row];
    std::vector<InventoryEntry> after = c.Items;
    switch (AddItems(after, stack.Type, stack.Amount)) {
      case AddOutcome::kAdded:
        break;
      case AddOutcome::kNoRoom:
        return refuse(kChestNoRoom, "taking without room in the grid", false);
      case AddOutcome::kTooMany:
        return refuse(kChestCannotTake, "taking past the most a stack holds", false);
    }
    if (!CanCarry(c, after)) return refuse(kChestTooHeavy, "taking too much weight", false);
    c.Items = std::move(after);
    // Erasing moves every later row up, which the ShowChest below sends to everyone with it open.
    stacks.erase(stacks.begin() + request->Row);
    SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({stack.Type, stack.Amount}));
  }
  // The store branch sends no chest message of its own, so this is how the storer sees the chest
  // change too.
  ShowChest(chest);
  // The character and the chest are handed to SaveCharacterAndChest together rather than saved
  // apart.
  SaveWithChest(*player, chest);
}
