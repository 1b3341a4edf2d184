#pragma once

// Every map the client ever received, kept as the compressed payload the server sent, so a
// map is asked for only when the cached copy is missing or differs. The cache file
// "mapcache.dat" holds a 16-bit entry count, then per entry the map number (16 bits), the
// payload length (24 bits) and the payload, all scrambled with a keystream that depends on
// the file's length. The file is outside data: one that does not load counts as an empty
// cache and is replaced at the next save.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/map_payload.h"

inline constexpr char kMapCacheFileName[] = "mapcache.dat";
// The file's length fields bound what it can hold.
inline constexpr uint32_t kMaxCachedPayload = (1u << 24) - 1;
inline constexpr size_t kMaxCachedMaps = 65535;
// A larger file is not read (and counts as damaged).
inline constexpr size_t kMaxMapCacheFileSize = 256u << 20;

struct ZO_CacheMap {
  uint16_t MapID = 0;
  std::vector<uint8_t> Data;  // the compressed payload exactly as received
  uint32_t CRC = 0;           // CRC-32 of Data from 0; computed, never stored in the file

  uint32_t Length() const { return static_cast<uint32_t>(Data.size()); }
};

class ZO_MapCache {
 public:
  // The entry of that map, or none.
  const ZO_CacheMap* Find(uint16_t map_id) const;
  // Whether the cached copy is the one the server announces: both checksum and length equal.
  bool Matches(uint16_t map_id, uint32_t crc, uint32_t length) const;
  // Replaces the bytes of the map's entry (keeping its place) or appends one; gives the CRC.
  // Payloads longer than the file can hold, and new maps past kMaxCachedMaps, are not kept
  // (the map is then asked for again next time).
  uint32_t StorePayload(uint16_t map_id, std::vector<uint8_t> bytes);
  // Drops the map's entry; false when there was none.
  bool Remove(uint16_t map_id);
  void Clear() { Maps.clear(); }

  // Replaces the content with the file's; a missing, damaged or foreign file leaves the cache
  // empty and gives false (one log line).
  bool LoadFile(const std::string& path);
  // The same for the file's bytes.
  bool LoadBytes(std::span<const uint8_t> file);
  // Writes the whole cache, replacing the file atomically; false (logged) when it cannot.
  bool SaveFile(const std::string& path) const;
  // The scrambled file content.
  std::vector<uint8_t> SaveBytes() const;

  // In insertion order.
  std::vector<ZO_CacheMap> Maps;
};

// The file's keystream, keyed on the content's length: added when saving, taken off when
// loading.
void ScrambleMapCache(std::span<uint8_t> bytes);
void UnscrambleMapCache(std::span<uint8_t> bytes);

// The map held in the cache under that number. A cached map that does not unpack is dropped
// from the cache, so the next map check asks the server for it again; none then, and none
// for a map the cache lacks.
std::optional<MapPayload> DecodeMap(ZO_MapCache& cache, uint16_t map_id);
