/*
 * Reads and writes the map cache file and keeps its entries in memory. Loading copies and
 * unscrambles the whole file, then ParseEntries walks the count, each entry's header and its
 * payload, and accepts the result only when every length fits, no map number repeats and no byte
 * is left over; each payload's CRC is computed again at that point. Saving writes the same layout
 * and then scrambles it. StorePayload, Remove and DecodeMap change entries by map number, and Find
 * and Matches look them up.
 */
#include "world/map_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "library/atomic_file.h"
#include "library/crc32.h"
#include "library/log.h"
#include "library/rn_gen.h"
#include "library/wire_constants.h"

namespace {

constexpr size_t kCountBytes = 2;
constexpr size_t kEntryHeaderBytes = 5;  // map number 16, length 24

// The keys restart from a seed made of the span's length, and both directions run over spans of
// the same length, so they get the same keys. Each byte has its key added or subtracted modulo
// 256, so the undo pass exactly reverses the forward pass.
void Scramble(std::span<uint8_t> bytes, bool undo) {
  RN_Gen keys;
  keys.Seed(static_cast<uint32_t>(bytes.size()) * kMapCacheSeedMultiplier);
  for (uint8_t& b : bytes) {
    const uint8_t key = static_cast<uint8_t>(keys.Next(256));
    b = static_cast<uint8_t>(undo ? b - key : b + key);
  }
}

// Joins width bytes starting at `at`, least significant first: bytes 0x34 0x12 with width 2 give
// 0x1234. The caller must make sure that at + width lies within bytes.
uint32_t ReadLittle(std::span<const uint8_t> bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

// Appends the low width bytes of value, least significant first, and drops the higher bits:
// 0x1234567 with width 3 writes 0x67 0x45 0x23.
void WriteLittle(std::vector<uint8_t>& out, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The entries of an unscrambled file; none unless it holds exactly what its count says.
std::optional<std::vector<ZO_CacheMap>> ParseEntries(std::span<const uint8_t> plain) {
  // SaveBytes always writes the two count bytes, even for an empty cache, so anything shorter was
  // not written by it.
  if (plain.size() < kCountBytes) return std::nullopt;
  const uint32_t count = ReadLittle(plain, 0, kCountBytes);
  std::vector<ZO_CacheMap> maps;
  std::unordered_set<uint16_t> seen;
  size_t at = kCountBytes;
  for (uint32_t i = 0; i < count; ++i) {
    // The subtraction cannot wrap: at starts at 2 after the check above, and every later advance
    // comes after a check that the bytes are there.
    if (plain.size() - at < kEntryHeaderBytes) return std::nullopt;
    ZO_CacheMap map;
    map.MapID = static_cast<uint16_t>(ReadLittle(plain, at, 2));
    const uint32_t length = ReadLittle(plain, at + 2, 3);
    at += kEntryHeaderBytes;
    // Checked before the bytes are copied: a forged length must not size an allocation.
    if (plain.size() - at < length || !seen.insert(map.MapID).second) return std::nullopt;
    map.Data.assign(plain.begin() + static_cast<ptrdiff_t>(at),
                    plain.begin() + static_cast<ptrdiff_t>(at + length));
    map.CRC = CRC32(0, map.Data.data(), map.Data.size());
    at += length;
    maps.push_back(std::move(map));
  }
  // Bytes past the last entry: not a file we wrote.
  if (at != plain.size()) return std::nullopt;
  return maps;
}

}  // namespace

void ScrambleMapCache(std::span<uint8_t> bytes) {
  Scramble(bytes, false);
}

void UnscrambleMapCache(std::span<uint8_t> bytes) {
  Scramble(bytes, true);
}

const ZO_CacheMap* ZO_MapCache::Find(uint16_t map_id) const {
  auto it = std::find_if(Maps.begin(), Maps.end(),
                         [map_id](const ZO_CacheMap& m) { return m.MapID == map_id; });
  return it != Maps.end() ? &*it : nullptr;
}

bool ZO_MapCache::Matches(uint16_t map_id, uint32_t crc, uint32_t length) const {
  const ZO_CacheMap* map = Find(map_id);
  return map != nullptr && map->CRC == crc && map->Length() == length;
}

// The CRC is computed before any check, so the caller gets it even when the payload is not kept.
uint32_t ZO_MapCache::StorePayload(uint16_t map_id, std::vector<uint8_t> bytes) {
  const uint32_t crc = CRC32(0, bytes.data(), bytes.size());
  auto it = std::find_if(Maps.begin(), Maps.end(),
                         [map_id](const ZO_CacheMap& m) { return m.MapID == map_id; });
  ZO_CacheMap* map = it != Maps.end() ? &*it : nullptr;
  // When the payload is refused, the map's old entry is dropped as well, so Matches no longer
  // finds a copy for it. A refused new map has no entry to drop.
  if (bytes.size() > kMaxCachedPayload || (map == nullptr && Maps.size() >= kMaxCachedMaps)) {
    LogWarning("map", "map " + std::to_string(map_id) + " is not cached: the cache cannot hold it");
    Remove(map_id);
    return crc;
  }
  if (map == nullptr) {
    // The CRC of 0 is only a placeholder until the lines below fill in the bytes and their real
    // CRC.
    Maps.push_back({map_id, {}, 0});
    map = &Maps.back();
  }
  map->Data = std::move(bytes);
  map->CRC = crc;
  return crc;
}

bool ZO_MapCache::Remove(uint16_t map_id) {
  return std::erase_if(Maps, [map_id](const ZO_CacheMap& m) { return m.MapID == map_id; }) > 0;
}

bool ZO_MapCache::LoadBytes(std::span<const uint8_t> file) {
  // Cleared first, so every failing path below leaves an empty cache.
  Maps.clear();
  // A copy is made because unscrambling works in place and the file's bytes are read-only.
  std::vector<uint8_t> plain(file.begin(), file.end());
  UnscrambleMapCache(plain);
  std::optional<std::vector<ZO_CacheMap>> maps = ParseEntries(plain);
  if (!maps) return false;
  Maps = std::move(*maps);
  return true;
}

bool ZO_MapCache::LoadFile(const std::string& path) {
  Maps.clear();
  std::string bytes;
  // errno is cleared so the checks below see only what the failed read left in it.
  errno = 0;
  // Allowing one byte past the maximum lets the size check below tell a file of exactly the
  // maximum size from a larger one.
  if (!ReadWholeFile(path, bytes, kMaxMapCacheFileSize + 1)) {
    if (errno == ENOENT) {
      LogInfo("map", "no map cache yet at " + path);
    } else {
      LogWarning("map", "map cache " + path + " cannot be read: " + std::strerror(errno));
    }
    return false;
  }
  if (bytes.size() > kMaxMapCacheFileSize ||
      !LoadBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) {
    LogWarning("map", "map cache " + path + " is damaged; starting with an empty cache");
    return false;
  }
  return true;
}

std::vector<uint8_t> ZO_MapCache::SaveBytes() const {
  std::vector<uint8_t> out;
  // Two bytes hold counts up to 65535, which is kMaxCachedMaps, and three bytes hold lengths up to
  // kMaxCachedPayload; StorePayload keeps entries within both limits.
  WriteLittle(out, static_cast<uint32_t>(Maps.size()), kCountBytes);
  for (const ZO_CacheMap& map : Maps) {
    WriteLittle(out, map.MapID, 2);
    WriteLittle(out, map.Length(), 3);
    out.insert(out.end(), map.Data.begin(), map.Data.end());
  }
  // Scrambling comes last because the key seed depends on the length of the whole output.
  ScrambleMapCache(out);
  return out;
}

bool ZO_MapCache::SaveFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = SaveBytes();
  if (!WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
    LogWarning("map", "map cache " + path + " cannot be written: " + std::strerror(errno));
    return false;
  }
  return true;
}

std::optional<MapPayload> DecodeMap(ZO_MapCache& cache, uint16_t map_id) {
  const ZO_CacheMap* map = cache.Find(map_id);
  if (map == nullptr) return std::nullopt;
  // map points into cache.Maps, so it is used here, before Remove can erase entries and move the
  // ones after it.
  std::optional<MapPayload> payload = UnpackMapPayload(map->Data);
  if (!payload) {
    LogWarning("map", "cached map " + std::to_string(map_id) + " does not unpack; dropped");
    cache.Remove(map_id);
  }
  return payload;
}
