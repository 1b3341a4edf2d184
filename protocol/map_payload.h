#pragma once

// The map payload: what a map message carries and the map cache keeps, an LZSSK container
// whose unpacked bits hold the width, the height and one byte-aligned record per tile, row by
// row. The server packs maps with PackMapPayload; the client reads them with
// UnpackMapPayload. Both are pure functions: the payload is outside data, and a payload that
// does not unpack or decode gives nothing. Tiles are kept compact (a large map has millions),
// with their objects and sign texts beside them.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr uint16_t kMaxMapSide = 4095;
inline constexpr uint16_t kMaxGroundNumber = 1023;  // 10 bits
inline constexpr uint8_t kMaxObjectsPerTile = 17;
// Object codes below this are scenery (graphic code - 1); from it on, wall parts (code - 700).
inline constexpr uint16_t kFirstWallCode = 700;
inline constexpr uint16_t kMaxObjectCode = 2047;  // 11 bits
inline constexpr size_t kMaxSignLength = 255;
// Unpacked map data above this is refused: it bounds what a hostile payload can make the
// client allocate (a 1000 x 1000 map of bare tiles unpacks to about 2 MB).
inline constexpr uint32_t kMaxUnpackedMapSize = 16u << 20;

struct MapTileRecord {
  uint32_t FirstObject = 0;  // index into MapPayload::ObjectCodes
  uint16_t Ground = 0;
  uint8_t ObjectCount = 0;
  bool Walkable = false;
  bool Overlay = false;
  bool Interactive = false;  // a door or a sign
};

struct MapPayload {
  uint16_t Width = 0;                     // 1..kMaxMapSide
  uint16_t Height = 0;                    // 1..kMaxMapSide
  std::vector<MapTileRecord> Tiles;       // Width x Height, row by row: index y * Width + x
  std::vector<uint16_t> ObjectCodes;      // every tile's objects, in tile order
  std::map<uint32_t, std::string> Signs;  // by tile index

  const MapTileRecord& At(uint16_t x, uint16_t y) const { return Tiles[size_t{y} * Width + x]; }
  std::span<const uint16_t> ObjectsOf(const MapTileRecord& tile) const {
    return std::span<const uint16_t>(ObjectCodes).subspan(tile.FirstObject, tile.ObjectCount);
  }
  // Appends the next tile in row order with its objects and sign (for builders).
  void AddTile(uint16_t ground, std::span<const uint16_t> objects, bool walkable, bool overlay,
               bool interactive, std::optional<std::string> sign = std::nullopt);
};

// The compressed payload of a map; empty when the map breaks the limits above or its tile
// count is not Width x Height.
std::vector<uint8_t> PackMapPayload(const MapPayload& map);
// The map a payload holds; none when it does not unpack (or unpacks past
// kMaxUnpackedMapSize), its sides are outside 1..4095, or its tile records do not fit the
// unpacked bytes.
std::optional<MapPayload> UnpackMapPayload(std::span<const uint8_t> payload);
