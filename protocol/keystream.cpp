/*
 * Adds or subtracts, in place and modulo 256, one summed keystream draw for each byte.
 */
#include "protocol/keystream.h"

namespace {

// Each generator that is present is drawn once per byte, so both sides must pass the same
// generators in the same order to stay in step.
inline uint8_t Draw(RN_Gen* first, RN_Gen* second, RN_Gen* third) {
  uint8_t sum = first ? first->NextByte() : 0;
  if (second) sum = static_cast<uint8_t>(sum + second->NextByte());
  if (third) sum = static_cast<uint8_t>(sum + third->NextByte());
  return sum;
}

}  // namespace

void AddKeystream(uint8_t* bytes, size_t count, RN_Gen* first, RN_Gen* second, RN_Gen* third) {
  for (size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(bytes[i] + Draw(first, second, third));
  }
}

void RemoveKeystream(uint8_t* bytes, size_t count, RN_Gen* first, RN_Gen* second, RN_Gen* third) {
  for (size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(bytes[i] - Draw(first, second, third));
  }
}
