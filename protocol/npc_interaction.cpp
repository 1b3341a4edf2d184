/*
 * Builds and reads server kind 52, whose payload is a 4-bit service, the NPC reference, and then
 * data chosen by the service: shop info, skill master info, a title for the guild master and the
 * registration office, or nothing. Header writes the shared prefix unpadded, and each builder
 * appends its own part and pads; the reader switches on the same service constants.
 */
#include "protocol/npc_interaction.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

// Null when either field is too wide, so each builder checks the result before appending to it.
std::unique_ptr<TBitStream> Header(uint8_t service, uint32_t npc_ref) {
  if (!FitsBits(service, kNpcServiceBits) || !FitsBits(npc_ref, kNpcRefBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(service, kNpcServiceBits);
  p->WriteBits(npc_ref, kNpcRefBits);
  return p;
}

}  // namespace

std::optional<NpcInteraction> ReadNpcInteraction(TBitStream& p) {
  NpcInteraction interaction;
  interaction.Service = static_cast<uint8_t>(p.ReadBits(kNpcServiceBits));
  interaction.NpcRef = p.ReadBits(kNpcRefBits);
  switch (interaction.Service) {
    case npc_service::kShop:
      interaction.Shop = ReadShopInfo(p);
      if (!interaction.Shop) return std::nullopt;
      break;
    case npc_service::kSkillMaster:
      interaction.Skills = ReadSkillMasterInfo(p);
      if (!interaction.Skills) return std::nullopt;
      break;
    case npc_service::kGuildMaster:
    case npc_service::kRegistration:
      // The title has a 6-bit length field; its completeness is left to the final IfComplete.
      interaction.Title = ReadStr(p, kServiceTitleWidth);
      break;
    // Barber, priest and unknown services stop after the header.
    default:
      break;
  }
  return IfComplete(p, std::move(interaction));
}

std::unique_ptr<TBitStream> ShopInteractionPayload(uint32_t npc_ref, const ShopInfo& shop) {
  auto p = Header(npc_service::kShop, npc_ref);
  if (!p || !WriteShopInfo(*p, shop)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> SkillMasterInteractionPayload(uint32_t npc_ref,
                                                          const SkillMasterInfo& master) {
  auto p = Header(npc_service::kSkillMaster, npc_ref);
  if (!p || !WriteSkillMasterInfo(*p, master)) return nullptr;
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> TitledInteractionPayload(uint8_t service, uint32_t npc_ref,
                                                     std::string_view title) {
  auto p = Header(service, npc_ref);
  // A 6-bit length carries at most 63 characters, so titles of 64 or more are refused.
  if (!p || title.size() >= (1u << kServiceTitleWidth)) return nullptr;
  WriteStr(*p, title, kServiceTitleWidth);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> PlainInteractionPayload(uint8_t service, uint32_t npc_ref) {
  auto p = Header(service, npc_ref);
  if (!p) return nullptr;
  return Padded(std::move(p));
}
