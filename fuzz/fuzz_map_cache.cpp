// Loads arbitrary bytes as the map cache file and decodes every map it holds. The first byte
// chooses whether the rest is the file itself or its plain content, scrambled here: the
// scrambling is keyed on the length, so without it few inputs would reach the entries.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "library/log.h"
#include "world/map_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetLogSink([](LogLevel, std::string_view, std::string_view) {}), true);
  (void)quiet;
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) ScrambleMapCache(file);
  ZO_MapCache cache;
  if (!cache.LoadBytes(file)) {
    if (!cache.Maps.empty()) __builtin_trap();
    return 0;
  }
  // Only files we could have written load, so saving gives the same bytes.
  if (cache.SaveBytes() != file) __builtin_trap();
  std::vector<uint16_t> ids;
  for (const ZO_CacheMap& map : cache.Maps) ids.push_back(map.MapID);
  for (uint16_t id : ids) DecodeMap(cache, id);
  return 0;
}
