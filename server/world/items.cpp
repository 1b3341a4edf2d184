// What the players carry: items picked up from a tile next to them (a monster's loot is its
// killer's for a while), dropped on a tile near them, moved in the grid, junked and used.
// Every request names an item type the character holds and an amount it has; the grid
// changes exactly as the client's replies change the client's, so both stay equal.
#include <algorithm>
#include <cstdlib>

#include "data/item_classes.h"
#include "data/item_effects.h"
#include "data/item_table.h"
#include "data/item_weight.h"
#include "library/log.h"
#include "protocol/action_requests.h"
#include "protocol/item_messages.h"
#include "protocol/item_requests.h"
#include "protocol/kinds.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Refusal codes of a pick-up (server kind 23) and of a drop (22).
constexpr uint8_t kPickUpOutOfReach = 0;
constexpr uint8_t kPickUpNoRoom = 2;
constexpr uint8_t kPickUpTooHeavy = 3;
constexpr uint8_t kPickUpCannot = 4;
constexpr uint8_t kDropOutOfRange = 0;
constexpr uint8_t kDropNotAllowed = 1;  // quest and event items
constexpr uint8_t kDropCannot = 2;

// Effect kinds a usable item applies.
constexpr int16_t kHealEffect = 2;
constexpr int16_t kRestoreTpEffect = 3;

int32_t Chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

}  // namespace

Player* TWorld::PlayerOfCharacter(int64_t character) {
  for (auto& [id, player] : Players) {
    if (player.Phase != PlayerPhase::kLoading && player.Character.Id == character) return &player;
  }
  return nullptr;
}

void TWorld::OnPickUp(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "pick-up");
  if (!player) return;
  const std::optional<PickUpRequest> request = ReadPickUpRequest(payload);
  if (!request) return Refuse(*player, "pick-up request malformed");
  CharacterRecord& c = player->Character;
  auto refuse = [&](uint8_t code, const std::string& why, uint32_t owner1 = 0) {
    Log(id, "pick-up refused: " + why);
    SendPayload(id, server_kind::kPickUpRefused,
                PickUpRefusalPayload({code, owner1}, WidthsOf(*player)));
  };
  if (request->Map != c.Map) {
    Refuse(*player, "pick-up on another map");
    return refuse(kPickUpOutOfReach, "another map");
  }
  // The client asks for any tile it shows items on, near or far.
  if (Chebyshev(c.X, c.Y, request->X, request->Y) > 1) return refuse(kPickUpOutOfReach, "too far");
  // The oldest first: numbers grow with time.
  auto it = std::find_if(Items.begin(), Items.end(), [&](const auto& entry) {
    const GroundItem& g = entry.second;
    return g.Map == c.Map && g.X == request->X && g.Y == request->Y;
  });
  // Taken by someone else a moment ago.
  if (it == Items.end()) return Log(id, "pick-up where nothing lies");
  const GroundItem item = it->second;
  const uint64_t now = Server.NowMs();
  if (item.Owner != 0 && item.Owner != c.Id && now < item.ProtectedUntil) {
    uint32_t owner1 = 0;
    if (const Player* owner = PlayerOfCharacter(item.Owner)) {
      if (const std::optional<uint32_t> oid = player->Aware.IndexOf(KeyOf(*owner))) {
        owner1 = *oid + 1;
      }
    }
    return refuse(kPickUpProtected, "someone else's loot", owner1);
  }
  // Weightless items (gold) never tip the scales, even for someone already over the limit.
  const ItemStack added = {item.Type, item.Amount};
  if (WeightTenths(std::span<const ItemStack>(&added, 1)) > 0) {
    std::vector<ItemStack> after;
    for (const InventoryEntry& e : c.Items) after.push_back({e.Type, e.Amount});
    after.push_back(added);
    if (IntWeight(WeightTenths(after)) > MaxWeightOf(c)) {
      return refuse(kPickUpTooHeavy, "too heavy");
    }
  }
  switch (CanAddItems(c.Items, item.Type, item.Amount)) {
    case AddOutcome::kAdded:
      break;
    case AddOutcome::kNoRoom:
      return refuse(kPickUpNoRoom, "no room in the grid");
    case AddOutcome::kTooMany:
      return refuse(kPickUpCannot, "the stack would be too large");
  }
  AddItems(c.Items, item.Type, item.Amount);
  Items.erase(it);
  ForgetEverywhere({ObjectKind::kItem, item.Id});
  SendPayload(id, server_kind::kPickedUp, ItemAmountPayload({item.Type, item.Amount}));
}

