#include "world/world.h"

void World::EnterCachedMap(uint16_t map_id) {
  const bool same_map = CurrentMap && CurrentMapID == map_id;
  auto map = std::make_unique<ZO_Map>();
  if (std::optional<MapPayload> payload = DecodeMap(MapCache, map_id)) map->Build(*payload);
  // The old map detaches whatever still stands on it.
  CurrentMap = std::move(map);
  if (same_map) {
    // The data of the map already shown arrived: everything stands where it stood.
    for (const std::unique_ptr<ZO_Object>& object : AllObjects) {
      object->SetPosition(CurrentMap.get(), object->Pos().X, object->Pos().Y);
    }
  }
  Widths.MapWidth = static_cast<uint32_t>(CurrentMap->Width());
  Widths.MapHeight = static_cast<uint32_t>(CurrentMap->Height());
  MapSelX = MapSelY = -1;
  CurrentMapID = map_id;
}

void World::Clear() {
  InGame = false;
  AwarenessList.clear();
  AllObjects.clear();
  MainChar = nullptr;
  Widths.ObjectCount = 0;
  Player = PlayerValues{};
  Inventory.Clear();
  CurrentMap.reset();
  CurrentMapID = -1;
  SetWorldReady(false);
  WalkFrozen = false;
  MapSelX = MapSelY = -1;
  SelectedSpell = 0;
  OnlineList.Clear();
  CurrentParty.reset();
  OwnMemberID = -1;
  Effects.NightShade = Effects.ColourShift = false;
}
