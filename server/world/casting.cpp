// Spells: a cast must name a spell on the caster's bar, come after the spell's delay since the
// caster's last cast, be paid for in TP and, when aimed, name a target the caster sees within
// reach. Heals never raise HP above the maximum, bolts hurt monsters only, and the spells that
// last (wards, mending, haste) run on the server clock. TP come back slowly.
#include <algorithm>
#include <cstdlib>

#include "data/spell_table.h"
#include "library/log.h"
#include "protocol/action_requests.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "protocol/spell_messages.h"
#include "protocol/status_messages.h"
#include "server/world/character_state.h"
#include "server/world/progression.h"
#include "server/world/spell_book.h"
#include "server/world/world.h"

namespace {

// Sent as the percent in an HP change when the monster died, in place of a health fraction.
constexpr int32_t kKilled = -1;
// Caps a single bolt at 1048576, which keeps the subtraction from Hp and the value sent well
// inside int32.
constexpr uint32_t kMaxSpellDamage = 1u << 20;

std::string SpellName(int16_t spell) {
  return std::string(SpellOrNone(spell).Name);
}

}  // namespace

// Every check runs before anything is spent: LastCastAt and TP change only after the target is
// accepted. The spell number is read once to learn whether a target follows, then the stream is
// rewound so ReadCastRequest reads the whole request.
void TWorld::OnCast(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "cast");
  if (!player) return;
  // Whether a target follows depends on the spell: its number is read first.
  const int64_t start = payload.Position();
  const uint32_t number = payload.ReadBits(kSpellIdBits);
  // Fewer bits than a spell number are left in the payload.
  if (payload.Exhausted()) return Refuse(*player, "cast request malformed");
  payload.Seek(start);
  const ZO_SpellData* spell = FindSpell(static_cast<int32_t>(number));
  const SpellRule& rule = SpellRuleOf(static_cast<int32_t>(number));
  if (!spell || rule.Family == SpellFamily::kNone) return Refuse(*player, "cast of no spell");
  const bool targeted = spell->NeedsTarget != 0;
  // A mismatch between the spell table and the spell rules is a content error. It is logged and
  // the cast is dropped without blaming the player.
  if (targeted != SpellNeedsTarget(rule.Family)) {
    LogError("world", "spell " + SpellName(static_cast<int16_t>(number)) +
                          ": the spell table and the spell rules disagree about its target");
    return;
  }
  const std::optional<CastRequest> request = ReadCastRequest(payload, targeted);
  if (!request) return Refuse(*player, "cast request malformed");
  const auto spell_number = static_cast<int16_t>(number);
  CharacterRecord& c = player->Character;
  if (std::find(c.Spells.begin(), c.Spells.end(), spell_number) == c.Spells.end()) {
    return Refuse(*player, "cast of a spell not on the spell bar");
  }
  const uint64_t now = Server.NowMs();
  // A negative Delay counts as 0.
  const auto delay = static_cast<uint32_t>(std::max(0, spell->Delay));
  // With a last cast at 10000, a delay of 2000 and a tolerance of 200, a cast at 11900 passes
  // (12100 is not below 12000) but one at 11700 is refused. A caster's first cast is never held
  // back.
  if (player->LastCastAt && now + Options.CastToleranceMs < *player->LastCastAt + delay) {
    return Refuse(*player, "cast before the spell's delay");
  }
  if (c.Tp < spell->TPCost) {
    // The client checks TP too: it no longer has the server's value.
    SendVitals(*player);
    Notice(*player, "[Warning] You're burned out (not enough TP points to cast spell)");
    return Refuse(*player, "cast without enough TP");
  }

  Player* healed = nullptr;
  WorldNpc* struck = nullptr;
  // A player heal may aim at the caster too, since SpellTargetPlayer accepts the caster itself.
  if (rule.Family == SpellFamily::kHealOther) {
    if (request->TargetIsNpc) {
      Notice(*player, "[Information] " + SpellName(spell_number) + " heals players only.");
      return Refuse(*player, "heal aimed at an NPC");
    }
    // SpellTargetPlayer has already refused or told the player why, so the cast simply ends.
    if (!(healed = SpellTargetPlayer(*player, request->TargetName))) return;
  } else if (SpellNeedsTarget(rule.Family)) {
    if (!request->TargetIsNpc) {
      Notice(*player, "[Information] Players cannot harm each other here.");
      return Refuse(*player, "harmful spell aimed at a player");
    }
    if (!(struck = SpellTargetMonster(*player, request->NpcId))) return;
  }

  player->LastCastAt = now;
  // This cannot go below zero, because Tp was checked against TPCost above.
  c.Tp = static_cast<uint16_t>(c.Tp - spell->TPCost);
  // A positive change is TP lost; TickSpells sends its gains negated.
  if (spell->TPCost > 0) SendTpChange(*player, spell->TPCost);
  switch (rule.Family) {
    case SpellFamily::kHealSelf:
      healed = player;
      break;
    case SpellFamily::kGroupHeal:
      // The caster is always included. Others must be present, playing, alive and in reach.
      for (auto& [other, someone] : Players) {
        const CharacterRecord& o = someone.Character;
        if (&someone == player || (someone.Present && someone.Phase == PlayerPhase::kPlaying &&
                                   o.Hp > 0 && InReach(*player, o.Map, o.X, o.Y))) {
          ShowSpellEffect(KeyOf(someone), spell_number);
          HealPlayer(someone, SpellHealing(c, rule));
        }
      }
      break;
    case SpellFamily::kWard:
    case SpellFamily::kMend:
    case SpellFamily::kHaste:
      ShowSpellEffect(KeyOf(*player), spell_number);
      StartLasting(*player, spell_number, now);
      break;
    default:
      break;
  }
  // healed is set either by a heal aimed at another player or by a self heal.
  if (healed) {
    ShowSpellEffect(KeyOf(*healed), spell_number);
    HealPlayer(*healed, SpellHealing(c, rule));
  }
  if (struck) CastOnMonster(*player, spell_number, *struck, now);
}

