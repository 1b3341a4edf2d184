/*
 * Maps walk directions to tile steps, and reads and builds the walk request in a fixed order:
 * direction, moving flag, both coordinates, then the escaped frame counter.
 */
#include "protocol/walk_request.h"

#include "protocol/messages.h"

namespace {

constexpr int32_t kCoordinateBits = 10;

}  // namespace

TileStep DirectionStep(int32_t direction) {
  switch (direction) {
    case 1:
      return {1, 0};
    case 2:
      return {0, -1};
    case 3:
      return {0, 1};
    case 4:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

std::optional<WalkRequest> ReadWalkRequest(TBitStream& p) {
  WalkRequest request;
  // Adding 1 maps every 2-bit value 0..3 onto directions 1..4, so no direction read here is out of
  // range; 2 on the wire becomes 3, a +Y step.
  request.Direction = static_cast<uint8_t>(p.ReadBits(2) + 1);
  request.Moving = p.ReadBool();
  request.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  request.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  request.FrameCounter = p.ReadEscaped(24, 30);
  if (p.Exhausted()) return std::nullopt;
  return request;
}

std::unique_ptr<TBitStream> WalkRequestPayload(const WalkRequest& request) {
  // X and Y must be below 1024; Direction 0 or 5 is refused, since Direction - 1 must fit 2 bits.
  if (request.Direction < 1 || request.Direction > 4 || request.X >= (1u << kCoordinateBits) ||
      request.Y >= (1u << kCoordinateBits) || request.FrameCounter > kMaxFrameCounter) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(request.Direction - 1u, 2);
  p->WriteBool(request.Moving);
  p->WriteBits(request.X, kCoordinateBits);
  p->WriteBits(request.Y, kCoordinateBits);
  p->WriteEscaped(request.FrameCounter, 24, 30);
  p->PadToByte();
  return p;
}