void TWorld::OnDrop(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "drop");
  if (!player) return;
  const std::optional<DropRequest> request = ReadDropRequest(payload);
  if (!request) return Refuse(*player, "drop request malformed");
  CharacterRecord& c = player->Character;
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kDropRefused, DropRefusalPayload(code));
  };
  const ZO_ItemData* item = FindItem(request->Type);
  const uint32_t held = AmountHeld(c.Items, request->Type);
  if (!item || request->Amount == 0 || request->Amount > held) {
    return refuse(kDropCannot, "drop of an item or amount not held", true);
  }
  const TWorldMap* map = Map(c.Map);
  if (request->Map != c.Map || !map) return refuse(kDropOutOfRange, "drop on another map", true);
  if (!map->IsWalkable(request->X, request->Y) || map->HasDoor(request->X, request->Y) ||
      Chebyshev(c.X, c.Y, request->X, request->Y) > Options.DropRange) {
    return refuse(kDropOutOfRange, "drop out of range or on a tile it cannot lie on", false);
  }
  if (item->Class == kClassOther) return refuse(kDropNotAllowed, "drop of a quest item", false);
  const auto lying = std::count_if(Items.begin(), Items.end(), [&](const auto& entry) {
    const GroundItem& g = entry.second;
    return g.Map == c.Map && g.X == request->X && g.Y == request->Y;
  });
  if (static_cast<uint64_t>(lying) >= Options.MaxItemsPerTile) {
    return refuse(kDropCannot, "drop on a full tile", false);
  }
  RemoveItems(c.Items, request->Type, request->Amount);
  SendPayload(id, server_kind::kDropped, ItemAmountPayload({request->Type, request->Amount}));
  if (!DropItem(c.Map, request->X, request->Y, request->Type, request->Amount, Server.NowMs())) {
    return;
  }
  // Those who see the tile read who dropped what ("The player dropped ..."), without a sound.
  for (auto& [other_id, viewer] : Players) {
    if (other_id == id || !InSight(viewer, c.Map, request->X, request->Y)) continue;
    SendPayload(other_id, server_kind::kDropNotice,
                DropNoticePayload({request->Type, request->Amount, false, false, false}));
  }
}

void TWorld::OnMoveItem(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "item move");
  if (!player) return;
  const std::optional<MoveItemRequest> request = ReadMoveItemRequest(payload);
  if (!request) return Refuse(*player, "item move malformed");
  std::vector<InventoryEntry>& items = player->Character.Items;
  // The client moved its stack already and waits for nothing: a refused move is only logged.
  if (!CanMoveTo(items, request->Type, request->Place)) {
    return Refuse(*player, "item move of a stack not held, off the grid or over another");
  }
  StackOf(items, request->Type)->Place = request->Place;
}

void TWorld::OnJunk(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "junk");
  if (!player) return;
  const std::optional<ItemAmount> request = ReadJunkRequest(payload);
  if (!request) return Refuse(*player, "junk request malformed");
  if (!RemoveItems(player->Character.Items, request->Type, request->Amount)) {
    return Refuse(*player, "junk of an item or amount not held");
  }
  SendPayload(id, server_kind::kJunked, ItemAmountPayload(*request));
}

void TWorld::OnUseItem(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "use");
  if (!player) return;
  const std::optional<uint16_t> type = ReadUseItemRequest(payload);
  if (!type) return Refuse(*player, "use request malformed");
  CharacterRecord& c = player->Character;
  const ZO_ItemData* item = FindItem(*type);
  if (!item || AmountHeld(c.Items, *type) == 0) return Refuse(*player, "use of an item not held");
  if (item->Class != kClassUsable) return Refuse(*player, "use of an item that is not usable");
  const uint64_t now = Server.NowMs();
  // A hotkey held down sends one request after another.
  if (now < player->NextUseAt) return Log(id, "use before the pause after the last one");
  uint32_t heal = 0, restore = 0;
  for (const ZO_BuffEffect& effect : ItemEffectView(*type)) {
    const auto amount = static_cast<uint32_t>(std::max<int16_t>(0, effect.Param));
    if (effect.Kind == kHealEffect) heal += amount;
    if (effect.Kind == kRestoreTpEffect) restore += amount;
  }
  if (heal == 0 && restore == 0) {
    Notice(*player, "[Information] Nothing happens. This item has no use yet.");
    return Log(id, "use of an item without an effect");
  }
  // An item that would do nothing is kept: nobody means to waste a potion.
  const bool heals = heal > 0 && c.Hp < c.HpMax;
  const bool restores = restore > 0 && c.Tp < c.TpMax;
  if (!heals && !restores) {
    Notice(*player, heal > 0 && restore > 0 ? "[Information] Your health and TP are already full."
                    : heal > 0              ? "[Information] Your health is already full."
                                            : "[Information] Your TP are already full.");
    return Log(id, "use of an item that would do nothing");
  }
  player->NextUseAt = now + Options.UseCooldownMs;
  RemoveItems(c.Items, *type, 1);
  SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({*type, 1}));
  if (heals) HealPlayer(*player, heal);
  if (restores) {
    const uint32_t gain = std::min<uint32_t>(restore, c.TpMax - c.Tp);
    c.Tp = static_cast<uint16_t>(c.Tp + gain);
    SendTpChange(*player, -static_cast<int32_t>(gain));
  }
}
