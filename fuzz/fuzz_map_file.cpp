// Reads arbitrary bytes as a map file of the editor: a broken map must stop the server with
// an error, never crash it. A map that reads must pack within the payload's limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/content/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    MapFile file =
        ReadMapFile("fuzz.tmj", std::string_view(reinterpret_cast<const char*>(data), size));
    const MapPayload& tiles = file.Map.Tiles;
    if (tiles.Tiles.size() != size_t{tiles.Width} * tiles.Height) __builtin_trap();
    if (UnpackedMapSize(tiles) <= kMaxUnpackedMapSize && PackMapPayload(tiles).empty())
      __builtin_trap();
  } catch (const ContentFailure&) {
  }
  return 0;
}
