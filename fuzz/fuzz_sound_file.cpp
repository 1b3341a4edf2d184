// The first look at sound files from the program folder, before the mixer's decoders see them.
#include <cstddef>
#include <cstdint>

#include "platform/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::IsWellFormedWave(data, size);
  platform::LooksLikeMidi(data, size);
  return 0;
}
