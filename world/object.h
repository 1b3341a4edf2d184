#pragma once

// The base of everything that stands on a map tile: its type code and its position. The
// moving kinds (characters, NPCs, items) build on it; the map's own scenery and wall parts
// are in world/map_object.h.

#include <cstdint>

class ZO_Map;
class ZO_Map_Tile;

// Object type codes (the Type field).
enum : uint8_t {
  OT_OBJECT = 1,
  OT_ITEM = 3,
  OT_NPC = 4,
  OT_PC = 5,
  OT_SCENERY = 6,
  OT_WALL = 7,
};

struct ZO_Position {
  ZO_Map* Map = nullptr;  // none: the object stands on no map
  int16_t X = 0, Y = 0;
};

// An object on a map is in exactly the Objects list of its tile. The position changes only
// through SetPosition, which keeps that true; a map that is destroyed first detaches the
// objects still standing on it, so no object keeps a dangling map.
class ZO_Object {
 public:
  explicit ZO_Object(uint8_t type = OT_OBJECT) : Type(type) {}
  // Leaves its tile.
  virtual ~ZO_Object();
  ZO_Object(const ZO_Object&) = delete;
  ZO_Object& operator=(const ZO_Object&) = delete;

  // The NPC table number of an NPC; -1 for every other kind. The map's object count leaves
  // out some NPC kinds.
  virtual int32_t NPCKind() const { return -1; }

  // Leaves the old tile and joins tile (x, y) of `map`; with no map, keeps (x, y) as the
  // coordinates of a detached object. A tile outside `map` changes nothing and gives false.
  bool SetPosition(ZO_Map* map, int32_t x, int32_t y);
  bool MoveBy(int16_t dx, int16_t dy) { return SetPosition(Pos_.Map, Pos_.X + dx, Pos_.Y + dy); }
  // Off the map, keeping the coordinates.
  void Detach() { SetPosition(nullptr, Pos_.X, Pos_.Y); }

  const ZO_Position& Pos() const { return Pos_; }
  // The tile it stands on, or none.
  ZO_Map_Tile* Tile() const;

  uint8_t Type;

 private:
  friend class ZO_Map;
  ZO_Position Pos_;
};
