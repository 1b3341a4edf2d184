// Loads arbitrary bytes as the friend and ignore list cache. The first byte chooses whether
// the rest is the file itself or its plain content, scrambled here: the scrambling is keyed
// on the length, so without it few inputs would reach the lists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/log.h"
#include "world/name_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetLogSink([](LogLevel, std::string_view, std::string_view) {}), true);
  (void)quiet;
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) ScrambleNameCache(file);
  ZO_FIL_Cache cache;
  if (!cache.LoadBytes(file)) {
    if (!cache.Lists.empty()) __builtin_trap();
    return 0;
  }
  // What loaded saves and loads back to the same lists.
  ZO_FIL_Cache again;
  if (!again.LoadBytes(cache.SaveBytes()) || again.Lists.size() != cache.Lists.size()) {
    __builtin_trap();
  }
  for (size_t i = 0; i < cache.Lists.size(); ++i) {
    if (again.Lists[i].CharNameList != cache.Lists[i].CharNameList ||
        again.Lists[i].Checksum != cache.Lists[i].Checksum) {
      __builtin_trap();
    }
  }
  return 0;
}
