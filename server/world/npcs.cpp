// NPCs: townsfolk wander near home and never fight; monsters wander near their spawn, go for
// a player who comes close, chase it at walking pace, hit it when next to it, die, leave an
// item now and then (its killer's for a while), and come back after their spawn's respawn
// time.
#include <algorithm>
#include <cstdlib>

#include "data/item_table.h"
#include "library/log.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Townsfolk who serve no player may drift this many tiles from home on either axis; those who
// serve get a radius of 0.
constexpr uint16_t kResidentRadius = 2;
// How many random tiles around home Respawn tries before it falls back to the home tile itself.
constexpr int kPlacementTries = 20;

// The direction code of an NPC's step: the client moves an NPC by code 0 to X - 1 and by
// code 3 to X + 1 (the other way round from a PC); 1 and 2 are -Y and +Y for both.
uint8_t NpcCode(int32_t dx, int32_t dy) {
  // X wins when both dx and dy are nonzero; with dx = dy = 0 the code comes out as 2.
  if (dx < 0) return 0;
  if (dx > 0) return 3;
  return dy < 0 ? 1 : 2;
}

// Distance as the larger of the two axis gaps, so a radius describes a square: from (5,5) to (7,4)
// is 2.
int32_t Chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

}  // namespace

const WorldNpc* TWorld::FindNpc(uint32_t id) const {
  auto it = Npcs.find(id);
  return it == Npcs.end() ? nullptr : &it->second;
}

// Gives a value in 0..n-1; n of 0 or 1 gives 0 without drawing from Random, so Roll(4) is 0..3 and
// Roll(1) is always 0.
uint32_t TWorld::Roll(uint32_t n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<uint32_t>(0, n - 1)(Random);
}

void TWorld::AddNpc(const TWorldMap& map, WorldNpc npc) {
  const uint32_t id = static_cast<uint32_t>(Npcs.size()) + 1;
  if (Options.NpcIdBits < 1 || Options.NpcIdBits > 30 || id >= (1u << Options.NpcIdBits)) {
    LogWarning("world", "map " + std::to_string(map.Id()) + ": more NPCs than ids; one left out");
    return;
  }
  npc.Id = id;
  npc.Map = map.Id();
  Npcs.emplace(id, std::move(npc));
}

