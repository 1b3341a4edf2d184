/*
 * Reads and builds the short status messages, each a fixed sequence of fields: the information
 * text, a warning code, five vital values, a spell effect or emote on an object, and the NPC id
 * width. The effect and emote object references take their width from ProtocolWidths, so reader
 * and builder must be given the same widths.
 */
#include "protocol/status_messages.h"

#include "protocol/messages.h"

namespace {

constexpr int32_t kServerTextKindBits = 4;
// A 10-bit length gives texts of 0..1023 characters, the bound that kMaxServerTextLength checks in
// InformationTextPayload.
constexpr int32_t kServerTextBits = 10;
constexpr int32_t kEffectBits = 6;
constexpr int32_t kEmoteBits = 4;

}  // namespace

std::optional<std::string> ReadInformationText(TBitStream& p) {
  // A kind other than kServerTextInformation ends the read at once with none; the text that other
  // kinds carry is not read.
  if (p.ReadBits(kServerTextKindBits) != kServerTextInformation) return std::nullopt;
  std::string text = ReadStr(p, kServerTextBits);
  return IfComplete(p, std::move(text));
}

std::optional<uint8_t> ReadWarning(TBitStream& p) {
  const auto code = static_cast<uint8_t>(p.ReadBits(8));
  return IfComplete(p, code);
}

std::optional<Vitals> ReadVitals(TBitStream& p) {
  Vitals v;
  v.MaxWeight = static_cast<uint16_t>(p.ReadBits(16));
  v.HpMax = static_cast<uint16_t>(p.ReadBits(16));
  v.Hp = static_cast<uint16_t>(p.ReadBits(16));
  v.TpMax = static_cast<uint16_t>(p.ReadBits(16));
  v.Tp = static_cast<uint16_t>(p.ReadBits(16));
  return IfComplete(p, v);
}

std::optional<SpellEffectShown> ReadSpellEffectShown(TBitStream& p, const ProtocolWidths& w) {
  SpellEffectShown e;
  e.Oid1 = p.ReadBits(w.OID1());
  e.Effect = static_cast<uint8_t>(p.ReadBits(kEffectBits));
  e.Reversed = p.ReadBool();
  return IfComplete(p, e);
}

std::optional<EmoteShown> ReadEmoteShown(TBitStream& p, const ProtocolWidths& w) {
  EmoteShown e;
  e.Oid1 = p.ReadBits(w.OID1());
  e.Emote = static_cast<uint8_t>(p.ReadBits(kEmoteBits));
  return IfComplete(p, e);
}

std::optional<uint8_t> ReadNpcIdWidth(TBitStream& p) {
  const auto bits = static_cast<uint8_t>(p.ReadBits(5));
  return IfComplete(p, bits);
}

std::unique_ptr<TBitStream> InformationTextPayload(const std::string& text) {
  if (text.size() > kMaxServerTextLength) return nullptr;
  auto p = NewPayload();
  p->WriteBits(kServerTextInformation, kServerTextKindBits);
  WriteStr(*p, text, kServerTextBits);
  return Padded(std::move(p));
}

// Any uint8_t fits the 8-bit field, so every code is written, including ones the client does not
// know.
std::unique_ptr<TBitStream> WarningPayload(uint8_t code) {
  auto p = NewPayload();
  p->WriteBits(code, 8);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> VitalsPayload(const Vitals& v) {
  auto p = NewPayload();
  // The fields go out in the order ReadVitals reads them; uint16_t values fill 16 bits exactly, so
  // nothing is refused.
  for (uint16_t value : {v.MaxWeight, v.HpMax, v.Hp, v.TpMax, v.Tp}) p->WriteBits(value, 16);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SpellEffectShownPayload(const SpellEffectShown& e,
                                                    const ProtocolWidths& w) {
  if (!FitsBits(e.Oid1, w.OID1()) || !FitsBits(e.Effect, kEffectBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(e.Oid1, w.OID1());
  p->WriteBits(e.Effect, kEffectBits);
  p->WriteBool(e.Reversed);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> EmoteShownPayload(const EmoteShown& e, const ProtocolWidths& w) {
  if (!FitsBits(e.Oid1, w.OID1()) || !FitsBits(e.Emote, kEmoteBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(e.Oid1, w.OID1());
  p->WriteBits(e.Emote, kEmoteBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> NpcIdWidthPayload(uint8_t bits) {
  // Five bits carry 0..31; 0 is refused as well, and 32 or more would not fit.
  if (bits < 1 || bits > 31) return nullptr;
  auto p = NewPayload();
  p->WriteBits(bits, 5);
  return Padded(std::move(p));
}
