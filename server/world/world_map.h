#pragma once

// A map in play: the content's map with what changes while the server runs (open doors) and
// the lookups the rules need. Holds no reference to any other map, so maps could one day live
// in different processes.

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "server/content/map_content.h"

class TWorldMap {
 public:
  explicit TWorldMap(const ServerMap& map);

  const ServerMap& Content() const { return Map; }
  uint16_t Id() const { return Map.Id; }
  bool IsInMap(int32_t x, int32_t y) const { return Map.IsInMap(x, y); }
  // The tile's own flag, or an open door on it.
  bool IsWalkable(uint16_t x, uint16_t y) const;
  // The exit on the tile, if any.
  const MapExit* ExitAt(uint16_t x, uint16_t y) const;
  // True when a wall part of the tile is a closed door graphic.
  bool HasDoor(uint16_t x, uint16_t y) const;
  bool IsDoorOpen(uint16_t x, uint16_t y) const;
  // Opens the door of the tile until `closes_at`; false when there is none or it is open.
  bool OpenDoor(uint16_t x, uint16_t y, uint64_t closes_at);
  // Closes the doors whose time has come.
  void CloseDoors(uint64_t now);

 private:
  uint32_t Index(uint16_t x, uint16_t y) const { return uint32_t{y} * Map.Tiles.Width + x; }

  const ServerMap& Map;
  std::unordered_map<uint32_t, const MapExit*> Exits;
  std::map<uint32_t, uint64_t> OpenDoors;  // tile index -> when it closes
};