void TWorld::SpawnNpcs() {
  for (const auto& [map_id, map] : Maps) {
    for (const MapResident& r : map.Content().Residents) {
      // A resident placed off the map is skipped without a warning.
      if (!map.IsInMap(r.X, r.Y)) continue;
      WorldNpc npc;
      npc.Kind = r.Npc;
      npc.Name = r.Name;
      npc.X = npc.HomeX = r.X;
      npc.Y = npc.HomeY = r.Y;
      // Only the low two bits are kept, so a direction of 6 becomes 2.
      npc.Direction = r.Direction & 3;
      npc.Role = r.Role;
      npc.Says = r.Says;
      npc.Chest = r.Role == "chest" ? r.Chest : 0;
      if (r.Role == "board") {
        npc.Board = r.Board;
        npc.Title = r.Title;
      }
      // Those who serve the players keep their place, so a player in reach stays in reach.
      const bool serves = r.Role == "shop" || r.Role == "locker" || r.Role == "skills" ||
                          r.Role == "chest" || r.Role == "board" || r.Role == "guild" ||
                          r.Role == "market" || r.Role == "pets" || r.Role == "barber" ||
                          r.Role == "registry" || r.Role == "priest";
      // With radius 0, Wander never takes a random step, because any step would leave the radius.
      npc.Radius = serves ? 0 : kResidentRadius;
      // The first wander comes WanderMs to 3 × WanderMs from now: with WanderMs 4000, Roll(8001)
      // gives 0..8000, so 4000..12000 ms.
      npc.NextMoveAt = Server.NowMs() + Options.WanderMs + Roll(2 * Options.WanderMs + 1);
      AddNpc(map, std::move(npc));
    }
    for (const MapSpawn& spawn : map.Content().Spawns) {
      auto stats = Monsters.find(spawn.Npc);
      // Without a monster row the spawn's NPCs keep a null Monster, so TickNpcs has them wander
      // like townsfolk.
      if (stats == Monsters.end()) {
        LogInfo("world", "map " + std::to_string(map_id) + ": NPC type " +
                             std::to_string(spawn.Npc) + " has no monster row; it will not fight");
      }
      // All Count copies share one home tile and radius and are spread out only by Respawn's
      // random placement.
      for (uint16_t i = 0; i < spawn.Count; ++i) {
        WorldNpc npc;
        npc.Kind = spawn.Npc;
        npc.Monster = stats == Monsters.end() ? nullptr : &stats->second;
        npc.HomeX = spawn.X;
        npc.HomeY = spawn.Y;
        npc.Radius = spawn.Radius;
        npc.RespawnMs = spawn.RespawnMs;
        npc.Map = map_id;
        // Placed by Respawn below, once it has an id.
        npc.State = NpcState::kAway;
        AddNpc(map, std::move(npc));
      }
    }
  }
  const uint64_t now = Server.NowMs();
  for (auto& [id, npc] : Npcs) {
    // This runs only after every AddNpc, so each monster has its id for ShowToViewers, and
    // NpcCanEnter already sees the residents and the monsters placed before it.
    if (npc.State == NpcState::kAway) Respawn(npc, now);
    // Also covers monsters that Respawn left away for lack of room; they keep this Hp until a
    // later Respawn resets it.
    npc.Hp = npc.Monster ? npc.Monster->Hp : 1;
  }
}

// Only alive NPCs block a tile; dying, away and pet-in-transit entries do not. Each call scans
// every NPC and player.
bool TWorld::NpcCanEnter(uint16_t map_id, int32_t x, int32_t y) const {
  const TWorldMap* map = Map(map_id);
  if (!map || !map->IsInMap(x, y)) return false;
  // The narrowing casts come only after IsInMap has accepted x and y.
  const auto tx = static_cast<uint16_t>(x), ty = static_cast<uint16_t>(y);
  // Doorways and exits stay free for the players.
  if (!map->IsWalkable(tx, ty) || map->HasDoor(tx, ty) || map->ExitAt(tx, ty)) return false;
  for (const auto& [id, npc] : Npcs) {
    if (npc.State == NpcState::kAlive && npc.Map == map_id && npc.X == x && npc.Y == y) {
      return false;
    }
  }
  for (const auto& [id, p] : Players) {
    const CharacterRecord& c = p.Character;
    if (p.Present && c.Map == map_id && c.X == x && c.Y == y) return false;
  }
  return true;
}

void TWorld::Respawn(WorldNpc& npc, uint64_t now) {
  const int32_t r = npc.Radius;
  bool placed = false;
  for (int i = 0; i < kPlacementTries && !placed; ++i) {
    // Roll(2r + 1) − r spans −r..r: with r = 2, Roll(5) gives 0..4, so the offset is −2..2 on each
    // axis.
    const int32_t x = npc.HomeX + static_cast<int32_t>(Roll(2 * r + 1)) - r;
    const int32_t y = npc.HomeY + static_cast<int32_t>(Roll(2 * r + 1)) - r;
    if (NpcCanEnter(npc.Map, x, y)) {
      npc.X = static_cast<uint16_t>(x);
      npc.Y = static_cast<uint16_t>(y);
      placed = true;
    }
  }
  // If no try worked and the home tile is taken too, the NPC stays kAway; TickNpcs calls Respawn
  // again once StateUntil has passed.
  if (!placed && !NpcCanEnter(npc.Map, npc.HomeX, npc.HomeY)) {
    // Everything near home is taken: try again a little later.
    npc.StateUntil = now + 1000;
    return;
  }
  if (!placed) {
    npc.X = npc.HomeX;
    npc.Y = npc.HomeY;
  }
  npc.State = NpcState::kAlive;
  npc.Hp = npc.Monster ? npc.Monster->Hp : 1;
  npc.Target = 0;
  npc.Direction = static_cast<uint8_t>(Roll(4));
  // The first wander comes WanderMs / 2 to 1.5 × WanderMs after respawning: with 4000, that is
  // 2000..6000 ms.
  npc.NextMoveAt = now + Options.WanderMs / 2 + Roll(Options.WanderMs + 1);
  // A respawned monster may strike at once.
  npc.NextAttackAt = now;
  ShowToViewers({ObjectKind::kNpc, npc.Id});
}

