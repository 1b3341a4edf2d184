#pragma once

// The messages of moving between maps and of doors: the map check and its answer, the map
// data, the placement, the go-ahead and its acknowledgement, the door knock and opening, and
// the level gate. Readers are pure functions over a payload: none when it ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "library/bit_stream.h"

inline constexpr uint32_t kMaxMapDataLength = (1u << 24) - 1;

// Server kind 44: does the client hold this map?
struct MapCheck {
  uint16_t Map = 0;  // 10 bits
  uint32_t Crc = 0;
  uint32_t Length = 0;  // 24 bits
};
// Server kind 45: the packed map.
struct MapData {
  uint16_t Map = 0;
  std::vector<uint8_t> Bytes;  // at most kMaxMapDataLength
};
// Server kind 30: the player is placed on a map.
struct Placement {
  uint16_t Map = 0, X = 0, Y = 0;  // 10 bits each
  uint8_t Direction = 0;           // 0..3
};
// Server kind 88 (a door opens) and the position of client kind 45 (a knock).
struct TilePosition {
  uint16_t X = 0, Y = 0;  // 10 bits each
};
// Server kind 96: the entrance at X, Y needs a level.
struct LevelGate {
  uint8_t Level = 0;
  uint16_t X = 0, Y = 0;
};
// Client kind 26: the answer to the map check.
struct MapCheckAnswer {
  uint16_t Map = 0;
  bool Have = false;  // 4 bits on the wire: 1 the cached copy matches, 0 send it
};
// Client kind 45: open the door at X, Y of the map.
struct DoorKnock {
  uint16_t Map = 0, X = 0, Y = 0;
};

std::optional<MapCheck> ReadMapCheck(TBitStream& payload);
std::optional<MapData> ReadMapData(TBitStream& payload);
std::optional<Placement> ReadPlacement(TBitStream& payload);
std::optional<TilePosition> ReadDoorOpens(TBitStream& payload);
std::optional<LevelGate> ReadLevelGate(TBitStream& payload);
std::optional<MapCheckAnswer> ReadMapCheckAnswer(TBitStream& payload);
std::optional<DoorKnock> ReadDoorKnock(TBitStream& payload);

// Payloads ready to queue, padded; none when a value does not fit its field.
std::unique_ptr<TBitStream> MapCheckPayload(const MapCheck& check);
std::unique_ptr<TBitStream> MapDataPayload(const MapData& data);
std::unique_ptr<TBitStream> PlacementPayload(const Placement& placement);
std::unique_ptr<TBitStream> DoorOpensPayload(const TilePosition& door);
std::unique_ptr<TBitStream> LevelGatePayload(const LevelGate& gate);
std::unique_ptr<TBitStream> MapCheckAnswerPayload(const MapCheckAnswer& answer);
std::unique_ptr<TBitStream> DoorKnockPayload(const DoorKnock& knock);
