#pragma once

// The friend and ignore lists of each character the player has used, cached in
// "filcache.dat" with a checksum of each list, so the server sends a list only when the
// client's copy differs. The file is a bit stream (16-bit list count; per list a 16-bit name
// count, the owner as a 4-bit length and its characters, one bit for the kind, then each name
// as a 4-bit length and its characters), padded with 1-bits and scrambled with a keystream
// keyed on its length. The file is outside data: one that does not read cleanly counts as an
// empty cache.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kNameCacheFileName[] = "filcache.dat";
inline constexpr uint8_t kFriendList = 1, kIgnoreList = 2;
// The file's length fields bound what it can hold.
inline constexpr size_t kMaxCachedLists = 65535;
inline constexpr size_t kMaxCachedNames = 65535;
inline constexpr size_t kMaxNameCacheFileSize = 16u << 20;

struct ZO_CacheFIL {
  std::vector<std::string> CharNameList;
  uint32_t Checksum = 0;
  std::string Owner;
  uint8_t ListKind = kFriendList;
};

// The CRC-32 of the names, lower-cased, one after the other.
uint32_t NameListChecksum(const std::vector<std::string>& names);

class ZO_FIL_Cache {
 public:
  // The list of that owner (any letter case) and kind, or none.
  ZO_CacheFIL* Find(std::string_view owner, uint8_t kind);
  const ZO_CacheFIL* Find(std::string_view owner, uint8_t kind) const;
  // Replaces the names of the owner's list (appending the list when new); does not save. A
  // name the file could not hold is dropped.
  ZO_CacheFIL& SetList(std::string_view owner, uint8_t kind, std::vector<std::string> names);
  // Appends a name and saves to `path`; false when the name cannot be kept or saving failed.
  bool AddName(std::string_view owner, uint8_t kind, std::string name, const std::string& path);
  // Removes the name at a position and saves; false when there is no such list or position.
  bool RemoveName(std::string_view owner, uint8_t kind, size_t index, const std::string& path);

  // Replaces the content with the file's; a missing or damaged file leaves the cache empty
  // and gives false (one log line).
  bool LoadFile(const std::string& path);
  bool LoadBytes(std::span<const uint8_t> file);
  // Writes every list, replacing the file atomically; false (logged) when it cannot.
  bool SaveFile(const std::string& path) const;
  std::vector<uint8_t> SaveBytes() const;

  std::vector<ZO_CacheFIL> Lists;
};

// The file's keystream, keyed on its length: added when saving, taken off when loading.
void ScrambleNameCache(std::span<uint8_t> bytes);

// Whether the file can hold the text as an owner or a name: 1 to 15 characters of a name.
bool CacheableName(std::string_view name);