// Moves without any check: callers test NpcCanEnter first and pass a single-tile step along one
// axis.
void TWorld::StepNpc(WorldNpc& npc, int32_t dx, int32_t dy) {
  npc.X = static_cast<uint16_t>(npc.X + dx);
  npc.Y = static_cast<uint16_t>(npc.Y + dy);
  npc.Direction = NpcCode(dx, dy);
  Moved({ObjectKind::kNpc, npc.Id}, npc.Map, npc.X, npc.Y, npc.Direction, true);
}

void TWorld::TickNpcs(uint64_t now) {
  for (auto& [id, npc] : Npcs) {
    // Pets skip the state machine below; TickPet handles them in any state.
    if (npc.Owner != 0) {
      TickPet(npc, now);
      continue;
    }
    switch (npc.State) {
      case NpcState::kDying:
        if (now < npc.StateUntil) break;
        // The corpse has been shown for DeathShowMs; now viewers drop it.
        ForgetEverywhere({ObjectKind::kNpc, id});
        npc.State = NpcState::kAway;
        // RespawnMs starts after the death show, so a monster is gone for DeathShowMs + RespawnMs
        // in all.
        npc.StateUntil = now + npc.RespawnMs;
        break;
      case NpcState::kAway:
        if (now >= npc.StateUntil) Respawn(npc, now);
        break;
      case NpcState::kAlive:
        if (npc.Monster) {
          TickMonster(npc, now);
        } else if (now >= npc.NextMoveAt) {
          Wander(npc, now);
        }
        break;
    }
  }
}

void TWorld::TickMonster(WorldNpc& npc, uint64_t now) {
  auto target = Players.find(npc.Target);
  auto chaseable = [&](const Player& p, int32_t radius) {
    const CharacterRecord& c = p.Character;
    return p.Present && p.Phase == PlayerPhase::kPlaying && c.Hp > 0 && c.Map == npc.Map &&
           Chebyshev(c.X, c.Y, npc.X, npc.Y) <= radius;
  };
  // The target is dropped when it left the game, isn't playing, is dead, is on another map or is
  // beyond SightRadius.
  if (target == Players.end() || !chaseable(target->second, Options.SightRadius)) {
    npc.Target = 0;
    target = Players.end();
    // Starting at NoticeRadius + 1 admits only players within NoticeRadius; with strict < a tie
    // goes to the player met first in Players. A new target must be within NoticeRadius, but it is
    // kept up to SightRadius.
    int32_t nearest = Options.NoticeRadius + 1;
    for (auto it = Players.begin(); it != Players.end(); ++it) {
      const CharacterRecord& c = it->second.Character;
      const int32_t distance = Chebyshev(c.X, c.Y, npc.X, npc.Y);
      if (chaseable(it->second, Options.NoticeRadius) && distance < nearest) {
        nearest = distance;
        target = it;
      }
    }
    if (target == Players.end()) {
      if (now >= npc.NextMoveAt) Wander(npc, now);
      return;
    }
    npc.Target = target->first;
    // No more waiting out a wandering pause.
    npc.NextMoveAt = std::min(npc.NextMoveAt, now);
  }
  Player& player = target->second;
  const int32_t dx = player.Character.X - npc.X;
  const int32_t dy = player.Character.Y - npc.Y;
  // Manhattan distance 1 means orthogonally adjacent (or on the same tile). A player at a diagonal
  // such as (+1,+1) is stepped towards rather than hit.
  if (std::abs(dx) + std::abs(dy) <= 1) {
    if (now >= npc.NextAttackAt) NpcAttacks(npc, player, now);
    return;
  }
  if (now < npc.NextMoveAt) return;
  // A chase moves one tile every NpcStepMs.
  npc.NextMoveAt = now + Options.NpcStepMs;
  StepTowards(npc, player.Character.X, player.Character.Y);
}