// Requires sight plus a square reach: with CastRange 5, offsets of (5, 5) are in reach and (6, 0)
// is not.
bool TWorld::InReach(const Player& caster, uint16_t map, uint16_t x, uint16_t y) const {
  const CharacterRecord& c = caster.Character;
  return InSight(caster, map, x, y) && std::abs(int32_t{c.X} - x) <= Options.CastRange &&
         std::abs(int32_t{c.Y} - y) <= Options.CastRange;
}

// A target the caster's awareness list does not hold is refused as a bad request. One that is
// merely out of reach only gets a notice and a log line.
Player* TWorld::SpellTargetPlayer(Player& caster, const std::string& name) {
  Player* target = PlayerNamed(name);
  if (!target || !target->Present || target->Phase != PlayerPhase::kPlaying ||
      (target != &caster && !caster.Aware.Knows(KeyOf(*target)))) {
    Refuse(caster, "spell aimed at a player it does not see");
    return nullptr;
  }
  const CharacterRecord& t = target->Character;
  if (!InReach(caster, t.Map, t.X, t.Y)) {
    Notice(caster, "[Information] " + t.Name + " is too far away.");
    Log(caster.Session, "spell aimed at a player out of reach");
    return nullptr;
  }
  return target;
}

// An unknown or dead monster is only logged, since a monster can die between the client's click
// and the cast.
WorldNpc* TWorld::SpellTargetMonster(Player& caster, uint32_t npc_id) {
  auto it = Npcs.find(npc_id);
  if (it == Npcs.end() || it->second.State != NpcState::kAlive ||
      !caster.Aware.Knows({ObjectKind::kNpc, npc_id})) {
    // A monster that has just died is no hostile request.
    Log(caster.Session, "spell aimed at an NPC it does not see");
    return nullptr;
  }
  WorldNpc& npc = it->second;
  if (!npc.Monster) {
    Notice(caster, "[Information] The townsfolk are not to be harmed.");
    Refuse(caster, "harmful spell aimed at a resident");
    return nullptr;
  }
  if (!InReach(caster, npc.Map, npc.X, npc.Y)) {
    Notice(caster, "[Information] Your target is too far away.");
    Log(caster.Session, "spell aimed at a monster out of reach");
    return nullptr;
  }
  return &npc;
}

