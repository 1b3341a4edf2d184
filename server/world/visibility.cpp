// Who sees what: every client's awareness list is kept equal to the server's copy, announcing
// objects that come into sight and removing those that leave it, with the field widths the
// client has at that moment.
#include <cstdlib>

#include "library/log.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "server/world/world.h"

// The widths depend on the viewer's current map size, its awareness list and NpcIdBits; a missing
// map counts as 0 by 0.
ProtocolWidths TWorld::WidthsOf(const Player& player) const {
  const TWorldMap* map = Map(player.Character.Map);
  const uint32_t width = map ? map->Content().Tiles.Width : 0;
  const uint32_t height = map ? map->Content().Tiles.Height : 0;
  return player.Aware.Widths(width, height, Options.NpcIdBits);
}

// A square of SightRadius around a present viewer on the same map.
bool TWorld::InSight(const Player& viewer, uint16_t map, uint16_t x, uint16_t y) const {
  const CharacterRecord& c = viewer.Character;
  return viewer.Present && c.Map == map && std::abs(int32_t{c.X} - x) <= Options.SightRadius &&
         std::abs(int32_t{c.Y} - y) <= Options.SightRadius;
}

// Gives the position of a present player, a living NPC or an item on the ground; otherwise it
// returns false and leaves the outputs unchanged.
bool TWorld::Showable(ObjectKey key, uint16_t& map, uint16_t& x, uint16_t& y) const {
  switch (key.Kind) {
    case ObjectKind::kPc: {
      const Player* p = Find(key.Id);
      if (!p || !p->Present) return false;
      map = p->Character.Map;
      x = p->Character.X;
      y = p->Character.Y;
      return true;
    }
    case ObjectKind::kNpc: {
      const WorldNpc* npc = FindNpc(key.Id);
      if (!npc || npc->State != NpcState::kAlive) return false;
      map = npc->Map;
      x = npc->X;
      y = npc->Y;
      return true;
    }
    case ObjectKind::kItem: {
      auto it = Items.find(key.Id);
      if (it == Items.end()) return false;
      map = it->second.Map;
      x = it->second.X;
      y = it->second.Y;
      return true;
    }
  }
  return false;
}

// Does nothing if the viewer already knows the key or the object no longer exists. The widths are
// those of the list before the new entry is added.
void TWorld::Announce(Player& viewer, ObjectKey key) {
  if (viewer.Aware.Knows(key)) return;
  std::optional<ObjectAppears> appears;
  if (key.Kind == ObjectKind::kPc) {
    const Player* p = Find(key.Id);
    if (!p) return;
    const CharacterRecord& c = p->Character;
    appears = PcAppears{c.Name,
                        GuildTagOf(c.Id),
                        c.Look,
                        c.X,
                        c.Y,
                        c.Direction,
                        static_cast<uint8_t>(p->Seated ? 1 : 0),
                        -1};
  } else if (key.Kind == ObjectKind::kNpc) {
    const WorldNpc* npc = FindNpc(key.Id);
    if (!npc) return;
    appears = NpcAppears{npc->Kind, npc->Name, npc->X, npc->Y, npc->Id, npc->Direction};
  } else {
    auto it = Items.find(key.Id);
    if (it == Items.end()) return;
    appears = ItemAppears{it->second.Type, it->second.Amount, it->second.X, it->second.Y};
  }
  std::unique_ptr<TBitStream> payload = ObjectAppearsPayload(*appears, WidthsOf(viewer));
  // Not sent, not known: the lists stay equal.
  if (!payload) {
    LogError("world", "an object does not fit kind 14; it stays unseen");
    return;
  }
  Server.SendFrame(viewer.Session, server_kind::kObjectAppears, *payload);
  // Added only after the frame went out, matching the client's list entry for entry.
  viewer.Aware.Add(key);
}

// The client removes by position in its list, so the index must be taken before the server's
// removal.
void TWorld::Forget(Player& viewer, ObjectKey key) {
  const std::optional<uint32_t> index = viewer.Aware.IndexOf(key);
  if (!index) return;
  // The width is the one of the list before the removal.
  SendPayload(viewer.Session, server_kind::kObjectDisappears,
              ObjectNumberPayload(*index, WidthsOf(viewer)));
  viewer.Aware.Remove(key);
}

void TWorld::ForgetEverywhere(ObjectKey key) {
  for (auto& [id, viewer] : Players) Forget(viewer, key);
}

