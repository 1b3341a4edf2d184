#pragma once

// The maps the bots walk on, shared by every bot of the swarm: unpacked once from the first
// map data the server sends, then answered from here ("have it") when the checksum matches.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

struct BotMap {
  uint16_t Id = 0;
  uint32_t Crc = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::vector<bool> Walkable;  // row by row
  // Walkable tiles on the map's edge, where exits to other maps lie.
  std::vector<std::pair<uint16_t, uint16_t>> Edge;

  bool IsWalkable(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height &&
           Walkable[static_cast<size_t>(y) * Width + static_cast<size_t>(x)];
  }
  // The shortest walk from one tile to another as directions (1 +X, 2 -Y, 3 +Y, 4 -X), the
  // last step first; empty when there is none.
  std::vector<uint8_t> Route(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) const;
  std::vector<std::pair<uint16_t, uint16_t>> EdgeTiles() const;
};

class TBotMaps {
 public:
  const BotMap* Find(uint16_t id, uint32_t crc) const;
  // The map's version seen last.
  const BotMap* Latest(uint16_t id) const;
  // Unpacks map data whose checksum is `crc`; null when it does not unpack or the bytes do
  // not have that checksum.
  const BotMap* Add(uint16_t id, uint32_t crc, std::span<const uint8_t> packed);
  size_t Unpacked() const { return Unpacks; }

 private:
  std::map<std::pair<uint16_t, uint32_t>, std::unique_ptr<BotMap>> Maps;
  std::map<uint16_t, const BotMap*> LatestOf;
  size_t Unpacks = 0;
};
