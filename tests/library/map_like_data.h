#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "library/bit_stream.h"

// Data shaped like an unpacked map: a 16-bit width and height, then one byte-aligned record
// per tile (ground in patches, now and then scenery or a wall, flags, rarely a sign).
inline std::vector<uint8_t> MapLikeData(uint32_t width, uint32_t height, uint32_t seed = 1) {
  std::mt19937 rng(seed);
  TBitStream s;
  s.WriteBits(width, 16);
  s.WriteBits(height, 16);
  uint32_t ground = 3;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      if (rng() % 12 == 0) ground = rng() % 40;
      s.WriteBits(ground, 10);
      uint32_t objects = rng() % 10 < 8 ? 0 : 1 + rng() % 3;
      s.WriteBool(objects > 0);
      if (objects > 0) {
        s.WriteBool(objects > 1);
        if (objects > 1) s.WriteBits(objects - 2, 4);
        for (uint32_t i = 0; i < objects; ++i)
          s.WriteBits(rng() % 2 ? 120 + rng() % 8 : 700 + rng() % 30, 11);
      }
      s.WriteBool(objects == 0);  // walkable
      s.WriteBool(false);
      s.WriteBool(rng() % 200 == 0);
      bool sign = rng() % 500 == 0;
      s.WriteBool(sign);
      if (sign) s.WriteString("Welcome to the village", 8);
      s.PadToByte();
    }
  }
  return s.ReadAll();
}
