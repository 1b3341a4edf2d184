#pragma once

// Server kind 52: an NPC that offers a service answers the talk request with the service's
// kind, the NPC's reference (echoed in the requests that follow) and the service's data.
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/bit_stream.h"
#include "protocol/shop_messages.h"
#include "protocol/skill_messages.h"

inline constexpr int32_t kNpcServiceBits = 4;
inline constexpr int32_t kServiceTitleWidth = 6;

namespace npc_service {
inline constexpr uint8_t kShop = 0;
inline constexpr uint8_t kGuildMaster = 1;
inline constexpr uint8_t kSkillMaster = 2;
inline constexpr uint8_t kBarber = 3;
inline constexpr uint8_t kRegistration = 4;
inline constexpr uint8_t kPriest = 5;
}  // namespace npc_service

struct NpcInteraction {
  uint8_t Service = 0;
  uint32_t NpcRef = 0;
  std::optional<ShopInfo> Shop;           // the shop
  std::optional<SkillMasterInfo> Skills;  // the skill master
  std::string Title;                      // the guild master and the registration office
};

// Services the client does not know are read as far as their header.
std::optional<NpcInteraction> ReadNpcInteraction(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> ShopInteractionPayload(uint32_t npc_ref, const ShopInfo& shop);
std::unique_ptr<TBitStream> SkillMasterInteractionPayload(uint32_t npc_ref,
                                                          const SkillMasterInfo& master);
// The guild master and the registration office: a title.
std::unique_ptr<TBitStream> TitledInteractionPayload(uint8_t service, uint32_t npc_ref,
                                                     std::string_view title);
// The barber and the priest: the header alone.
std::unique_ptr<TBitStream> PlainInteractionPayload(uint8_t service, uint32_t npc_ref);
