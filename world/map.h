#pragma once

// The map being shown: a grid of isometric tiles, addressed by column X and row Y, each with
// its ground graphic, flags, sign text and the objects standing on it. The map owns the
// scenery and wall parts its payload names; characters, NPCs and items stand on its tiles
// without being owned and are detached when the map goes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/map_payload.h"
#include "world/map_object.h"
#include "world/object.h"

class ZO_Map_Tile {
 public:
  ZO_Map* Owner = nullptr;
  int16_t X = 0, Y = 0;
  // A number past the ground set draws nothing (the map reports it once when built).
  uint16_t Ground = 0;
  bool Walkable = false;
  bool Overlay = false;                   // its ground is drawn again over the objects around it
  bool Interactive = false;               // a door or a sign
  std::unique_ptr<std::string> SignText;  // none on tiles without a sign
  // Everything standing on the tile, in the order it arrived; not owned here. A vector of
  // pointers rather than a linked list: a large map has millions of tiles, nearly all empty.
  std::vector<ZO_Object*> Objects;
};

class ZO_Map {
 public:
  ZO_Map() = default;
  // Detaches the objects it does not own, then destroys its scenery and walls.
  ~ZO_Map();
  ZO_Map(const ZO_Map&) = delete;
  ZO_Map& operator=(const ZO_Map&) = delete;

  // A fresh grid of width x height tiles with ground 0, every flag false and no sign, after
  // clearing the old one. Sides outside 1..kMaxMapSide give an empty map (no tile is in it).
  void Create(int32_t width, int32_t height);
  // Creates the grid from a decoded payload and places its scenery and walls. Ground and
  // object numbers the art lacks are kept (they draw nothing) and reported once per map. A
  // payload whose tiles do not match its sides leaves an empty map and gives false.
  bool Build(const MapPayload& payload);
  // Unpacks and builds; an empty map and false when the payload does not unpack.
  bool LoadPayload(std::span<const uint8_t> payload);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool IsInMap(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // None outside the map.
  ZO_Map_Tile* Tile(int32_t x, int32_t y);
  const ZO_Map_Tile* Tile(int32_t x, int32_t y) const;
  // False outside the map.
  bool IsInteractive(int32_t x, int32_t y) const;
  // The objects of that type on the tile (0 outside the map); NPCs of kinds 189 and 191 are
  // not counted.
  int32_t CountObjects(int32_t x, int32_t y, uint8_t type) const;

  // Every wall part on the tile that is a closed door opens; gives the sounds to play. Open
  // doors through here so that CloseExpiredDoors finds them.
  std::vector<int32_t> OpenDoorsAt(int32_t x, int32_t y, uint64_t now_ms);
  // Closes the doors open for more than kDoorOpenMs; gives the sounds to play.
  std::vector<int32_t> CloseExpiredDoors(uint64_t now_ms);

  // The scenery and wall parts the map owns, in payload order.
  const std::vector<std::unique_ptr<ZO_Object>>& Fixtures() const { return fixtures_; }

 private:
  void Clear();
  void Place(std::unique_ptr<ZO_Object> fixture, int32_t x, int32_t y);

  int32_t width_ = 0, height_ = 0;
  // Column-major, as tiles are addressed: index x * height + y.
  std::unique_ptr<ZO_Map_Tile[]> tiles_;
  std::vector<std::unique_ptr<ZO_Object>> fixtures_;
  std::vector<ZO_WallPart*> open_doors_;
};
