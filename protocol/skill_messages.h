#pragma once

// The skill master's answers: a spell learnt (server kind 89), forgotten (90), or the character
// reset (91). Spells travel counted from 0, as in the welcome: spell number = SpellId + 1.
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"

struct SkillLearnt {
  uint8_t Code = 0;     // 0 learnt; 1..4 the reasons it was not
  uint8_t SpellId = 0;  // 5 bits
  uint8_t Slot = 0;     // 4 bits: the spell bar slot it goes to
  uint32_t Gold = 0;    // 24 bits: its price
};
struct SkillForgotten {
  uint8_t Code = 0;  // 0 forgotten, 1 refused
  uint8_t SpellId = 0;
};

std::optional<SkillLearnt> ReadSkillLearnt(TBitStream& payload);
std::optional<SkillForgotten> ReadSkillForgotten(TBitStream& payload);
std::optional<uint8_t> ReadResetResult(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> SkillLearntPayload(const SkillLearnt& result);
std::unique_ptr<TBitStream> SkillForgottenPayload(const SkillForgotten& result);
std::unique_ptr<TBitStream> ResetResultPayload(uint8_t code);
