/*
 * Keeps the swarm's unpacked maps and finds walking routes on them. Add checks the bytes against
 * their checksum, unpacks each id and checksum once and precomputes the edge tiles; Find and
 * Latest hand out pointers to maps owned by Maps. Route is a breadth-first search over four
 * directions, so the route it finds has the fewest steps.
 */
#include "tools/bots/bot_maps.h"

#include <deque>

#include "library/crc32.h"
#include "protocol/map_payload.h"
#include "protocol/walk_request.h"

std::vector<uint8_t> BotMap::Route(int32_t from_x, int32_t from_y, int32_t to_x,
                                   int32_t to_y) const {
  if (!IsWalkable(from_x, from_y) || !IsWalkable(to_x, to_y)) return {};
  const size_t width = Width;
  auto index = [&](int32_t x, int32_t y) { return static_cast<size_t>(y) * width + size_t(x); };
  // The direction each tile was reached by; 0: not reached.
  std::vector<uint8_t> came(Walkable.size(), 0);
  std::deque<std::pair<int32_t, int32_t>> open = {{from_x, from_y}};
  // The start gets a value no direction uses, so it is never entered again and the walk back stops
  // there; when from equals to the route is empty too.
  came[index(from_x, from_y)] = 255;
  while (!open.empty() && !came[index(to_x, to_y)]) {
    const auto [x, y] = open.front();
    open.pop_front();
    for (uint8_t direction = 1; direction <= 4; ++direction) {
      const TileStep step = DirectionStep(direction);
      if (!IsWalkable(x + step.X, y + step.Y) || came[index(x + step.X, y + step.Y)]) continue;
      came[index(x + step.X, y + step.Y)] = direction;
      open.emplace_back(x + step.X, y + step.Y);
    }
  }
  std::vector<uint8_t> route;
  if (!came[index(to_x, to_y)]) return route;
  // Walks back from the target undoing each step: from (0,0) to (2,0) on open ground this gives
  // {1, 1}, the first entry being the last step.
  for (int32_t x = to_x, y = to_y; x != from_x || y != from_y;) {
    const uint8_t direction = came[index(x, y)];
    route.push_back(direction);
    const TileStep step = DirectionStep(direction);
    x -= step.X;
    y -= step.Y;
  }
  return route;
}

std::vector<std::pair<uint16_t, uint16_t>> BotMap::EdgeTiles() const {
  std::vector<std::pair<uint16_t, uint16_t>> edge;
  for (uint16_t y = 0; y < Height; ++y) {
    for (uint16_t x = 0; x < Width; ++x) {
      // On a fully walkable 3 by 3 map this keeps every tile but the centre, 8 in all.
      const bool on_edge = x == 0 || y == 0 || x + 1 == Width || y + 1 == Height;
      if (on_edge && IsWalkable(x, y)) edge.emplace_back(x, y);
    }
  }
  return edge;
}

const BotMap* TBotMaps::Find(uint16_t id, uint32_t crc) const {
  auto it = Maps.find({id, crc});
  return it == Maps.end() ? nullptr : it->second.get();
}

const BotMap* TBotMaps::Latest(uint16_t id) const {
  auto it = LatestOf.find(id);
  return it == LatestOf.end() ? nullptr : it->second;
}

const BotMap* TBotMaps::Add(uint16_t id, uint32_t crc, std::span<const uint8_t> packed) {
  // A known id and checksum are answered without checking or unpacking again.
  if (const BotMap* known = Find(id, crc)) return known;
  if (CRC32(0, packed.data(), packed.size()) != crc) return nullptr;
  const std::optional<MapPayload> payload = UnpackMapPayload(packed);
  if (!payload) return nullptr;
  ++Unpacks;
  auto map = std::make_unique<BotMap>();
  map->Id = id;
  map->Crc = crc;
  map->Width = payload->Width;
  map->Height = payload->Height;
  map->Walkable.reserve(payload->Tiles.size());
  for (const MapTileRecord& tile : payload->Tiles) map->Walkable.push_back(tile.Walkable);
  map->Edge = map->EdgeTiles();
  const BotMap* added = map.get();
  Maps[{id, crc}] = std::move(map);
  LatestOf[id] = added;
  return added;
}
