#pragma once

#include <cstdint>

// Pieces of the LZSSK format shared by the packer and the unpacker.
namespace lzssk {

inline constexpr int32_t kLengthSymbols = 259;
inline constexpr int32_t kByteSymbols = 256;
inline constexpr int32_t kUnusedSymbol = 255;
inline constexpr int32_t kLength16Symbol = 256;  // length 256 + 16 extra bits
inline constexpr int32_t kLength24Symbol = 257;  // length 65792 + 24 extra bits
inline constexpr int32_t kLiteralSymbol = 258;   // mode 3: a literal byte follows
inline constexpr uint32_t kLength16Base = 256;
inline constexpr uint32_t kLength24Base = 65792;
inline constexpr uint32_t kMaxBlockSize = 1u << 24;
inline constexpr int32_t kHeaderBytes = 10;
inline constexpr uint32_t kMagic1 = 75;
inline constexpr uint32_t kMagic2 = 67;

enum Mode : uint32_t { kStored = 0, kFlagged = 1, kUnusedMode = 2, kSymbolled = 3 };

inline int32_t LengthSymbol(uint32_t length) {
  if (length <= 255) return static_cast<int32_t>(length) - 1;
  return length < kLength24Base ? kLength16Symbol : kLength24Symbol;
}

// Offset width: a match offset takes Bits bits. After each token the limit doubles once when
// the output has outgrown it; since a match is never longer than its distance this keeps
// Produced <= Limit, so every offset fits. A stored block may grow the output by more than
// double, so the width catches up at once after one.
struct OffsetWidth {
  explicit OffsetWidth(uint32_t window_bits) : WindowBits(window_bits) {}

  void Token(uint64_t length) {
    Produced += length;
    if (Limit < Produced && Bits < WindowBits) {
      Limit *= 2;
      ++Bits;
    }
  }
  void Stored(uint64_t length) {
    Produced += length;
    while (Limit < Produced && Bits < WindowBits) {
      Limit *= 2;
      ++Bits;
    }
  }

  uint32_t WindowBits;
  uint64_t Produced = 0;
  uint64_t Limit = 2;
  uint32_t Bits = 1;
};

}  // namespace lzssk
