/*
 * Keeps friend and ignore lists per owner and stores them as a bit-packed, scrambled file. Each
 * list is written as a 16-bit name count, the owner as a 4-bit length followed by 8-bit
 * characters, one bit for the kind, and then each name in the same form as the owner. The stream
 * is padded to a whole byte and scrambled with keys seeded on its length. Loading reverses all of
 * this and rejects any name that CacheableName refuses. Every change recomputes the list's
 * checksum, and AddName and RemoveName save the whole file at once.
 */
#include "world/name_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "library/atomic_file.h"
#include "library/bit_stream.h"
#include "library/crc32.h"
#include "library/log.h"
#include "library/rn_gen.h"
#include "library/text_utils.h"
#include "library/wire_constants.h"
#include "protocol/field_codecs.h"

namespace {

constexpr int32_t kCountBits = 16, kLengthBits = 4, kCharBits = 8;

void Scramble(std::span<uint8_t> bytes, bool undo) {
  RN_Gen keys;
  keys.Seed(static_cast<uint32_t>(bytes.size()) * kNameCacheSeedMultiplier);
  for (uint8_t& b : bytes) {
    const uint8_t key = static_cast<uint8_t>(keys.Next(256));
    b = static_cast<uint8_t>(undo ? b - key : b + key);
  }
}

// Owners match ignoring case, and only when they are the same length.
bool SameOwner(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// The 4-bit field gives 0 to 15 characters. Reading stops once the stream is exhausted, so a
// cut-off name comes back short; ParseLists then rejects the file through its Exhausted check.
std::string ReadText(TBitStream& p) {
  const uint32_t length = p.ReadBits(kLengthBits);
  std::string text;
  for (uint32_t i = 0; i < length && !p.Exhausted(); ++i) {
    text.push_back(static_cast<char>(p.ReadBits(kCharBits)));
  }
  return text;
}

// The length field has four bits, so it can state 0 to 15 characters.
void WriteText(TBitStream& p, std::string_view text) {
  p.WriteBits(static_cast<uint32_t>(text.size()), kLengthBits);
  for (char c : text) p.WriteBits(static_cast<uint8_t>(c), kCharBits);
}

// The lists of an unscrambled file; none unless it reads cleanly to its padding.
std::optional<std::vector<ZO_CacheFIL>> ParseLists(std::span<const uint8_t> plain) {
  TBitStream p(0, 8, 8);
  p.WriteBlock(plain.data(), plain.size());
  p.Seek(0);
  const uint32_t count = p.ReadBits(kCountBits);
  std::vector<ZO_CacheFIL> lists;
  // A forged list count cannot run past the data, because the loop stops once the stream is
  // exhausted.
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
    ZO_CacheFIL list;
    const uint32_t names = p.ReadBits(kCountBits);
    list.Owner = ReadText(p);
    // An empty owner is accepted here and dropped below; any other owner must be cacheable.
    if (!list.Owner.empty() && !CacheableName(list.Owner)) return std::nullopt;
    // A set bit means an ignore list and a clear bit a friend list, as SaveBytes writes them.
    list.ListKind = p.ReadBool() ? kIgnoreList : kFriendList;
    // Each name takes at least 4 bits: a forged count ends the payload, not the memory.
    for (uint32_t n = 0; n < names && !p.Exhausted(); ++n) {
      std::string name = ReadText(p);
      if (!CacheableName(name)) return std::nullopt;
      list.CharNameList.push_back(std::move(name));
    }
    // The file holds no checksum, so it is computed from the names that were read.
    list.Checksum = NameListChecksum(list.CharNameList);
    // Lists of no one are dropped, as the file may hold them.
    if (!list.Owner.empty()) lists.push_back(std::move(list));
  }
  // An exhausted stream means a list was cut short.
  if (p.Exhausted()) return std::nullopt;
  // What follows the last list is the padding of its byte, nothing more.
  uint8_t rest = 0;
  // Any whole byte left after the last list means the file holds more than its lists.
  if (p.ReadBlock(&rest, 1) != 0) return std::nullopt;
  return lists;
}

}  // namespace

void ScrambleNameCache(std::span<uint8_t> bytes) {
  Scramble(bytes, false);
}

bool CacheableName(std::string_view name) {
  return !name.empty() && IsNameEncodable(name);
}

// The CRC is chained, so the result equals the CRC of all the lowercased names joined with nothing
// between them: ["Ab", "c"] and ["a", "bc"] both feed "abc". An empty list gives 0.
uint32_t NameListChecksum(const std::vector<std::string>& names) {
  uint32_t crc = 0;
  for (const std::string& name : names) {
    std::string lower(name);
    for (char& c : lower) c = LowerChar(c);
    crc = CRC32(crc, lower.data(), lower.size());
  }
  return crc;
}

ZO_CacheFIL* ZO_FIL_Cache::Find(std::string_view owner, uint8_t kind) {
  auto it = std::find_if(Lists.begin(), Lists.end(), [&](const ZO_CacheFIL& l) {
    return l.ListKind == kind && SameOwner(l.Owner, owner);
  });
  return it != Lists.end() ? &*it : nullptr;
}

