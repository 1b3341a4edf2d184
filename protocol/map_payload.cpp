/*
 * Turns a MapPayload into the packed bytes a map message carries, and turns those bytes back into
 * a MapPayload. PackMapPayload checks every limit with Packable. It then writes two 16-bit sides
 * and one byte-aligned record per tile through WriteRecord, and compresses the result with LZSSK.
 * UnpackMapPayload inflates under a size cap, checks the sides and that the tile count can fit the
 * unpacked bytes, then rebuilds tiles through ReadRecord in the same order. The objects of all
 * tiles share one ObjectCodes vector, and each tile points into it with FirstObject and
 * ObjectCount, so records must be read and appended strictly in tile order.
 */
#include "protocol/map_payload.h"

#include <algorithm>
#include <limits>

#include "library/bit_stream.h"
#include "library/lzssk.h"

namespace {

// One block for the whole map and a window wide enough for a few rows of a large map: rows
// repeat each other more than tiles do.
constexpr uint32_t kPackBlockSize = 1u << 24;
constexpr uint32_t kPackWindowBits = 16;
constexpr uint16_t kPackLookahead = 8;
constexpr double kPackLazyFactor = 1.0;

// Field widths of the record format, shared by writer and reader; changing one changes the wire
// format for both sides at once.
constexpr int32_t kSideBits = 16;
constexpr int32_t kGroundBits = 10;
constexpr int32_t kExtraCountBits = 4;
constexpr int32_t kObjectCodeBits = 11;
constexpr int32_t kSignLengthBits = 8;
constexpr uint32_t kHeaderBytes = 4;
// The shortest record: ground, no objects, three flags, no sign (15 bits), padded to a byte.
constexpr uint32_t kMinRecordBytes = 2;

bool SideInRange(uint32_t side) {
  return side >= 1 && side <= kMaxMapSide;
}

// Refuses any map the record format cannot carry: sides outside 1..4095, a tile count other than
// Width x Height, a ground over 10 bits, more than 17 objects, an object slice reaching past
// ObjectCodes, a code over 11 bits, or a sign on a missing tile or longer than its 8-bit length
// allows.
bool Packable(const MapPayload& map) {
  if (!SideInRange(map.Width) || !SideInRange(map.Height)) return false;
  const size_t tiles = size_t{map.Width} * map.Height;
  if (map.Tiles.size() != tiles) return false;
  for (const MapTileRecord& tile : map.Tiles) {
    if (tile.Ground > kMaxGroundNumber || tile.ObjectCount > kMaxObjectsPerTile) return false;
    // Widened to size_t so FirstObject + ObjectCount cannot wrap before the comparison.
    if (size_t{tile.FirstObject} + tile.ObjectCount > map.ObjectCodes.size()) return false;
  }
  if (std::any_of(map.ObjectCodes.begin(), map.ObjectCodes.end(),
                  [](uint16_t code) { return code > kMaxObjectCode; })) {
    return false;
  }
  return std::all_of(map.Signs.begin(), map.Signs.end(), [&](const auto& sign) {
    return sign.first < tiles && sign.second.size() <= kMaxSignLength;
  });
}

// Layout: ground in 10 bits, an any-objects flag, then a more-than-one flag and count - 2 in 4
// bits (5 objects: 1, 1, 3), each code in 11 bits, the three flags, a sign flag and text, then
// padding so the next record starts on a byte.
void WriteRecord(TBitStream& out, const MapPayload& map, uint32_t index) {
  const MapTileRecord& tile = map.Tiles[index];
  out.WriteBits(tile.Ground, kGroundBits);
  out.WriteBool(tile.ObjectCount > 0);
  if (tile.ObjectCount > 0) {
    out.WriteBool(tile.ObjectCount > 1);
    if (tile.ObjectCount > 1) out.WriteBits(tile.ObjectCount - 2u, kExtraCountBits);
    for (uint16_t code : map.ObjectsOf(tile)) out.WriteBits(code, kObjectCodeBits);
  }
  out.WriteBool(tile.Walkable);
  out.WriteBool(tile.Overlay);
  out.WriteBool(tile.Interactive);
  auto sign = map.Signs.find(index);
  out.WriteBool(sign != map.Signs.end());
  if (sign != map.Signs.end()) out.WriteString(sign->second, kSignLengthBits);
  out.PadToByte();
}

// Reads one record into `map`; false once the data has run out.
bool ReadRecord(TBitStream& in, MapPayload& map, uint32_t index) {
  MapTileRecord tile;
  // Set before this tile's codes are appended, so its slice starts where the previous tile's
  // ended.
  tile.FirstObject = static_cast<uint32_t>(map.ObjectCodes.size());
  tile.Ground = static_cast<uint16_t>(in.ReadBits(kGroundBits));
  if (in.ReadBool()) {
    // 4 bits plus 2 give 2..17, which matches kMaxObjectsPerTile.
    tile.ObjectCount = in.ReadBool() ? static_cast<uint8_t>(in.ReadBits(kExtraCountBits) + 2) : 1;
  }
  for (uint8_t i = 0; i < tile.ObjectCount; ++i) {
    map.ObjectCodes.push_back(static_cast<uint16_t>(in.ReadBits(kObjectCodeBits)));
  }
  tile.Walkable = in.ReadBool();
  tile.Overlay = in.ReadBool();
  tile.Interactive = in.ReadBool();
  if (in.ReadBool()) {
    std::string text = in.ReadString(kSignLengthBits);
    // A sign cut off by the end of data is not stored; the exhaustion check after the skip then
    // fails the record anyway.
    if (!in.Exhausted()) map.Signs.emplace(index, std::move(text));
  }
  in.SkipToByte();
  // Only a complete record is appended, so Tiles.size() stays the index of the next record; codes
  // pushed for a failed record remain, but UnpackMapPayload then drops the whole map.
  if (in.Exhausted()) return false;
  map.Tiles.push_back(tile);
  return true;
}

}  // namespace

