/*
 * Turns the server-given identity into an 8-byte record and back: bytes 0 to 3 hold the identity
 * XORed with kMask, and bytes 4 to 7 hold CheckOf of that masked word, both little-endian.
 * UnmaskIdentity recomputes the check and gives 0 on any mismatch, and GetZOID also gives 0 for a
 * missing record or one whose size is not 8, so 0 always means no usable identity.
 */
#include "app/machine_identity.h"

#include <vector>

namespace {

// Not secret: the mask only keeps the record from being edited by hand without notice.
constexpr uint32_t kMask = 0x6D6F7276;  // "morv"
constexpr uint32_t kCheckSalt = 0x9E3779B9;

// Salts the masked word, then alternates shift-XOR and multiply steps; all arithmetic wraps modulo
// 2^32, so every input gives a defined check.
uint32_t CheckOf(uint32_t masked) {
  uint32_t h = masked ^ kCheckSalt;
  h ^= h >> 16;
  h *= 0x7FEB352D;
  h ^= h >> 15;
  h *= 0x846CA68B;
  h ^= h >> 16;
  return h;
}

void Put32(uint8_t* p, uint32_t v) {
  // Little-endian: p[0] gets the low 8 bits, p[3] the high 8.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

std::array<uint8_t, 8> MaskIdentity(uint32_t id) {
  std::array<uint8_t, 8> record;
  uint32_t masked = id ^ kMask;
  Put32(record.data(), masked);
  Put32(record.data() + 4, CheckOf(masked));
  return record;
}

uint32_t UnmaskIdentity(const std::array<uint8_t, 8>& record) {
  uint32_t masked = Get32(record.data());
  // A record edited in either half no longer matches its check and reads as 0, the same as no
  // identity.
  if (Get32(record.data() + 4) != CheckOf(masked)) return 0;
  return masked ^ kMask;
}

uint32_t GetZOID(platform::IdentityStore& store) {
  std::optional<std::vector<uint8_t>> bytes = store.Read();
  // The size is checked before copying, so the copy into the 8-byte array never writes past its
  // end.
  if (!bytes || bytes->size() != 8) return 0;
  std::array<uint8_t, 8> record;
  std::copy(bytes->begin(), bytes->end(), record.begin());
  return UnmaskIdentity(record);
}

int SetZOID(platform::IdentityStore& store, uint32_t id) {
  std::array<uint8_t, 8> record = MaskIdentity(id);
  return store.Write(std::vector<uint8_t>(record.begin(), record.end())) ? 0 : 1;
}
