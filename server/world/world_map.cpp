/*
 * Wraps a loaded map with exits indexed by tile at construction and open doors that close by time;
 * every query checks bounds first, answering false or null off the map.
 */
#include "server/world/world_map.h"

#include "data/door_table.h"

TWorldMap::TWorldMap(const ServerMap& map) : Map(map) {
  for (const MapExit& exit : Map.Exits) {
    // Off-map exits are dropped; for two exits on one tile, emplace keeps the first.
    if (Map.IsInMap(exit.X, exit.Y)) Exits.emplace(Index(exit.X, exit.Y), &exit);
  }
}

bool TWorldMap::IsWalkable(uint16_t x, uint16_t y) const {
  if (!IsInMap(x, y)) return false;
  return Map.Tiles.At(x, y).Walkable || OpenDoors.count(Index(x, y)) > 0;
}

const MapExit* TWorldMap::ExitAt(uint16_t x, uint16_t y) const {
  if (!IsInMap(x, y)) return nullptr;
  auto it = Exits.find(Index(x, y));
  return it == Exits.end() ? nullptr : it->second;
}

bool TWorldMap::HasDoor(uint16_t x, uint16_t y) const {
  if (!IsInMap(x, y)) return false;
  for (uint16_t code : Map.Tiles.ObjectsOf(Map.Tiles.At(x, y))) {
    // Codes below kFirstWallCode are never doors.
    if (code >= kFirstWallCode && OpenDoorGraphic(code - kFirstWallCode)) return true;
  }
  return false;
}

bool TWorldMap::IsDoorOpen(uint16_t x, uint16_t y) const {
  return IsInMap(x, y) && OpenDoors.count(Index(x, y)) > 0;
}

bool TWorldMap::OpenDoor(uint16_t x, uint16_t y, uint64_t closes_at) {
  if (!HasDoor(x, y) || IsDoorOpen(x, y)) return false;
  OpenDoors.emplace(Index(x, y), closes_at);
  return true;
}

void TWorldMap::CloseDoors(uint64_t now) {
  for (auto it = OpenDoors.begin(); it != OpenDoors.end();) {
    // A door closes once now reaches its time; erase returns the next iterator.
    it = it->second <= now ? OpenDoors.erase(it) : std::next(it);
  }
}