void MapPayload::AddTile(uint16_t ground, std::span<const uint16_t> objects, bool walkable,
                         bool overlay, bool interactive, std::optional<std::string> sign) {
  MapTileRecord tile;
  tile.FirstObject = static_cast<uint32_t>(ObjectCodes.size());
  tile.Ground = ground;
  // A count past the limit saturates instead of wrapping, so the packer refuses it.
  tile.ObjectCount =
      static_cast<uint8_t>(std::min<size_t>(objects.size(), std::numeric_limits<uint8_t>::max()));
  tile.Walkable = walkable;
  tile.Overlay = overlay;
  tile.Interactive = interactive;
  ObjectCodes.insert(ObjectCodes.end(), objects.begin(), objects.end());
  // Keyed by Tiles.size() before the push below, which is the index this tile is about to receive.
  if (sign) Signs.emplace(static_cast<uint32_t>(Tiles.size()), std::move(*sign));
  Tiles.push_back(tile);
}

std::vector<uint8_t> PackMapPayload(const MapPayload& map) {
  // An empty vector is the one failure value: for a refused map, for unpacked data over the cap,
  // or for a packer error.
  if (!Packable(map)) return {};
  TBitStream plain;
  plain.WriteBits(map.Width, kSideBits);
  plain.WriteBits(map.Height, kSideBits);
  for (uint32_t i = 0; i < map.Tiles.size(); ++i) WriteRecord(plain, map, i);
  // The client refuses anything larger, so the server must never send it.
  if (plain.Length() > kMaxUnpackedMapSize) return {};
  TBitStream packed;
  if (LZSSK_Pack(kPackBlockSize, kPackWindowBits, kPackLookahead, kPackLazyFactor, true, plain,
                 packed) != kLZSSKOk) {
    return {};
  }
  return packed.ReadAll();
}

std::optional<MapPayload> UnpackMapPayload(std::span<const uint8_t> payload) {
  TBitStream packed;
  // Copies the outside bytes into a stream and rewinds it so the unpacker starts at the first
  // byte.
  packed.WriteBlock(payload.data(), payload.size());
  packed.Seek(0);
  TBitStream plain;
  // Passing kMaxUnpackedMapSize bounds the output; unpacking past it counts as failure.
  if (LZSSK_Unpack(packed, plain, kMaxUnpackedMapSize) != kLZSSKOk) return std::nullopt;
  const uint64_t unpacked = static_cast<uint64_t>(plain.Length());
  plain.Seek(0);

  MapPayload map;
  map.Width = static_cast<uint16_t>(plain.ReadBits(kSideBits));
  map.Height = static_cast<uint16_t>(plain.ReadBits(kSideBits));
  if (plain.Exhausted() || !SideInRange(map.Width) || !SideInRange(map.Height)) {
    return std::nullopt;
  }
  // Checked before anything is reserved: the sides alone would ask for 16 million tiles.
  const uint64_t tiles = uint64_t{map.Width} * map.Height;
  // Each record takes at least 2 bytes, so 4095 x 4095 sides need 4 + 33,538,050 bytes, past the
  // 16 MB cap, and are refused before reserve; a 10 x 10 map needs 204.
  if (kHeaderBytes + tiles * kMinRecordBytes > unpacked) return std::nullopt;
  map.Tiles.reserve(static_cast<size_t>(tiles));
  // uint32_t is wide enough: the count is at most 4095 x 4095.
  for (uint32_t i = 0; i < tiles; ++i) {
    if (!ReadRecord(plain, map, i)) return std::nullopt;
  }
  return map;
}
