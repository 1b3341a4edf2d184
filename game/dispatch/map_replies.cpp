// Maps: the check against the cache, the map data, the placement and the go-ahead, doors and
// level gates.

#include "game/dispatch/dispatcher.h"
#include "library/frame_buffer.h"
#include "platform/platform.h"
#include "protocol/map_messages.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/world.h"

namespace {

// Gate levels above this are not put on the information bar. EntranceNeedsLevel still closes the
// tile for them.
constexpr uint8_t kHighestGateLevelShown = 250;

}  // namespace

namespace replies {

// The map is checked against the cache by number, CRC and length. A mismatch marks the world not
// ready until MapData sets it ready again. Either way the server gets an answer that carries the
// map number and the match flag.
bool MapCheck(TDispatcher& d, ServerMessage& message) {
  const std::optional<::MapCheck> check = ReadMapCheck(*message.Payload);
  if (!check) return false;
  World& world = d.Game.State;
  const bool have = world.MapCache.Matches(check->Map, check->Crc, check->Length);
  if (!have) world.SetWorldReady(false);
  d.Game.Connection.SendMessage(client_kind::kMapCheckAnswer,
                                MapCheckAnswerPayload({check->Map, have}));
  return true;
}

// The map bytes go into the cache. The cache file is saved only when a path is set, so an empty
// path keeps the data in memory alone.
bool MapData(TDispatcher& d, ServerMessage& message) {
  std::optional<::MapData> data = ReadMapData(*message.Payload);
  if (!data) return false;
  World& world = d.Game.State;
  const uint16_t map = data->Map;
  world.MapCache.StorePayload(map, std::move(data->Bytes));
  if (!world.MapCachePath.empty()) world.MapCache.SaveFile(world.MapCachePath);
  // Data for the map already shown (placed before it arrived) replaces the empty one.
  if (world.CurrentMap && world.CurrentMapID == map) {
    world.EnterCachedMap(map);
    RequestRedraw();
  }
  // Ready is set even when the data is for a map that is not shown. This ends the wait that
  // MapCheck started on a mismatch.
  world.SetWorldReady(true);
  return true;
}

// Before the game starts, or without a main character, the placement counts as read and changes
// nothing. The cached map is entered when the number differs or no map is loaded yet.
bool Placement(TDispatcher& d, ServerMessage& message) {
  const std::optional<::Placement> placement = ReadPlacement(*message.Payload);
  if (!placement) return false;
  World& world = d.Game.State;
  if (!world.InGame || !world.MainChar) return true;
  if (placement->Map != world.CurrentMapID || !world.CurrentMap) {
    world.EnterCachedMap(placement->Map);
  }
  // The character's direction is the wire value plus one, so a wire 0 becomes 1.
  world.PlaceMainChar(placement->X, placement->Y, static_cast<uint8_t>(placement->Direction + 1));
  // Stays set until MapGoAhead clears it, after that handler has sent its acknowledgement.
  world.WalkFrozen = true;
  RequestRedraw();
  return true;
}

// Sends an acknowledgement with no payload, then clears the freeze that Placement set.
bool MapGoAhead(TDispatcher& d, ServerMessage&) {
  d.Game.Connection.SendMessage(client_kind::kMapGoAheadAck, nullptr);
  d.Game.State.WalkFrozen = false;
  return true;
}

bool DoorOpens(TDispatcher& d, ServerMessage& message) {
  const std::optional<TilePosition> door = ReadDoorOpens(*message.Payload);
  if (!door) return false;
  World& world = d.Game.State;
  if (!world.CurrentMap) return true;
  // OpenDoorsAt is given the current time and returns one sound for each door it opened at that
  // tile. Each sound is played in turn.
  for (int32_t sound : world.CurrentMap->OpenDoorsAt(door->X, door->Y, d.Game.Clock.NowMs())) {
    d.Game.Interface.PlaySound(sound);
  }
  return true;
}

bool EntranceNeedsLevel(TDispatcher& d, ServerMessage& message) {
  const std::optional<::LevelGate> gate = ReadLevelGate(*message.Payload);
  if (!gate) return false;
  // For example, level 30 shows "You need level 30 to use this entrance", while level 251 shows
  // nothing.
  if (gate->Level <= kHighestGateLevelShown) {
    ShowInformation("[Warning] You need level " + std::to_string(gate->Level) +
                    " to use this entrance");
  }
  World& world = d.Game.State;
  if (world.CurrentMap) {
    // The tile is closed whatever the level. A position outside the map gives no tile and is
    // skipped.
    if (ZO_Map_Tile* tile = world.CurrentMap->Tile(gate->X, gate->Y)) tile->Walkable = false;
  }
  return true;
}

}  // namespace replies
