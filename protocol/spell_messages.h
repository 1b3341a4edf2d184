#pragma once

// Spells and stats on the wire: a change of the player's TP (server kind 92), the answer to a
// stat raise (56), the base stats (97), and the requests to raise a stat (client kind 34) and to
// move a spell on the spell bar (35). Readers are pure: none when the payload
// ends early; range checks against the character are the caller's.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"

inline constexpr int32_t kStatIndexBits = 3;
inline constexpr int32_t kSpellSlotBits = 4;
// Kind 56 codes; the client shows a warning for any code but 0.
inline constexpr uint8_t kStatRaised = 0;
inline constexpr uint8_t kStatNotRaised = 1;

// Server kind 92. Value is what the TP bar loses; negative: TP gained.
struct TpChange {
  uint32_t Oid1 = 0;
  int32_t Value = 0;
};

// Server kind 56: a code, then the raised stat when the code is kStatRaised.
struct StatRaiseResult {
  uint8_t Code = kStatRaised;  // 4 bits
  uint8_t Stat = 0;            // 3 bits
};

// Client kind 35: slots 0..15 of the spell bar.
struct SpellBarMove {
  uint8_t From = 0;
  uint8_t To = 0;
};

std::optional<TpChange> ReadTpChange(TBitStream& payload, const ProtocolWidths& widths);
std::optional<StatRaiseResult> ReadStatRaiseResult(TBitStream& payload);
// The stat index, 3 bits (the client's stats are 0..5).
std::optional<uint8_t> ReadRaiseStatRequest(TBitStream& payload);
std::optional<SpellBarMove> ReadSpellBarMove(TBitStream& payload);
std::optional<std::array<uint8_t, 6>> ReadBaseStats(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> TpChangePayload(const TpChange& change, const ProtocolWidths& widths);
std::unique_ptr<TBitStream> StatRaiseResultPayload(const StatRaiseResult& result);
std::unique_ptr<TBitStream> RaiseStatRequestPayload(uint8_t stat);
std::unique_ptr<TBitStream> SpellBarMovePayload(const SpellBarMove& move);
std::unique_ptr<TBitStream> BaseStatsPayload(const std::array<uint8_t, 6>& stats);