// Tells every viewer in sight of the object; a player is never announced to itself.
void TWorld::ShowToViewers(ObjectKey key) {
  uint16_t map = 0, x = 0, y = 0;
  if (!Showable(key, map, x, y)) return;
  for (auto& [id, viewer] : Players) {
    if (key.Kind == ObjectKind::kPc && id == key.Id) continue;
    if (InSight(viewer, map, x, y)) Announce(viewer, key);
  }
}

// Present must be set first, because Showable and InSight both require it; others then see the
// player, and the player sees them.
void TWorld::Appear(Player& player) {
  player.Present = true;
  ShowToViewers(KeyOf(player));
  RefreshSight(player);
}

// Others forget the player while it is still present; when a session drops, its own list is not
// cleared.
void TWorld::Vanish(Player& player, bool clear_own) {
  ForgetEverywhere(KeyOf(player));
  player.Present = false;
  if (!clear_own) return;
  // From the end, so no entry moves before it goes.
  while (player.Aware.Size() > 0) Forget(player, player.Aware.List().back());
}

// Works on a copy because Forget changes the list. The first pass drops whatever is gone or out of
// sight. The second offers every player, NPC and item on this map to Announce, which skips the
// ones already known.
void TWorld::RefreshSight(Player& player) {
  if (!player.Present) return;
  const std::vector<ObjectKey> known = player.Aware.List();
  for (const ObjectKey& key : known) {
    uint16_t map = 0, x = 0, y = 0;
    bool keep = Showable(key, map, x, y);
    // A dying NPC stays until it is removed, unless the viewer walks away from it.
    if (!keep && key.Kind == ObjectKind::kNpc) {
      const WorldNpc* npc = FindNpc(key.Id);
      keep = npc && npc->State == NpcState::kDying;
      // A dying NPC keeps its position so the sight test still applies to it.
      if (npc) map = npc->Map, x = npc->X, y = npc->Y;
    }
    if (!keep || !InSight(player, map, x, y)) Forget(player, key);
  }
  const uint16_t here = player.Character.Map;
  auto consider = [&](ObjectKey key) {
    uint16_t map = 0, x = 0, y = 0;
    if (Showable(key, map, x, y) && map == here && InSight(player, map, x, y)) {
      Announce(player, key);
    }
  };
  for (const auto& [id, other] : Players) {
    if (id != player.Session) consider(KeyOf(other));
  }
  for (const auto& [id, npc] : Npcs) {
    if (npc.Map == here) consider({ObjectKind::kNpc, id});
  }
  for (const auto& [id, item] : Items) {
    if (item.Map == here) consider({ObjectKind::kItem, id});
  }
}

// For each other viewer, one that knew the object and still sees it gets a walk at the object's
// index, one that knew it but lost sight forgets it, and one that newly sees it gets an
// announcement. A moved player then refreshes its own sight and loses services and a trade now out
// of reach.
void TWorld::Moved(ObjectKey key, uint16_t map, uint16_t x, uint16_t y, uint8_t code, bool step) {
  for (auto& [id, viewer] : Players) {
    if (key.Kind == ObjectKind::kPc && id == key.Id) continue;
    const std::optional<uint32_t> index = viewer.Aware.IndexOf(key);
    const bool sees = InSight(viewer, map, x, y);
    if (index && sees) {
      SendPayload(id, server_kind::kObjectWalks,
                  ObjectWalksPayload({*index, step, x, y, code}, WidthsOf(viewer)));
    } else if (index) {
      Forget(viewer, key);
    } else if (sees) {
      Announce(viewer, key);
    }
  }
  if (key.Kind == ObjectKind::kPc) {
    auto it = Players.find(key.Id);
    if (it != Players.end()) {
      RefreshSight(it->second);
      KeepServicesInReach(it->second);
      KeepTradeInReach(it->second);
    }
  }
}

// The payload is built per viewer from its widths and its index for the key.
void TWorld::SendToViewers(ObjectKey key, uint8_t kind, const PayloadFor& payload) {
  for (auto& [id, viewer] : Players) {
    if (const std::optional<uint32_t> index = viewer.Aware.IndexOf(key)) {
      SendPayload(id, kind, payload(WidthsOf(viewer), *index));
    }
  }
}

void TWorld::ShowNewLook(Player& player) {
  ShowAgain(KeyOf(player));
}

// Each viewer that knows the object forgets it and has it announced again, so it gets the current
// appearance.
void TWorld::ShowAgain(ObjectKey key) {
  for (auto& [id, viewer] : Players) {
    if ((key.Kind == ObjectKind::kPc && id == key.Id) || !viewer.Aware.Knows(key)) continue;
    Forget(viewer, key);
    Announce(viewer, key);
  }
}