const ZO_CacheFIL* ZO_FIL_Cache::Find(std::string_view owner, uint8_t kind) const {
  return const_cast<ZO_FIL_Cache*>(this)->Find(owner, kind);
}

// Uncacheable names are dropped, and the list is cut to kMaxCachedNames. The owner is not checked
// here; SaveBytes leaves out lists whose owner is not cacheable. The returned reference points
// into Lists, so adding another list can invalidate it.
ZO_CacheFIL& ZO_FIL_Cache::SetList(std::string_view owner, uint8_t kind,
                                   std::vector<std::string> names) {
  ZO_CacheFIL* list = Find(owner, kind);
  if (list == nullptr) {
    Lists.push_back({{}, 0, std::string(owner), kind});
    list = &Lists.back();
  }
  std::erase_if(names, [](const std::string& n) { return !CacheableName(n); });
  if (names.size() > kMaxCachedNames) names.resize(kMaxCachedNames);
  list->CharNameList = std::move(names);
  list->Checksum = NameListChecksum(list->CharNameList);
  return *list;
}

bool ZO_FIL_Cache::AddName(std::string_view owner, uint8_t kind, std::string name,
                           const std::string& path) {
  // Both names are checked before anything changes, so a refused call leaves both the cache and
  // the file untouched.
  if (!CacheableName(name) || !CacheableName(owner)) return false;
  ZO_CacheFIL* list = Find(owner, kind);
  if (list == nullptr) list = &SetList(owner, kind, {});
  // A full list refuses the name without saving.
  if (list->CharNameList.size() >= kMaxCachedNames) return false;
  list->CharNameList.push_back(std::move(name));
  list->Checksum = NameListChecksum(list->CharNameList);
  // The result is whether the save succeeded; the added name stays in memory even when the save
  // fails.
  return SaveFile(path);
}

bool ZO_FIL_Cache::RemoveName(std::string_view owner, uint8_t kind, size_t index,
                              const std::string& path) {
  ZO_CacheFIL* list = Find(owner, kind);
  // With no such list or an index out of range, nothing changes and nothing is saved.
  if (list == nullptr || index >= list->CharNameList.size()) return false;
  list->CharNameList.erase(list->CharNameList.begin() + static_cast<ptrdiff_t>(index));
  list->Checksum = NameListChecksum(list->CharNameList);
  return SaveFile(path);
}

bool ZO_FIL_Cache::LoadBytes(std::span<const uint8_t> file) {
  Lists.clear();
  std::vector<uint8_t> plain(file.begin(), file.end());
  Scramble(plain, true);
  std::optional<std::vector<ZO_CacheFIL>> lists = ParseLists(plain);
  if (!lists) return false;
  Lists = std::move(*lists);
  return true;
}

bool ZO_FIL_Cache::LoadFile(const std::string& path) {
  Lists.clear();
  std::string bytes;
  errno = 0;
  // Allowing one byte past the maximum lets the size check below tell a file of exactly the
  // maximum size from a larger one.
  if (!ReadWholeFile(path, bytes, kMaxNameCacheFileSize + 1)) {
    if (errno == ENOENT) {
      LogInfo("lists", "no list cache yet at " + path);
    } else {
      LogWarning("lists", "list cache " + path + " cannot be read: " + std::strerror(errno));
    }
    return false;
  }
  if (bytes.size() > kMaxNameCacheFileSize ||
      !LoadBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) {
    LogWarning("lists", "list cache " + path + " is damaged; starting with an empty cache");
    return false;
  }
  return true;
}

std::vector<uint8_t> ZO_FIL_Cache::SaveBytes() const {
  // Only what the file's fields can hold is written.
  std::vector<const ZO_CacheFIL*> kept;
  for (const ZO_CacheFIL& list : Lists) {
    if (kept.size() < kMaxCachedLists && CacheableName(list.Owner) &&
        list.CharNameList.size() <= kMaxCachedNames) {
      kept.push_back(&list);
    }
  }
  TBitStream p(0, 0, 0);
  p.WriteBits(static_cast<uint32_t>(kept.size()), kCountBits);
  for (const ZO_CacheFIL* kept_list : kept) {
    const ZO_CacheFIL& list = *kept_list;
    p.WriteBits(static_cast<uint32_t>(list.CharNameList.size()), kCountBits);
    WriteText(p, list.Owner);
    // Any kind other than kIgnoreList is written with its bit clear and reads back as a friend
    // list.
    p.WriteBool(list.ListKind == kIgnoreList);
    for (const std::string& name : list.CharNameList) WriteText(p, name);
  }
  // Padding to a whole byte is what lets ParseLists demand that nothing follows the last list.
  p.PadToByte();
  std::vector<uint8_t> out = p.ReadAll();
  // Scrambling comes after padding because the key seed depends on the final length.
  Scramble(out, false);
  return out;
}

bool ZO_FIL_Cache::SaveFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = SaveBytes();
  if (!WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()), 0600)) {
    LogWarning("lists", "list cache " + path + " cannot be written: " + std::strerror(errno));
    return false;
  }
  return true;
}
