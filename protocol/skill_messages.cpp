#include "protocol/skill_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kSlotBits = 4;
constexpr int32_t kGoldBits = 24;

}  // namespace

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

std::unique_ptr<TBitStream> ResetResultPayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}
