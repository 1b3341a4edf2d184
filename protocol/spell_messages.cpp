#include "protocol/spell_messages.h"

#include <cstdlib>

#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
// The largest value an escaped (5, 24) field carries.
constexpr uint32_t kMaxTpChange = 31 + 0xFFFFFEu;

}  // namespace

std::optional<TpChange> ReadTpChange(TBitStream& p, const ProtocolWidths& w) {
  TpChange change;
  change.Oid1 = p.ReadBits(w.OID1());
  const bool negative = p.ReadBool();
  const uint32_t value = p.ReadEscaped(5, 24);
  change.Value = negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
  return IfComplete(p, change);
}

std::optional<uint8_t> ReadRaiseStatRequest(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kStatIndexBits)));
}

std::optional<StatRaiseResult> ReadStatRaiseResult(TBitStream& p) {
  StatRaiseResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (result.Code == 0) result.Stat = static_cast<uint8_t>(p.ReadBits(kStatIndexBits));
  return IfComplete(p, result);
}

std::optional<SpellBarMove> ReadSpellBarMove(TBitStream& p) {
  SpellBarMove move;
  move.From = static_cast<uint8_t>(p.ReadBits(kSpellBarSlotBits));
  move.To = static_cast<uint8_t>(p.ReadBits(kSpellBarSlotBits));
  return IfComplete(p, move);
}

std::optional<std::array<uint8_t, 6>> ReadBaseStats(TBitStream& p) {
  std::array<uint8_t, 6> stats{};
  for (uint8_t& stat : stats) stat = static_cast<uint8_t>(p.ReadBits(8));
  return IfComplete(p, stats);
}

std::unique_ptr<TBitStream> TpChangePayload(const TpChange& change, const ProtocolWidths& w) {
  const uint32_t value = static_cast<uint32_t>(std::abs(int64_t{change.Value}));
  if (!FitsBits(change.Oid1, w.OID1()) || value > kMaxTpChange) return nullptr;
  auto p = NewPayload();
  p->WriteBits(change.Oid1, w.OID1());
  p->WriteBool(change.Value < 0);
  p->WriteEscaped(value, 5, 24);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RaiseStatRequestPayload(uint8_t stat) {
  if (!FitsBits(stat, kStatIndexBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(stat, kStatIndexBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> StatRaiseResultPayload(const StatRaiseResult& result) {
  if (!FitsBits(result.Code, kCodeBits) || !FitsBits(result.Stat, kStatIndexBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Code, kCodeBits);
  if (result.Code == 0) p->WriteBits(result.Stat, kStatIndexBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SpellBarMovePayload(const SpellBarMove& move) {
  if (!FitsBits(move.From, kSpellBarSlotBits) || !FitsBits(move.To, kSpellBarSlotBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(move.From, kSpellBarSlotBits);
  p->WriteBits(move.To, kSpellBarSlotBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> BaseStatsPayload(const std::array<uint8_t, 6>& stats) {
  auto p = NewPayload();
  for (uint8_t stat : stats) p->WriteBits(stat, 8);
  return Padded(std::move(p));
}
