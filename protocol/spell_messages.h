#pragma once

// Spells and stats: the player's TP change (server kind 92), the stat raise request (client kind
// 34) and its reply (server kind 56), and the spell bar move (client kind 35); the base stats
// (server kind 97). Readers are pure: none when the payload ends early.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"

inline constexpr int32_t kSpellBarSlotBits = 4;
inline constexpr int32_t kStatIndexBits = 3;

struct TpChange {
  uint32_t Oid1 = 0;
  int32_t Value = 0;  // how much the TP fall; negative raises them
};
struct StatRaiseResult {
  uint8_t Code = 0;  // 0 raised
  uint8_t Stat = 0;  // only with code 0
};
struct SpellBarMove {
  uint8_t From = 0, To = 0;
};

std::optional<TpChange> ReadTpChange(TBitStream& payload, const ProtocolWidths& widths);
std::optional<uint8_t> ReadRaiseStatRequest(TBitStream& payload);
std::optional<StatRaiseResult> ReadStatRaiseResult(TBitStream& payload);
std::optional<SpellBarMove> ReadSpellBarMove(TBitStream& payload);
std::optional<std::array<uint8_t, 6>> ReadBaseStats(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> TpChangePayload(const TpChange& change, const ProtocolWidths& widths);
std::unique_ptr<TBitStream> RaiseStatRequestPayload(uint8_t stat);
std::unique_ptr<TBitStream> StatRaiseResultPayload(const StatRaiseResult& result);
std::unique_ptr<TBitStream> SpellBarMovePayload(const SpellBarMove& move);
std::unique_ptr<TBitStream> BaseStatsPayload(const std::array<uint8_t, 6>& stats);