void TWorld::CastOnMonster(Player& caster, int16_t spell, WorldNpc& target, uint64_t now) {
  const SpellRule& rule = SpellRuleOf(spell);
  ShowSpellEffect({ObjectKind::kNpc, target.Id}, spell);
  const uint32_t most = MaxSpellDamage(caster.Character, rule);
  // At least half the maximum plus one, plus Roll over the other half. With a maximum of 10, that
  // is 6 + Roll(5).
  const uint32_t damage = std::min(kMaxSpellDamage, most / 2 + 1 + Roll(most - most / 2));
  // taken is the HP actually removed. A monster with 4 HP hit for 9 gives taken 4, so a drain
  // heals 2.
  const uint32_t taken = std::min<uint32_t>(damage, static_cast<uint32_t>(std::max(0, target.Hp)));
  target.Hp -= static_cast<int32_t>(damage);
  const bool killed = target.Hp <= 0;
  // Otherwise the remaining health is sent in sixteenths of the monster's maximum HP.
  const int32_t percent = killed ? kKilled : HealthSixteenths(target.Hp, target.Monster->Hp);
  SendToViewers({ObjectKind::kNpc, target.Id}, server_kind::kHpChanges,
                [&](const ProtocolWidths& w, uint32_t oid) {
                  // The awareness index is 0-based and the client counts from 1.
                  return HpChangePayload({oid + 1, static_cast<int32_t>(damage), percent}, w);
                });
  if (rule.Family == SpellFamily::kDrain) HealPlayer(caster, taken / 2);
  if (killed) {
    KillNpc(target, caster, now);
  } else if (target.Target == 0) {
    target.Target = caster.Session;
  }
}

// Each family has its own end time, so a ward, a mend and a haste can run together. Recasting one
// replaces its values.
void TWorld::StartLasting(Player& caster, int16_t spell, uint64_t now) {
  const SpellRule& rule = SpellRuleOf(spell);
  LastingSpells& l = caster.Lasting;
  switch (rule.Family) {
    case SpellFamily::kWard:
      // The newer ward replaces the running one.
      l.WardUntil = now + rule.DurationMs;
      // Capping at 100 keeps Warded from taking more than the whole damage.
      l.WardPercent = static_cast<uint8_t>(std::min<uint16_t>(rule.Power, 100));
      l.WardSpell = spell;
      break;
    case SpellFamily::kMend:
      l.MendUntil = now + rule.DurationMs;
      // The first mend pulse comes one pulse after the cast.
      l.NextMendAt = now + kMendPulseMs;
      l.MendAmount = SpellHealing(caster.Character, rule);
      l.MendSpell = spell;
      break;
    case SpellFamily::kHaste:
      l.HasteUntil = now + rule.DurationMs;
      l.HasteSpell = spell;
      break;
    default:
      break;
  }
}

// Returns the HP actually added. With Hp 90, HpMax 100 and an amount of 25, it heals 10. The inner
// min makes an Hp above the maximum give 0 instead of wrapping around.
uint32_t TWorld::HealPlayer(Player& player, uint32_t amount) {
  CharacterRecord& c = player.Character;
  const uint32_t healed = std::min<uint32_t>(amount, c.HpMax - std::min(c.Hp, c.HpMax));
  // Already whole: the spell's effect is all there is to see (a heal of 0 would read as a miss).
  if (healed == 0) return 0;
  c.Hp = static_cast<uint16_t>(c.Hp + healed);
  SendPlayerHp(player, -static_cast<int32_t>(healed));
  return healed;
}