void TWorld::StepTowards(WorldNpc& npc, int32_t x, int32_t y) {
  const int32_t dx = x - npc.X, dy = y - npc.Y;
  // The longer way first; around an obstacle by the other.
  const int32_t sx = dx == 0 ? 0 : (dx > 0 ? 1 : -1);
  const int32_t sy = dy == 0 ? 0 : (dy > 0 ? 1 : -1);
  // Ties go to X: dx = 3 and dy = −1 tries +X first, then −Y. If both tiles are blocked the NPC
  // stays put this turn.
  const bool x_first = std::abs(dx) >= std::abs(dy);
  for (int pass = 0; pass < 2; ++pass) {
    const bool along_x = (pass == 0) == x_first;
    const int32_t mx = along_x ? sx : 0, my = along_x ? 0 : sy;
    // A zero step is skipped: on the same row, sy is 0, so the second pass does nothing.
    if ((mx != 0 || my != 0) && NpcCanEnter(npc.Map, npc.X + mx, npc.Y + my)) {
      return StepNpc(npc, mx, my);
    }
  }
}

void TWorld::Wander(WorldNpc& npc, uint64_t now) {
  // Townsfolk rest twice as long as monsters. With WanderMs 4000 a townsperson's pause is 8000, so
  // the next move comes 4000..12000 ms later.
  const uint32_t pause = npc.Monster ? Options.WanderMs : 2 * Options.WanderMs;
  npc.NextMoveAt = now + pause / 2 + Roll(pause + 1);
  static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const auto* step = kSteps[Roll(4)];
  int32_t dx = step[0], dy = step[1];
  const int32_t home = Chebyshev(npc.X, npc.Y, npc.HomeX, npc.HomeY);
  // Beyond its radius the NPC heads home along the longer axis at chase pace instead of the random
  // step; if that tile is blocked, it tries again after NpcStepMs.
  if (home > npc.Radius) {
    // Strayed (a chase): back towards home.
    const int32_t hx = npc.HomeX - npc.X, hy = npc.HomeY - npc.Y;
    const bool along_x = std::abs(hx) >= std::abs(hy);
    dx = along_x ? (hx > 0 ? 1 : -1) : 0;
    dy = along_x ? 0 : (hy > 0 ? 1 : -1);
    npc.NextMoveAt = now + Options.NpcStepMs;
  } else if (Chebyshev(npc.X + dx, npc.Y + dy, npc.HomeX, npc.HomeY) > npc.Radius) {
    return;
  }
  if (NpcCanEnter(npc.Map, npc.X + dx, npc.Y + dy)) StepNpc(npc, dx, dy);
}

// Returns the first match; townsfolk, pets and monsters that are dying or away are never returned.
WorldNpc* TWorld::MonsterAt(uint16_t map, int32_t x, int32_t y) {
  for (auto& [id, npc] : Npcs) {
    if (npc.Monster && npc.State == NpcState::kAlive && npc.Map == map && npc.X == x &&
        npc.Y == y) {
      return &npc;
    }
  }
  return nullptr;
}

