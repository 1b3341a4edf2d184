#include "platform/wave_format.h"

#include <cstring>

namespace platform {
namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool Tag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

bool IsWellFormedWave(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 12 || size > kMaxWaveFileBytes) return false;
  if (!Tag(data, "RIFF") || !Tag(data + 8, "WAVE")) return false;
  // The RIFF length counts from the "WAVE" tag; the file must hold all of it.
  const uint64_t riff_end = uint64_t{8} + Le32(data + 4);
  if (riff_end > size || riff_end < 12) return false;

  bool have_format = false;
  uint64_t pos = 12;
  while (pos + 8 <= riff_end) {
    const uint8_t* chunk = data + pos;
    const uint64_t length = Le32(chunk + 4);
    const uint64_t body = pos + 8;
    if (length > riff_end - body) return false;
    if (Tag(chunk, "fmt ")) {
      if (length < 16) return false;
      have_format = true;
    } else if (Tag(chunk, "data")) {
      return have_format;
    }
    pos = body + length + (length & 1);  // chunks are padded to even lengths
  }
  return false;
}

bool LooksLikeMidi(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 14 && size <= kMaxMidiFileBytes && Tag(data, "MThd") &&
         Le32(data + 4) == 0x06000000;  // big-endian header length 6
}

}  // namespace platform
