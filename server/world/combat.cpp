// Players fighting monsters and sitting down: swings checked for pace, range and target,
// damage both ways (worn items add attack and defence), experience and levels, death and the
// return to town.
#include <algorithm>

#include "library/log.h"
#include "protocol/action_requests.h"
#include "protocol/kinds.h"
#include "protocol/object_messages.h"
#include "protocol/status_messages.h"
#include "protocol/walk_request.h"
#include "server/world/character_state.h"
#include "server/world/progression.h"
#include "server/world/world.h"

namespace {

constexpr uint8_t kStanding = 0;
constexpr uint8_t kSeatedOnTheFloor = 1;
// Sent instead of the health share once the one hit has no HP left.
constexpr int32_t kKilled = -1;

// The tile in front of a character facing the wire direction 0..3 (+X, -Y, +Y, -X).
std::pair<int32_t, int32_t> InFront(const CharacterRecord& c) {
  // Masking keeps any stored direction in 0..3 before the plus one; a character facing +Y (2) uses
  // step 3.
  const TileStep ahead = DirectionStep((c.Direction & 3) + 1);
  return {c.X + ahead.X, c.Y + ahead.Y};
}

}  // namespace

void TWorld::OnSit(SessionId id, TBitStream&) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "sit");
  if (!player) return;
  player->Seated = !player->Seated;
  SendSitState(*player, player->Seated ? kSeatedOnTheFloor : kStanding);
}

void TWorld::StandUp(Player& player) {
  if (!player.Seated) return;
  player.Seated = false;
  SendSitState(player, kStanding);
}

void TWorld::SendSitState(Player& player, uint8_t state) {
  // The player's own client knows itself as object 0; viewers get their object number for it plus
  // one, as in every broadcast here.
  SendPayload(player.Session, server_kind::kSitOrStand,
              SitOrStandPayload({0, state}, WidthsOf(player)));
  SendToViewers(KeyOf(player), server_kind::kSitOrStand,
                [state](const ProtocolWidths& w, uint32_t oid) {
                  return SitOrStandPayload({oid + 1, state}, w);
                });
}

void TWorld::OnAttack(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "attack");
  if (!player) return;
  if (!ReadAttackRequest(payload)) return Refuse(*player, "attack request malformed");
  const uint64_t now = Server.NowMs();
  // A swing may come up to SwingToleranceMs early: with a tolerance of 100 and NextSwingAt 5000, a
  // request at 4900 passes and one at 4899 is refused.
  if (now + Options.SwingToleranceMs < player->NextSwingAt) {
    return Refuse(*player, "attack faster than swinging");
  }
  const CharacterRecord& c = player->Character;
  const auto [x, y] = InFront(c);
  WorldNpc* target = MonsterAt(c.Map, x, y);
  // Empty air is only logged and leaves NextSwingAt as it was.
  if (!target) return Log(id, "attack with no monster in front");
  // Counting from the later of the mark and now, an early swing gains nothing: accepted at 4900
  // against 5000, the next mark is 5000 + SwingMs.
  player->NextSwingAt = std::max(player->NextSwingAt, now) + Options.SwingMs;
  StandUp(*player);
  SendToViewers(KeyOf(*player), server_kind::kObjectAttacks,
                [](const ProtocolWidths& w, uint32_t oid) { return ObjectNumberPayload(oid, w); });
  // Haste: no swing misses while it lasts.
  const bool hasted = now < player->Lasting.HasteUntil;
  const bool miss = !hasted && Roll(100) < Options.MissPercent;
  const uint32_t most = MaxMeleeDamage(c, Gear);
  // A hit does at least most / 2 + 1, plus Roll(most - most / 2); with most = 10 that is 6 plus
  // Roll(5).
  const uint32_t damage = miss ? 0 : most / 2 + 1 + Roll(most - most / 2);
  // The cap keeps the signed cast from turning a huge damage negative.
  target->Hp -= static_cast<int32_t>(std::min<uint32_t>(damage, 1u << 20));
  const bool killed = target->Hp <= 0;
  const int32_t percent = killed ? kKilled : HealthSixteenths(target->Hp, target->Monster->Hp);
  SendToViewers({ObjectKind::kNpc, target->Id}, server_kind::kHpChanges,
                [&](const ProtocolWidths& w, uint32_t oid) {
                  return HpChangePayload({oid + 1, static_cast<int32_t>(damage), percent}, w);
                });
  if (killed) {
    KillNpc(*target, *player, now);
  } else if (target->Target == 0) {
    // Struck from beyond its notice: it turns on the striker.
    target->Target = id;
  }
}

