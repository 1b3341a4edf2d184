// Reads arbitrary bytes as a map payload, as the server's map message and the map cache hand
// them over, and builds the map the game screen would show from what it accepts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "library/log.h"
#include "protocol/map_payload.h"
#include "world/map.h"

namespace {
// Building a map is linear in its tiles; the largest ones only slow the search.
constexpr size_t kBuildLimit = 1u << 18;
// Packing again is slower still.
constexpr size_t kRepackLimit = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetLogSink([](LogLevel, std::string_view, std::string_view) {}), true);
  (void)quiet;
  std::optional<MapPayload> map = UnpackMapPayload(std::span(data, size));
  if (!map) return 0;
  if (map->Width < 1 || map->Height < 1 || map->Width > kMaxMapSide || map->Height > kMaxMapSide ||
      map->Tiles.size() != size_t{map->Width} * map->Height) {
    __builtin_trap();
  }
  size_t objects = 0;
  for (const MapTileRecord& tile : map->Tiles) {
    if (tile.FirstObject != objects || tile.ObjectCount > kMaxObjectsPerTile) __builtin_trap();
    objects += tile.ObjectCount;
  }
  if (objects != map->ObjectCodes.size()) __builtin_trap();

  // What was accepted packs again and reads back the same.
  if (map->Tiles.size() <= kRepackLimit) {
    std::optional<MapPayload> again = UnpackMapPayload(PackMapPayload(*map));
    if (!again || again->ObjectCodes != map->ObjectCodes || again->Signs != map->Signs ||
        again->Tiles.size() != map->Tiles.size()) {
      __builtin_trap();
    }
  }
  if (map->Tiles.size() > kBuildLimit) return 0;
  ZO_Map world;
  if (!world.Build(*map)) __builtin_trap();
  const int32_t x = map->Width - 1, y = map->Height - 1;
  world.OpenDoorsAt(x, y, 1);
  world.CloseExpiredDoors(10000);
  if (world.CountObjects(x, y, OT_WALL) + world.CountObjects(x, y, OT_SCENERY) !=
      static_cast<int32_t>(
          map->At(static_cast<uint16_t>(x), static_cast<uint16_t>(y)).ObjectCount)) {
    __builtin_trap();
  }
  return 0;
}
