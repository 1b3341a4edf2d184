// What a player in the game may do on a map: step, knock on doors, take exits.
#include <cstdlib>

#include "protocol/kinds.h"
#include "protocol/map_messages.h"
#include "protocol/walk_request.h"
#include "server/world/world.h"

namespace {}  // namespace

void TWorld::OnWalk(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "walk");
  if (!player) return;
  const std::optional<WalkRequest> request = ReadWalkRequest(payload);
  if (!request) return Refuse(*player, "walk request malformed");
  CharacterRecord& c = player->Character;
  // Seated players stand up before they turn or step.
  StandUp(*player);
  if (!request->Moving) {
    if (request->X != c.X || request->Y != c.Y) return Correct(*player, "turn off its tile");
    c.Direction = static_cast<uint8_t>(request->Direction - 1);
    // Others see a turn as a move to the same tile.
    return Moved(KeyOf(*player), c.Map, c.X, c.Y, c.Direction, false);
  }
  const TileStep step = DirectionStep(request->Direction);
  const int32_t x = c.X + step.X;
  const int32_t y = c.Y + step.Y;
  if (request->X != x || request->Y != y) return Correct(*player, "step to a tile not next to it");
  const TWorldMap& map = Maps.at(c.Map);
  if (!map.IsWalkable(static_cast<uint16_t>(x), static_cast<uint16_t>(y))) {
    return Correct(*player, "step onto a tile that cannot be entered");
  }
  // Each step books StepMs from the later of its schedule and now, so a step may come up to
  // the tolerance early but the pace never beats one step per StepMs.
  const uint64_t now = Server.NowMs();
  if (now + Options.StepToleranceMs < player->NextStepAt) {
    return Correct(*player, "step faster than walking");
  }
  player->NextStepAt = std::max(player->NextStepAt, now) + Options.StepMs;
  const MapExit* exit = map.ExitAt(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  if (exit && c.Level < exit->MinLevel) {
    // The client marks the entrance closed; its character goes back where it stood.
    SendPayload(
        id, server_kind::kEntranceNeedsLevel,
        LevelGatePayload({exit->MinLevel, static_cast<uint16_t>(x), static_cast<uint16_t>(y)}));
    return Correct(*player, nullptr);
  }
  c.X = static_cast<uint16_t>(x);
  c.Y = static_cast<uint16_t>(y);
  c.Direction = static_cast<uint8_t>(request->Direction - 1);
  // A PC's step code is its direction on the wire.
  Moved(KeyOf(*player), c.Map, c.X, c.Y, c.Direction, true);
  if (exit) Travel(*player, *exit);
}

void TWorld::Travel(Player& player, const MapExit& exit) {
  const TWorldMap* target = Map(exit.TargetMap);
  // Logged when the world was built.
  if (!target || !target->IsInMap(exit.TargetX, exit.TargetY)) return;
  CharacterRecord& c = player.Character;
  const bool other_map = exit.TargetMap != c.Map;
  c.Map = exit.TargetMap;
  c.X = exit.TargetX;
  c.Y = exit.TargetY;
  c.Direction = exit.Direction & 3;
  Save(player);
  if (!other_map) {
    Place(player);
    return Moved(KeyOf(player), c.Map, c.X, c.Y, c.Direction, false);
  }
  Log(player.Session, "goes to map " + std::to_string(c.Map));
  CheckMap(player, true);
}

void TWorld::OnDoorKnock(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "door knock");
  if (!player) return;
  const std::optional<DoorKnock> knock = ReadDoorKnock(payload);
  const CharacterRecord& c = player->Character;
  if (!knock || knock->Map != c.Map) return Refuse(*player, "door knock malformed or elsewhere");
  if (std::abs(knock->X - c.X) > 1 || std::abs(knock->Y - c.Y) > 1) {
    return Refuse(*player, "door knock out of reach");
  }
  TWorldMap& map = Maps.at(c.Map);
  if (!map.HasDoor(knock->X, knock->Y)) return Refuse(*player, "door knock where there is none");
  const TilePosition door = {knock->X, knock->Y};
  if (!map.OpenDoor(knock->X, knock->Y, Server.NowMs() + Options.DoorOpenMs)) {
    // Already open: only the knocker's client may have closed it early.
    return SendPayload(id, server_kind::kDoorOpens, DoorOpensPayload(door));
  }
  // Everyone who already stands on the map sees it open.
  for (auto& [other, someone] : Players) {
    if (someone.Character.Map == c.Map &&
        (someone.Phase == PlayerPhase::kPlacing || someone.Phase == PlayerPhase::kPlaying)) {
      SendPayload(other, server_kind::kDoorOpens, DoorOpensPayload(door));
    }
  }
}
