/*
 * Encodes and decodes the TP change, the stat raise answer and request, the spell bar move and the
 * base stats, each as a reader and a payload builder that share one field layout. Readers take
 * fields in wire order and hand the result to IfComplete. Builders check every value against its
 * width before writing, so a refused value gives null and never a partial payload.
 */
#include "protocol/spell_messages.h"

#include "protocol/messages.h"

namespace {

constexpr int32_t kStatCodeBits = 4;
// Esc(5, 24): 31 values in the first field, then 2^24 - 1 in the second (its all-ones value
// would announce a further field).
constexpr uint64_t kMaxTpChange = 31 + 0xFFFFFEu;

}  // namespace

// The sign travels as its own flag ahead of the escaped magnitude, so the escaped field only ever
// holds a value up to kMaxTpChange. Negating that value cannot overflow int32_t.
std::optional<TpChange> ReadTpChange(TBitStream& p, const ProtocolWidths& w) {
  TpChange change;
  change.Oid1 = p.ReadBits(w.OID1());
  const bool negative = p.ReadBool();
  const uint32_t value = p.ReadEscaped(5, 24);
  change.Value = negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
  return IfComplete(p, change);
}

std::optional<StatRaiseResult> ReadStatRaiseResult(TBitStream& p) {
  StatRaiseResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kStatCodeBits));
  // Stat is read only after a kStatRaised code; for any other code it keeps its default 0.
  if (result.Code == kStatRaised) result.Stat = static_cast<uint8_t>(p.ReadBits(kStatIndexBits));
  return IfComplete(p, result);
}

std::optional<uint8_t> ReadRaiseStatRequest(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kStatIndexBits)));
}

std::optional<SpellBarMove> ReadSpellBarMove(TBitStream& p) {
  SpellBarMove move;
  move.From = static_cast<uint8_t>(p.ReadBits(kSpellSlotBits));
  move.To = static_cast<uint8_t>(p.ReadBits(kSpellSlotBits));
  return IfComplete(p, move);
}

std::unique_ptr<TBitStream> TpChangePayload(const TpChange& change, const ProtocolWidths& w) {
  // Negating in int64_t keeps -2^31 from overflowing; its magnitude 2^31 then fails the
  // kMaxTpChange check.
  const uint64_t value = change.Value < 0 ? -int64_t{change.Value} : change.Value;
  if (!FitsBits(change.Oid1, w.OID1()) || value > kMaxTpChange) return nullptr;
  auto p = NewPayload();
  p->WriteBits(change.Oid1, w.OID1());
  p->WriteBool(change.Value < 0);
  p->WriteEscaped(static_cast<uint32_t>(value), 5, 24);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> StatRaiseResultPayload(const StatRaiseResult& result) {
  if (!FitsBits(result.Code, kStatCodeBits) || !FitsBits(result.Stat, kStatIndexBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(result.Code, kStatCodeBits);
  if (result.Code == kStatRaised) p->WriteBits(result.Stat, kStatIndexBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> RaiseStatRequestPayload(uint8_t stat) {
  if (!FitsBits(stat, kStatIndexBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(stat, kStatIndexBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SpellBarMovePayload(const SpellBarMove& move) {
  if (!FitsBits(move.From, kSpellSlotBits) || !FitsBits(move.To, kSpellSlotBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(move.From, kSpellSlotBits);
  p->WriteBits(move.To, kSpellSlotBits);
  return Padded(std::move(p));
}

std::optional<std::array<uint8_t, 6>> ReadBaseStats(TBitStream& p) {
  std::array<uint8_t, 6> stats{};
  for (uint8_t& stat : stats) stat = static_cast<uint8_t>(p.ReadBits(8));
  return IfComplete(p, stats);
}

// No range check is needed: each uint8_t fills its 8-bit field exactly, so this builder never
// refuses its input.
std::unique_ptr<TBitStream> BaseStatsPayload(const std::array<uint8_t, 6>& stats) {
  auto p = NewPayload();
  for (uint8_t stat : stats) p->WriteBits(stat, 8);
  return Padded(std::move(p));
}