// Dereferences npc.Monster, so it needs a monster; TickMonster only calls it for one.
void TWorld::NpcAttacks(WorldNpc& npc, Player& target, uint64_t now) {
  npc.NextAttackAt = now + Options.NpcAttackMs;
  const int32_t dx = target.Character.X - npc.X, dy = target.Character.Y - npc.Y;
  const ObjectKey key = {ObjectKind::kNpc, npc.Id};
  if (dx != 0 || dy != 0) {
    const uint8_t facing = NpcCode(dx, dy);
    if (facing != npc.Direction) {
      npc.Direction = facing;
      // The NPC turns to face the target first, and is shown turning only when its facing changed.
      Moved(key, npc.Map, npc.X, npc.Y, facing, false);
    }
  }
  SendToViewers(key, server_kind::kObjectAttacks,
                [](const ProtocolWidths& w, uint32_t oid) { return ObjectNumberPayload(oid, w); });
  // Roll(100) is 0..99, so a NpcMissPercent of 25 misses on 25 of the 100 values, and 100 or more
  // always misses.
  const bool miss = Roll(100) < Options.NpcMissPercent;
  const uint32_t most = npc.Monster->Damage;
  // A hit does most/2 + 1 to most: with Damage 9, 4 + 1 + Roll(5) gives 5..9. Damage 0 still does
  // 1.
  HurtPlayer(target, miss ? 0 : most / 2 + 1 + Roll(most - most / 2));
}

// Needs a monster, since stats comes from *npc.Monster; the NPC stays on its tile, dying, for
// DeathShowMs.
void TWorld::KillNpc(WorldNpc& npc, Player& killer, uint64_t now) {
  npc.State = NpcState::kDying;
  npc.StateUntil = now + Options.DeathShowMs;
  npc.Target = 0;
  const MonsterStats& stats = *npc.Monster;
  if (stats.Drop != kNoDrop && Roll(100) < stats.DropChance) {
    // Gold comes in 1 to 5 × Level + 1 pieces: at Level 3, 1 + Roll(16) gives 1..16. Any other
    // drop is a single item.
    const uint32_t amount = stats.Drop == kGoldItem ? 1 + Roll(5u * stats.Level + 1) : 1;
    // The killer's character id becomes the item's owner, so DropItem protects it for
    // LootProtectionMs.
    if (DropItem(npc.Map, npc.X, npc.Y, stats.Drop, amount, now, killer.Character.Id)) {
      // The status line "The NPC dropped ... (your drop)" with its sound.
      SendPayload(killer.Session, server_kind::kDropNotice,
                  DropNoticePayload({stats.Drop, amount, true, true, true}));
    }
  }
  // Party sharing happens in ShareKill; with no party the killer gets all of it.
  ShareKill(killer, stats.Experience);
  CountQuestKill(killer, npc.Kind);
}

bool TWorld::DropItem(uint16_t map, uint16_t x, uint16_t y, uint16_t type, uint32_t amount,
                      uint64_t now, int64_t owner) {
  // Unknown item types, zero amounts and amounts above kMaxStackAmount create nothing and return
  // false, so the kill gets no drop notice.
  if (!IsItemType(type) || amount == 0 || amount > kMaxStackAmount) return false;
  const uint32_t id = NextItemId++;
  GroundItem& item = Items[id];
  item = {id, map, x, y, type, amount, now + Options.ItemLifetimeMs};
  // An owner of 0 leaves the item unprotected, free for anyone at once.
  if (owner != 0) {
    item.Owner = owner;
    item.ProtectedUntil = now + Options.LootProtectionMs;
  }
  ShowToViewers({ObjectKind::kItem, id});
  return true;
}

void TWorld::ExpireItems(uint64_t now) {
  for (auto it = Items.begin(); it != Items.end();) {
    if (now < it->second.ExpiresAt) {
      ++it;
      continue;
    }
    const ObjectKey key = {ObjectKind::kItem, it->first};
    // erase returns the next iterator, so the loop goes on without touching the removed entry;
    // viewers forget the item afterwards.
    it = Items.erase(it);
    ForgetEverywhere(key);
  }
}
