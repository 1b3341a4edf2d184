#pragma once

// The maps of the world as the server holds them: authored in the map editor's JSON format
// under content/maps/, checked when the server starts (a broken map stops it, naming the file
// and the field), and packed once into the payload clients receive and cache. README.md in
// this folder describes the file format.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/map_payload.h"
#include "server/content/content_error.h"

// Pictures of the client's ground set; a ground number past it shows an error box.
inline constexpr uint16_t kGroundSetSize = 866;
inline constexpr uint16_t kMaxMapId = 1023;  // 10 bits on the wire
// Placements (kind 30) carry coordinates in 10 bits: exit targets and the start fit them.
inline constexpr uint16_t kMaxPlacementCoordinate = 1023;
// Level gates above this get no warning on the client (kind 96): nobody would know why.
inline constexpr uint8_t kMaxMinLevel = 250;

// A tile that moves whoever steps on it to another map (or elsewhere on the same map).
struct MapExit {
  uint16_t X = 0, Y = 0;
  uint16_t TargetMap = 0;
  uint16_t TargetX = 0, TargetY = 0;
  uint8_t Direction = 0;  // 0..3 as the placement message carries it
  uint8_t MinLevel = 0;   // 0: open to everyone; else a level gate
};

// Where monsters of one kind live, for the world's spawner.
struct MapSpawn {
  uint16_t X = 0, Y = 0;
  uint8_t Npc = 0;  // NPC table number
  uint16_t Count = 1;
  uint16_t Radius = 0;  // tiles around (X, Y) they wander in
  uint32_t RespawnMs = 30000;
};

// An NPC that stands in one place (shop keepers, guards, the skill master).
struct MapResident {
  uint16_t X = 0, Y = 0;
  uint8_t Npc = 0;
  uint8_t Direction = 0;
  std::string Name;    // empty: the table's name
  std::string Role;    // "shop", "locker", "skills", ... or empty
  std::string Says;    // what it answers when spoken to (game code page); may be empty
  uint16_t Chest = 0;  // role "chest": the container number, unique in the world; else 0
  // Role "board": the town board's number, unique in the world, and its title (game code
  // page, 1..kMaxBoardTitleLength characters); else 0 and empty.
  uint16_t Board = 0;
  std::string Title;
};

// The title is an 8-bit counted string on the wire.
inline constexpr size_t kMaxBoardTitleLength = 255;

struct ServerMap {
  uint16_t Id = 0;   // the map number on the wire (10 bits)
  std::string Name;  // the file's stem, "town"
  std::string Area;  // shown to a player entering it (game code page)
  MapPayload Tiles;
  std::vector<uint8_t> Packed;  // PackMapPayload(Tiles)
  uint32_t Crc = 0;             // CRC-32 of Packed, as the map check announces it
  std::vector<MapExit> Exits;
  std::vector<MapSpawn> Spawns;
  std::vector<MapResident> Residents;
  // Where new characters start (the town has one; other maps may not).
  std::optional<std::pair<uint16_t, uint16_t>> Start;

  bool IsInMap(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Tiles.Width && y < Tiles.Height;
  }
  // False outside the map.
  bool IsWalkable(int32_t x, int32_t y) const {
    return IsInMap(x, y) && Tiles.At(static_cast<uint16_t>(x), static_cast<uint16_t>(y)).Walkable;
  }
  const MapExit* ExitAt(uint16_t x, uint16_t y) const;
};

// Resident roles the world knows; a resident without one just talks.
inline constexpr const char* kResidentRoles[] = {"shop",   "locker", "skills",   "barber",
                                                 "guard",  "chest",  "board",    "guild",
                                                 "market", "pets",   "registry", "priest"};

// Loads and checks every map of the folder (content/maps), sorted by Id; the first broken map
// gives its error.
std::variant<std::vector<ServerMap>, ContentError> LoadMaps(const std::string& folder);
