#pragma once

// The player's actions in the world other than walking: pick up, attack, sit or stand, emote,
// cast and talk (client kinds 12, 16, 17, 19, 24 and 30). Sit or stand carries no fields.
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "library/bit_stream.h"

inline constexpr int32_t kRequestNpcIdBits = 30;

// Client kind 12: everything on the tile the mouse points at.
struct PickUpRequest {
  uint16_t Map = 0, X = 0, Y = 0;  // 10 bits each
};
// Client kind 24. A targeted spell names an NPC by its id or a PC by its name.
struct CastRequest {
  uint8_t Spell = 0;  // 5 bits
  bool Targeted = false;
  bool TargetIsNpc = false;
  uint32_t NpcId = 0;      // 30 bits
  std::string TargetName;  // a name
};

std::optional<PickUpRequest> ReadPickUpRequest(TBitStream& payload);
// Client kind 16: the pass counter as an escaped-width number (24, then 30).
std::optional<uint32_t> ReadAttackRequest(TBitStream& payload);
// Client kind 19: the emote code, 4 bits.
std::optional<uint8_t> ReadEmoteRequest(TBitStream& payload);
// Whether the cast carries a target is the spell's property, known to the reader.
std::optional<CastRequest> ReadCastRequest(TBitStream& payload, bool targeted_spell);
// Client kind 30: the NPC's id, 30 bits.
std::optional<uint32_t> ReadTalkRequest(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> PickUpRequestPayload(const PickUpRequest& request);
std::unique_ptr<TBitStream> AttackRequestPayload(uint32_t frame_counter);
std::unique_ptr<TBitStream> SitRequestPayload();
std::unique_ptr<TBitStream> EmoteRequestPayload(uint8_t emote);
std::unique_ptr<TBitStream> CastRequestPayload(const CastRequest& request);
std::unique_ptr<TBitStream> TalkRequestPayload(uint32_t npc_id);