// Spells with no effect show nothing. A player also sees the effect on itself as OID 0, and the
// viewers see it under their own OIDs.
void TWorld::ShowSpellEffect(ObjectKey key, int16_t spell) {
  const std::optional<uint8_t> effect = SpellEffectOf(spell);
  if (!effect) return;
  if (key.Kind == ObjectKind::kPc) {
    auto self = Players.find(key.Id);
    if (self != Players.end()) {
      SendPayload(self->first, server_kind::kSpellEffect,
                  SpellEffectShownPayload({0, *effect, false}, WidthsOf(self->second)));
    }
  }
  SendToViewers(key, server_kind::kSpellEffect, [&](const ProtocolWidths& w, uint32_t oid) {
    return SpellEffectShownPayload({oid + 1, *effect, false}, w);
  });
}

void TWorld::SendTpChange(Player& player, int32_t change) {
  SendPayload(player.Session, server_kind::kTpChanges,
              TpChangePayload({0, change}, WidthsOf(player)));
}

// Only the reduction is rounded down: 15 damage under a 30% ward removes 4 and leaves 11. A
// WardUntil of 0 means no ward is running.
uint32_t TWorld::Warded(Player& player, uint32_t damage, uint64_t now) const {
  const LastingSpells& l = player.Lasting;
  if (l.WardUntil == 0 || now >= l.WardUntil) return damage;
  return damage - static_cast<uint32_t>(uint64_t{damage} * l.WardPercent / 100);
}

// Clears every lasting spell at once and sends no wear-off messages.
void TWorld::EndLasting(Player& player) {
  player.Lasting = LastingSpells();
}

// Loading players are skipped entirely. Players who are not playing still have their spells run
// out and get the wear-off messages, but they are neither healed nor given TP.
void TWorld::TickSpells(uint64_t now) {
  for (auto& entry : Players) {
    Player& player = entry.second;
    if (player.Phase == PlayerPhase::kLoading) continue;
    LastingSpells& l = player.Lasting;
    CharacterRecord& c = player.Character;
    const bool playing = player.Phase == PlayerPhase::kPlaying;
    if (l.MendUntil != 0 && now >= l.NextMendAt) {
      // The next pulse is timed from now, so a late tick does not cause several pulses to follow
      // in a row.
      l.NextMendAt = now + kMendPulseMs;
      if (playing && c.Hp > 0) HealPlayer(player, l.MendAmount);
    }
    auto end = [&](uint64_t& until, int16_t spell) {
      // An end time of zero stops the message from repeating on later ticks.
      if (until == 0 || now < until) return;
      until = 0;
      SendText(player, "[Information] " + SpellName(spell) + " wears off.");
    };
    end(l.WardUntil, l.WardSpell);
    end(l.MendUntil, l.MendSpell);
    end(l.HasteUntil, l.HasteSpell);

    // Resetting the timer means the first gain after TP drops below the maximum comes a full
    // interval later.
    if (!playing || c.Tp >= c.TpMax) {
      player.NextTpRegenerationAt = 0;
      continue;
    }
    if (player.NextTpRegenerationAt == 0) {
      player.NextTpRegenerationAt = now + Options.TpRegenerationMs;
    }
    if (now < player.NextTpRegenerationAt) continue;
    player.NextTpRegenerationAt = now + Options.TpRegenerationMs;
    // With TpMax 100 the gain is 1 + 4 = 5, or 15 while seated, but never more than is missing: at
    // Tp 95 it is 5.
    const uint32_t gain =
        std::min<uint32_t>((1u + c.TpMax / 25u) * (player.Seated ? 3u : 1u), c.TpMax - c.Tp);
    c.Tp = static_cast<uint16_t>(c.Tp + gain);
    SendTpChange(player, -static_cast<int32_t>(gain));
  }
}
