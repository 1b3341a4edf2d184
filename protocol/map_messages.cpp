/*
 * Encodes and decodes the map messages: a map's check values, its raw data, a placement, a door
 * opening, a level gate, a map-check answer and a door knock. Readers read every field in wire
 * order and return none once the stream is exhausted. Writers refuse values wider than their
 * fields before building the payload.
 */
#include "protocol/map_messages.h"

#include "protocol/messages.h"

namespace {

// Ten bits allow map numbers and coordinates from 0 to 1023.
constexpr int32_t kMapBits = 10;
constexpr int32_t kCoordinateBits = 10;

}  // namespace

std::optional<MapCheck> ReadMapCheck(TBitStream& p) {
  MapCheck check;
  check.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  // The CRC fills 32 bits and the length 24, so lengths run up to 16777215.
  check.Crc = p.ReadBits(32);
  check.Length = p.ReadBits(24);
  if (p.Exhausted()) return std::nullopt;
  return check;
}

std::optional<MapData> ReadMapData(TBitStream& p) {
  MapData data;
  data.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  const uint32_t length = p.ReadBits(24);
  // The bytes start on a byte boundary, matching PadToByte in MapDataPayload.
  p.SkipToByte();
  // The length is the server's word: nothing is reserved for bytes that are not there.
  if (p.Exhausted() || length > static_cast<uint64_t>(p.Length() - p.Position()) + 8) {
    return std::nullopt;
  }
  data.Bytes.reserve(length);
  // Each byte takes 8 bits; the loop also stops at exhaustion, and the check after it turns a
  // short block into none.
  for (uint32_t i = 0; i < length && !p.Exhausted(); ++i) {
    data.Bytes.push_back(static_cast<uint8_t>(p.ReadBits(8)));
  }
  if (p.Exhausted()) return std::nullopt;
  return data;
}

std::optional<Placement> ReadPlacement(TBitStream& p) {
  Placement placement;
  placement.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  placement.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  placement.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  // Direction is two bits, 0 to 3, and PlacementPayload refuses anything above 3.
  placement.Direction = static_cast<uint8_t>(p.ReadBits(2));
  if (p.Exhausted()) return std::nullopt;
  return placement;
}

std::optional<TilePosition> ReadDoorOpens(TBitStream& p) {
  TilePosition door;
  door.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  door.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  if (p.Exhausted()) return std::nullopt;
  return door;
}

std::optional<LevelGate> ReadLevelGate(TBitStream& p) {
  LevelGate gate;
  // Level is a full byte, so LevelGatePayload checks only the coordinates.
  gate.Level = static_cast<uint8_t>(p.ReadBits(8));
  gate.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  gate.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  if (p.Exhausted()) return std::nullopt;
  return gate;
}

std::optional<MapCheckAnswer> ReadMapCheckAnswer(TBitStream& p) {
  MapCheckAnswer answer;
  answer.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  // Only a four-bit 1 counts as having the map; 0 and 2 to 15 mean not.
  answer.Have = p.ReadBits(4) == 1;
  if (p.Exhausted()) return std::nullopt;
  return answer;
}

std::optional<DoorKnock> ReadDoorKnock(TBitStream& p) {
  DoorKnock knock;
  knock.Map = static_cast<uint16_t>(p.ReadBits(kMapBits));
  knock.X = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  knock.Y = static_cast<uint16_t>(p.ReadBits(kCoordinateBits));
  if (p.Exhausted()) return std::nullopt;
  return knock;
}

std::unique_ptr<TBitStream> MapCheckPayload(const MapCheck& check) {
  // Crc needs no check because it is a full 32-bit value.
  if (!FitsBits(check.Map, kMapBits) || !FitsBits(check.Length, 24)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(check.Map, kMapBits);
  p->WriteBits(check.Crc, 32);
  p->WriteBits(check.Length, 24);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MapDataPayload(const MapData& data) {
  // A block longer than kMaxMapDataLength or a map number wider than 10 bits gives null.
  if (!FitsBits(data.Map, kMapBits) || data.Bytes.size() > kMaxMapDataLength) return nullptr;
  auto p = NewPayload();
  p->WriteBits(data.Map, kMapBits);
  p->WriteBits(static_cast<uint32_t>(data.Bytes.size()), 24);
  // Padding before the block keeps its bytes aligned for ReadMapData's SkipToByte.
  p->PadToByte();
  p->WriteBlock(data.Bytes.data(), data.Bytes.size());
  // After PadToByte and a run of whole bytes the stream ends on a byte boundary, and it is
  // returned as it stands, without Padded.
  return p;
}

std::unique_ptr<TBitStream> PlacementPayload(const Placement& placement) {
  if (!FitsBits(placement.Map, kMapBits) || !FitsBits(placement.X, kCoordinateBits) ||
      !FitsBits(placement.Y, kCoordinateBits) || placement.Direction > 3) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(placement.Map, kMapBits);
  p->WriteBits(placement.X, kCoordinateBits);
  p->WriteBits(placement.Y, kCoordinateBits);
  p->WriteBits(placement.Direction, 2);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> DoorOpensPayload(const TilePosition& door) {
  // Only X and Y need checks, since there is no map field.
  if (!FitsBits(door.X, kCoordinateBits) || !FitsBits(door.Y, kCoordinateBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(door.X, kCoordinateBits);
  p->WriteBits(door.Y, kCoordinateBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> LevelGatePayload(const LevelGate& gate) {
  if (!FitsBits(gate.X, kCoordinateBits) || !FitsBits(gate.Y, kCoordinateBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(gate.Level, 8);
  p->WriteBits(gate.X, kCoordinateBits);
  p->WriteBits(gate.Y, kCoordinateBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MapCheckAnswerPayload(const MapCheckAnswer& answer) {
  if (!FitsBits(answer.Map, kMapBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(answer.Map, kMapBits);
  // Have travels as 1 or 0 in four bits, the width ReadMapCheckAnswer expects.
  p->WriteBits(answer.Have ? 1 : 0, 4);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> DoorKnockPayload(const DoorKnock& knock) {
  if (!FitsBits(knock.Map, kMapBits) || !FitsBits(knock.X, kCoordinateBits) ||
      !FitsBits(knock.Y, kCoordinateBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  // The wire order is map, X, Y, as ReadDoorKnock reads it.
  p->WriteBits(knock.Map, kMapBits);
  p->WriteBits(knock.X, kCoordinateBits);
  p->WriteBits(knock.Y, kCoordinateBits);
  return Padded(std::move(p));
}
