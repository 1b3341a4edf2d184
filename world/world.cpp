#include "world/world.h"

void World::EnterCachedMap(uint16_t map_id) {
  CurrentMap = std::make_unique<ZO_Map>();
  if (std::optional<MapPayload> payload = DecodeMap(MapCache, map_id)) {
    CurrentMap->Build(*payload);
  }
  MapSelX = MapSelY = -1;
  CurrentMapID = map_id;
}

void World::Clear() {
  InGame = false;
  MainChar.reset();
  Player = PlayerValues{};
  CurrentMap.reset();
  CurrentMapID = -1;
  SetWorldReady(false);
  WalkFrozen = false;
  MapSelX = MapSelY = -1;
  Effects.NightShade = Effects.ColourShift = false;
}
