#pragma once

// The skill master on the wire: its offer (carried by the NPC interaction message), the learn,
// forget and reset requests (client kinds 58, 59, 60) and the answers: a spell learnt (server
// kind 89), forgotten (90), or the character reset (91). The offer and the requests name spells
// by their number in the spell table; the answers count from 0, as the welcome does: spell
// number = SpellId + 1. Readers are pure: none when the payload ends early.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr int32_t kSkillMasterNameWidth = 6;
inline constexpr int32_t kStatRequirements = 6;

// One spell the master teaches.
struct SpellOffer {
  uint8_t Spell = 0;      // spell number, 5 bits
  uint32_t Cost = 0;      // gold; Esc(16, 30)
  uint16_t MinLevel = 0;  // Esc(4, 8)
  // Strength, intelligence, wisdom, constitution, agility, charisma; each Esc(1, 6, 10).
  std::array<uint16_t, kStatRequirements> Stats{};
};
struct SkillMasterInfo {
  std::string Name;
  std::vector<SpellOffer> Spells;  // fewer than 256
  bool CanForget = true;
  bool CanReset = true;
};
// Client kind 58.
struct LearnRequest {
  uint32_t NpcRef = 0;  // 30 bits
  uint8_t Spell = 0;    // spell number
};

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

// The offer as it follows the interaction kind and the NPC reference.
std::optional<SkillMasterInfo> ReadSkillMasterInfo(TBitStream& payload);
bool WriteSkillMasterInfo(TBitStream& payload, const SkillMasterInfo& info);
std::optional<LearnRequest> ReadLearnRequest(TBitStream& payload);
// Client kind 59: the spell number to forget. Kind 60 has no fields.
std::optional<uint8_t> ReadForgetRequest(TBitStream& payload);

std::optional<SkillLearnt> ReadSkillLearnt(TBitStream& payload);
std::optional<SkillForgotten> ReadSkillForgotten(TBitStream& payload);
std::optional<uint8_t> ReadResetResult(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> LearnRequestPayload(const LearnRequest& request);
std::unique_ptr<TBitStream> ForgetRequestPayload(uint8_t spell);
std::unique_ptr<TBitStream> ResetRequestPayload();
std::unique_ptr<TBitStream> SkillLearntPayload(const SkillLearnt& result);
std::unique_ptr<TBitStream> SkillForgottenPayload(const SkillForgotten& result);
std::unique_ptr<TBitStream> ResetResultPayload(uint8_t code);