void TWorld::SendPlayerHp(Player& player, int32_t value) {
  const CharacterRecord& c = player.Character;
  // Only an HP of exactly 0 reports kKilled; HurtPlayer sends this before PlayerDies refills HP,
  // so viewers see the death.
  const int32_t percent = c.Hp == 0 ? kKilled : HealthSixteenths(c.Hp, c.HpMax);
  SendPayload(player.Session, server_kind::kHpChanges,
              HpChangePayload({0, value, percent}, WidthsOf(player)));
  SendToViewers(KeyOf(player), server_kind::kHpChanges, [&](const ProtocolWidths& w, uint32_t oid) {
    return HpChangePayload({oid + 1, value, percent}, w);
  });
  ShareHp(player);
}

void TWorld::HurtPlayer(Player& player, uint32_t damage) {
  CharacterRecord& c = player.Character;
  // The ward first, then what the worn items take off.
  damage = DamageThrough(Warded(player, damage, Server.NowMs()), Gear.Defence(c));
  // Taking at most the HP left keeps the 16-bit HP from wrapping; the message still reports the
  // whole blow.
  const uint32_t taken = std::min<uint32_t>(damage, c.Hp);
  c.Hp = static_cast<uint16_t>(c.Hp - taken);
  SendPlayerHp(player, static_cast<int32_t>(damage));
  if (c.Hp == 0) PlayerDies(player);
}

void TWorld::PlayerDies(Player& player) {
  CharacterRecord& c = player.Character;
  Log(player.Session, "died at " + std::to_string(c.X) + "," + std::to_string(c.Y));
  player.Seated = false;
  EndLasting(player);
  AbortTrade(player, "trade ended by a death");
  c.Hp = c.HpMax;
  // Taken before Map is overwritten; it decides what Vanish is told and whether CheckMap or Place
  // shows the character again.
  const bool same_map = c.Map == StartMap->Id;
  Vanish(player, !same_map);
  c.Map = StartMap->Id;
  c.X = StartX;
  c.Y = StartY;
  SendVitals(player);
  Save(player);
  if (!same_map) return CheckMap(player, true);
  // The placement makes it appear at the start to whoever is there.
  Place(player);
}

void TWorld::GainExperience(Player& player, uint32_t amount, bool from_kill) {
  CharacterRecord& c = player.Character;
  // The cut keeps Experience at or below kMaxExperience, the inner min guarding the subtraction
  // against a stored value already above it: with a maximum of 1000 and 990 held, 50 becomes 10.
  amount = std::min(amount, kMaxExperience - std::min(c.Experience, kMaxExperience));
  if (from_kill) {
    CharacterServices& v = c.Services;
    v.LastKill = amount;
    v.BestKill = std::max(v.BestKill, amount);
  }
  if (amount == 0) return;
  CountPlayTime(player);
  c.Experience += amount;
  c.Services.ExpToday += amount;
  SendPayload(player.Session, server_kind::kExperienceGained, ExperienceGainedPayload(amount));
  // One large gain can pass several thresholds; each pass raises one level and sends its own emote
  // and vitals.
  while (c.Level < kMaxLevel && c.Experience >= ExpForLevel(c.Level + 1)) {
    RaiseLevel(c);
    // The emote raises the level on the player's own client, one level each.
    SendPayload(player.Session, server_kind::kEmote,
                EmoteShownPayload({0, kLevelUpEmote}, WidthsOf(player)));
    SendToViewers(KeyOf(player), server_kind::kEmote, [](const ProtocolWidths& w, uint32_t oid) {
      return EmoteShownPayload({oid + 1, kLevelUpEmote}, w);
    });
    SendVitals(player);
    Log(player.Session, "reached level " + std::to_string(c.Level));
  }
}

void TWorld::SendVitals(Player& player) {
  const CharacterRecord& c = player.Character;
  // Larger maxima go out as 65535, the most the 16-bit field holds.
  const auto max_weight = static_cast<uint16_t>(std::min<uint32_t>(MaxWeightOf(c), 65535));
  SendPayload(player.Session, server_kind::kVitals,
              VitalsPayload({max_weight, c.HpMax, c.Hp, c.TpMax, c.Tp}));
  ShareHp(player);
}

void TWorld::Regenerate(uint64_t now) {
  for (auto& [id, player] : Players) {
    CharacterRecord& c = player.Character;
    if (player.Phase != PlayerPhase::kPlaying || c.Hp >= c.HpMax) continue;
    // 0 means the clock is stopped; the first pass that finds the player hurt starts it a full
    // period ahead.
    if (player.NextRegenerationAt == 0) player.NextRegenerationAt = now + Options.RegenerationMs;
    if (now < player.NextRegenerationAt) continue;
    player.NextRegenerationAt = now + Options.RegenerationMs;
    // With HpMax 120 a tick heals 1 + 2 = 3, or 9 while seated.
    const uint32_t gain = (1u + c.HpMax / 50u) * (player.Seated ? 3u : 1u);
    c.Hp = static_cast<uint16_t>(std::min<uint32_t>(c.HpMax, c.Hp + gain));
    // Stopping the clock at full HP makes the next injury wait a whole period again.
    if (c.Hp == c.HpMax) player.NextRegenerationAt = 0;
    SendVitals(player);
  }
}
