#pragma once

// Client kind 8: the player turns or steps. The client sends where its character stands after
// the move; the server checks that against where it stands on the server.

#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"

// The largest pass counter the two escaped widths (24, then 30) of a request carry.
inline constexpr uint64_t kMaxFrameCounter = (uint64_t{1} << 24) - 1 + (uint64_t{1} << 30) - 2;

// One tile in a direction: 1 +X, 2 -Y, 3 +Y, 4 -X; no step for any other number.
struct TileStep {
  int32_t X = 0, Y = 0;
};
TileStep DirectionStep(int32_t direction);

struct WalkRequest {
  uint8_t Direction = 1;      // 1 +X, 2 -Y, 3 +Y, 4 -X; 2 bits on the wire holding Direction - 1
  bool Moving = false;        // false: a turn on the spot
  uint16_t X = 0, Y = 0;      // 10 bits each
  uint32_t FrameCounter = 0;  // escaped width 24, then 30
};

// None when the payload ends early.
std::optional<WalkRequest> ReadWalkRequest(TBitStream& payload);
// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> WalkRequestPayload(const WalkRequest& request);
