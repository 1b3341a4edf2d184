/*
 * Encodes and decodes the skill master's offer and the learn, forget and reset exchanges as fixed
 * bit fields. Readers take every field in wire order and return through IfComplete, giving none
 * when the payload ran out. Writers and payload builders check every value before writing any bit
 * and return false or null when one does not fit. Builders start from NewPayload and finish with
 * Padded.
 */
#include "protocol/skill_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kSlotBits = 4;
constexpr int32_t kGoldBits = 24;
constexpr int32_t kOfferCountBits = 8;

// Uses the same escape widths as ReadSkillMasterInfo: cost 16 then 30, minimum level 4 then 8,
// each stat 1, 6 then 10.
bool Writable(const SpellOffer& offer) {
  if (!FitsBits(offer.Spell, kSpellIdBits) || !FitsEscaped(offer.Cost, {16, 30}) ||
      !FitsEscaped(offer.MinLevel, {4, 8})) {
    return false;
  }
  // No count travels for Stats: reader and writer each walk every entry the offer holds, so both
  // ends must agree on that number.
  for (uint16_t stat : offer.Stats) {
    if (!FitsEscaped(stat, {1, 6, 10})) return false;
  }
  return true;
}

}  // namespace

std::optional<SkillMasterInfo> ReadSkillMasterInfo(TBitStream& p) {
  SkillMasterInfo info;
  info.Name = ReadStr(p, kSkillMasterNameWidth);
  // The offer list is sized from an 8-bit count, so at most 255 offers.
  info.Spells.resize(p.ReadBits(kOfferCountBits));
  for (SpellOffer& offer : info.Spells) {
    offer.Spell = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
    offer.Cost = p.ReadEscaped(16, 30);
    offer.MinLevel = static_cast<uint16_t>(p.ReadEscaped(4, 8));
    for (uint16_t& stat : offer.Stats) stat = static_cast<uint16_t>(p.ReadEscaped(1, 6, 10));
  }
  // The two flags come after the last offer, one bit each.
  info.CanForget = p.ReadBool();
  info.CanReset = p.ReadBool();
  return IfComplete(p, std::move(info));
}

bool WriteSkillMasterInfo(TBitStream& p, const SkillMasterInfo& info) {
  // A name of 64 bytes or more, or 256 offers or more, is refused before anything is written.
  if (info.Name.size() >= (1u << kSkillMasterNameWidth) ||
      info.Spells.size() >= (1u << kOfferCountBits)) {
    return false;
  }
  for (const SpellOffer& offer : info.Spells) {
    if (!Writable(offer)) return false;
  }
  WriteStr(p, info.Name, kSkillMasterNameWidth);
  p.WriteBits(static_cast<uint32_t>(info.Spells.size()), kOfferCountBits);
  for (const SpellOffer& offer : info.Spells) {
    p.WriteBits(offer.Spell, kSpellIdBits);
    p.WriteEscaped(offer.Cost, 16, 30);
    p.WriteEscaped(offer.MinLevel, 4, 8);
    for (uint16_t stat : offer.Stats) p.WriteEscaped(stat, 1, 6, 10);
  }
  p.WriteBool(info.CanForget);
  p.WriteBool(info.CanReset);
  return true;
}

std::optional<LearnRequest> ReadLearnRequest(TBitStream& p) {
  LearnRequest request;
  request.NpcRef = p.ReadBits(kNpcRefBits);
  request.Spell = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
  return IfComplete(p, request);
}

// The forget request carries only the spell id, with no NPC reference.
std::optional<uint8_t> ReadForgetRequest(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kSpellIdBits)));
}

std::unique_ptr<TBitStream> LearnRequestPayload(const LearnRequest& r) {
  if (!FitsBits(r.NpcRef, kNpcRefBits) || !FitsBits(r.Spell, kSpellIdBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.NpcRef, kNpcRefBits);
  p->WriteBits(r.Spell, kSpellIdBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> ForgetRequestPayload(uint8_t spell) {
  if (!FitsBits(spell, kSpellIdBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(spell, kSpellIdBits);
  return Padded(std::move(p));
}

// The reset request has no fields; Padded finishes the empty payload.
std::unique_ptr<TBitStream> ResetRequestPayload() {
  return Padded(NewPayload());
}

// Fields come in the order SkillLearntPayload writes them: code, spell, 4-bit slot, 24-bit gold.
std::optional<SkillLearnt> ReadSkillLearnt(TBitStream& p) {
  SkillLearnt result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  result.SpellId = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
  result.Slot = static_cast<uint8_t>(p.ReadBits(kSlotBits));
  result.Gold = p.ReadBits(kGoldBits);
  return IfComplete(p, result);
}

std::optional<SkillForgotten> ReadSkillForgotten(TBitStream& p) {
  SkillForgotten result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  result.SpellId = static_cast<uint8_t>(p.ReadBits(kSpellIdBits));
  return IfComplete(p, result);
}

// The reset result is the 4-bit code alone.
std::optional<uint8_t> ReadResetResult(TBitStream& p) {
  return IfComplete(p, static_cast<uint8_t>(p.ReadBits(kCodeBits)));
}

std::unique_ptr<TBitStream> SkillLearntPayload(const SkillLearnt& r) {
  if (!FitsBits(r.Code, kCodeBits) || !FitsBits(r.SpellId, kSpellIdBits) ||
      !FitsBits(r.Slot, kSlotBits) || !FitsBits(r.Gold, kGoldBits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(r.Code, kCodeBits);
  p->WriteBits(r.SpellId, kSpellIdBits);
  p->WriteBits(r.Slot, kSlotBits);
  p->WriteBits(r.Gold, kGoldBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SkillForgottenPayload(const SkillForgotten& r) {
  if (!FitsBits(r.Code, kCodeBits) || !FitsBits(r.SpellId, kSpellIdBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.Code, kCodeBits);
  p->WriteBits(r.SpellId, kSpellIdBits);
  return Padded(std::move(p));
}

// A code above 15 does not fit its 4 bits and yields none.
std::unique_ptr<TBitStream> ResetResultPayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}
