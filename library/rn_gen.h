#pragma once

#include <cstdint>

// Seedable lagged-XOR generator with a fixed, portable algorithm: two generators seeded alike
// give the same numbers on any machine. It produces the keystreams that scramble the wire and
// the cache files; it is not meant for game randomness. One user (thread) per generator.
class RN_Gen {
 public:
  static constexpr int32_t kWords = 55;

  RN_Gen() { Seed(0); }

  void Seed(uint32_t seed);
  // The next value in 0..n-1. Modulus 0 has no range: it yields 0 (the state still advances).
  uint32_t Next(uint32_t n);
  // One keystream byte: two or three draws, so both ends must call exactly alike.
  uint8_t NextByte();

  uint32_t State[kWords] = {};
  int32_t Index = 0;  // the word last updated
};
