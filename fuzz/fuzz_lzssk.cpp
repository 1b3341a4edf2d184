// Unpacks arbitrary bytes as an LZSSK container: maps arrive in it from the server and the
// map cache.
#include <cstddef>
#include <cstdint>

#include "library/bit_stream.h"
#include "library/lzssk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBitStream source;
  source.WriteBlock(data, size);
  TBitStream destination;
  std::vector<uint8_t> modes;
  int32_t result = LZSSK_Unpack(source, destination, 1u << 22, &modes);
  if (result == kLZSSKOk) {
    // A container that unpacks gives exactly its declared total.
    source.Seek(2);
    if (destination.Length() != source.ReadBits(32)) __builtin_trap();
  } else if (destination.Length() != 0) {
    __builtin_trap();
  }
  return 0;
}
