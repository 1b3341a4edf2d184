// The skill master: teaches the spells of its offer into the first free slot of the spell bar
// for their price, once the character has the level and the base stats they ask; lets a spell
// be forgotten; and resets the character (every spell gone, every stat point back). Forgetting
// and resetting name no master: a skills resident must stand within talk range; without one
// the answer is a refusal.
#include <algorithm>

#include "library/log.h"
#include "protocol/kinds.h"
#include "protocol/npc_interaction.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/progression.h"
#include "server/world/world.h"

namespace {

// Codes of the learn result (kind 89); forget (90) and reset (91) know 0 and 1.
constexpr uint8_t kLearnt = 0;
constexpr uint8_t kLearnNoGold = 1;
constexpr uint8_t kLearnNotReady = 2;
constexpr uint8_t kLearnRefused = 3;
constexpr uint8_t kDone = 0;
constexpr uint8_t kRefused = 1;

// The offer's stat requirements in their wire order, as base stat indices.
constexpr uint8_t kRequirementStats[kStatRequirements] = {kStrength,     kIntelligence, kWisdom,
                                                          kConstitution, kAgility,      kCharisma};

// The answers count spells from 0.
uint8_t SpellIdOf(uint8_t number) {
  return number > 0 ? static_cast<uint8_t>(number - 1) : 0;
}

bool Holds(int16_t slot) {
  return slot > 0;
}

}  // namespace

void TWorld::OfferSkills(Player& player, const WorldNpc& master) {
  SkillMasterInfo info;
  info.Name = master.Name;
  for (const SkillMasterOffer& offer : Options.SkillMasters) {
    if (offer.Master == master.Name) info.Spells = offer.Spells;
  }
  info.CanForget = true;
  info.CanReset = true;
  SendPayload(player.Session, server_kind::kNpcInteraction,
              SkillMasterInteractionPayload(master.Id, info));
}

void TWorld::OnLearn(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "learning");
  if (!player) return;
  const std::optional<LearnRequest> request = ReadLearnRequest(payload);
  if (!request) return Refuse(*player, "learn request malformed");
  const WorldNpc* master = ServiceNpc(*player, request->NpcRef, "skills");
  if (!master) return Refuse(*player, "learning from no skill master in reach");
  const SpellOffer* offer = nullptr;
  for (const SkillMasterOffer& offers : Options.SkillMasters) {
    if (offers.Master != master->Name) continue;
    for (const SpellOffer& spell : offers.Spells) {
      if (spell.Spell == request->Spell) offer = &spell;
    }
  }
  if (!offer) return Refuse(*player, "learning a spell the master does not teach");
  CharacterRecord& c = player->Character;
  SkillLearnt result = {kLearnRefused, SpellIdOf(offer->Spell), 0, 0};
  auto refuse = [&](uint8_t code, const char* why) {
    result.Code = code;
    RefuseWith(*player, why, false, server_kind::kLearnSkillResult, SkillLearntPayload(result));
  };
  auto& spells = c.Spells;
  if (std::find(spells.begin(), spells.end(), offer->Spell) != spells.end()) {
    return refuse(kLearnRefused, "learning a spell already on the spell bar");
  }
  const auto free = std::find_if(spells.begin(), spells.end(), [](int16_t s) { return !Holds(s); });
  if (free == spells.end()) return refuse(kLearnRefused, "learning with a full spell bar");
  bool ready = c.Level >= offer->MinLevel;
  for (size_t i = 0; i < kStatRequirements; ++i) {
    ready = ready && c.BaseStats[kRequirementStats[i]] >= offer->Stats[i];
  }
  if (!ready) return refuse(kLearnNotReady, "learning without the level or the stats");
  if (AmountHeld(c.Items, kGoldItem) < offer->Cost) {
    return refuse(kLearnNoGold, "learning without the gold");
  }
  // The client takes the price from its gold stack itself.
  if (offer->Cost > 0) RemoveItems(c.Items, kGoldItem, offer->Cost);
  *free = offer->Spell;
  result.Code = kLearnt;
  result.Slot = static_cast<uint8_t>(free - spells.begin());
  result.Gold = offer->Cost;
  SendPayload(id, server_kind::kLearnSkillResult, SkillLearntPayload(result));
}

void TWorld::OnForget(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "forgetting");
  if (!player) return;
  const std::optional<uint8_t> spell = ReadForgetRequest(payload);
  if (!spell) return Refuse(*player, "forget request malformed");
  auto refuse = [&](const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kForgetSkillResult,
               SkillForgottenPayload({kRefused, SpellIdOf(*spell)}));
  };
  if (!NearbyService(*player, "skills")) return refuse("forgetting with no skill master", true);
  auto& spells = player->Character.Spells;
  const auto slot = std::find(spells.begin(), spells.end(), *spell);
  if (*spell == 0 || slot == spells.end()) return refuse("forgetting a spell not known", false);
  *slot = kNoSpell;
  SendPayload(id, server_kind::kForgetSkillResult,
              SkillForgottenPayload({kDone, SpellIdOf(*spell)}));
}

void TWorld::OnReset(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "reset");
  if (!player) return;
  if (payload.Length() != 0) return Refuse(*player, "reset request with fields it never has");
  if (!NearbyService(*player, "skills")) {
    return RefuseWith(*player, "reset with no skill master", true,
                      server_kind::kResetCharacterResult, ResetResultPayload(kRefused));
  }
  CharacterRecord& c = player->Character;
  const uint32_t max_weight = MaxWeightOf(c);
  const uint16_t hp_max = c.HpMax, hp = c.Hp, tp_max = c.TpMax, tp = c.Tp;
  c.Spells.fill(kNoSpell);
  ResetStats(c);
  SendPayload(id, server_kind::kResetCharacterResult, ResetResultPayload(kDone));
  if (MaxWeightOf(c) != max_weight || c.HpMax != hp_max || c.Hp != hp || c.TpMax != tp_max ||
      c.Tp != tp) {
    SendVitals(*player);
  }
}
