/*
 * Computes the reflected CRC-32 with a 256-entry table built at compile time, one lookup per byte;
 * StreamCRC32 passes a whole stream through it as one block.
 */
#include "library/crc32.h"

#include <array>
#include <vector>

#include "library/bit_stream.h"

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t CRC32(uint32_t previous, const void* data, size_t length) {
  if (data == nullptr) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Inverting on entry and exit lets a result be passed back as previous to continue over the next
  // block.
  uint32_t crc = ~previous;
  for (size_t i = 0; i < length; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t StreamCRC32(TBitStream& stream) {
  std::vector<uint8_t> bytes = stream.ReadAll();
  return CRC32(0, bytes.data(), bytes.size());
}
