// The player's smaller requests: emotes shown to whoever sees the player, stat points spent,
// spells moved on the spell bar and hotkey slots set.
#include "protocol/player_requests.h"
#include "data/item_table.h"
#include "library/log.h"
#include "protocol/action_requests.h"
#include "protocol/kinds.h"
#include "protocol/spell_messages.h"
#include "protocol/status_messages.h"
#include "server/world/character_state.h"
#include "server/world/progression.h"
#include "server/world/world.h"

namespace {

// Emotes 0..14; 12 is the level-up, which only the server may show.
constexpr uint8_t kEmoteCount = 15;
// The client never drops a spell into the last slot of the first row.
constexpr uint8_t kClosedSpellSlot = 7;

bool HoldsSpell(int16_t spell) {
  return spell > 0;
}

}  // namespace

Player* TWorld::Entered(SessionId id, const char* request) {
  auto it = Players.find(id);
  if (it == Players.end() || it->second.Phase == PlayerPhase::kLoading) {
    Log(id, std::string(request) + " ignored: not in the game");
    return nullptr;
  }
  return &it->second;
}

Player* TWorld::PlayerNamed(std::string_view name) {
  for (auto& [id, player] : Players) {
    if (player.Phase != PlayerPhase::kLoading && SameName(player.Character.Name, name)) {
      return &player;
    }
  }
  return nullptr;
}

bool TWorld::Notice(Player& player, const std::string& text) {
  const uint64_t now = Server.NowMs();
  if (now < player.NextNoticeAt) return false;
  player.NextNoticeAt = now + Options.NoticeMs;
  SendText(player, text);
  return true;
}

bool TWorld::EmoteAllowed(Player& player) {
  const uint64_t now = Server.NowMs();
  if (now < player.EmoteWindowStart || now - player.EmoteWindowStart >= Options.EmoteWindowMs) {
    player.EmoteWindowStart = now;
    player.Emotes = 0;
  }
  if (++player.Emotes <= Options.EmotesPerWindow) return true;
  if (player.Emotes == Options.EmotesPerWindow + 1) {
    LogWarning("world",
               "client " + std::to_string(player.Session) + ": emotes over the limit are dropped");
  }
  return false;
}

void TWorld::OnEmote(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "emote");
  if (!player) return;
  const std::optional<uint8_t> emote = ReadEmoteRequest(payload);
  if (!emote || *emote >= kEmoteCount) return Refuse(*player, "emote request malformed");
  // It would raise the level on its own client.
  if (*emote == kLevelUpEmote) return Refuse(*player, "level-up emote from a client");
  if (!EmoteAllowed(*player)) return;
  SendPayload(id, server_kind::kEmote, EmoteShownPayload({0, *emote}, WidthsOf(*player)));
  SendToViewers(KeyOf(*player), server_kind::kEmote, [&](const ProtocolWidths& w, uint32_t oid) {
    return EmoteShownPayload({oid + 1, *emote}, w);
  });
}

void TWorld::OnRaiseStat(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "stat raise");
  if (!player) return;
  CharacterRecord& c = player->Character;
  // The client waits for the answer with its interface frozen: refusals are answered too.
  auto refuse = [&](const char* why) {
    Refuse(*player, why);
    SendPayload(id, server_kind::kStatRaiseResult, StatRaiseResultPayload({kStatNotRaised, 0}));
  };
  const std::optional<uint8_t> stat = ReadRaiseStatRequest(payload);
  if (!stat) return refuse("stat raise request malformed");
  const uint32_t max_weight = MaxWeightOf(c);
  const uint16_t hp_max = c.HpMax, tp_max = c.TpMax;
  if (!RaiseStat(c, *stat)) return refuse("stat raise without points, past the stats or the top");
  SendPayload(id, server_kind::kStatRaiseResult, StatRaiseResultPayload({kStatRaised, *stat}));
  if (MaxWeightOf(c) != max_weight || c.HpMax != hp_max || c.TpMax != tp_max) SendVitals(*player);
}

void TWorld::OnMoveSpell(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "spell bar move");
  if (!player) return;
  const std::optional<SpellBarMove> move = ReadSpellBarMove(payload);
  if (!move) return Refuse(*player, "spell bar move malformed");
  auto& spells = player->Character.Spells;
  // The client moved its icon already; a refused move leaves the server's bar as it was, which
  // the client gets back on its next entry.
  if (move->From >= spells.size() || move->To >= spells.size() || move->To == kClosedSpellSlot ||
      !HoldsSpell(spells[move->From]) || HoldsSpell(spells[move->To])) {
    return Refuse(*player, "spell bar move from an empty slot or to a taken or closed one");
  }
  spells[move->To] = spells[move->From];
  spells[move->From] = kNoSpell;
}

void TWorld::OnSetHotkey(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "hotkey");
  if (!player) return;
  const std::optional<HotkeyChange> change = ReadHotkeyChange(payload);
  auto& hotkeys = player->Character.Hotkeys;
  if (!change || change->Slot >= hotkeys.size()) return Refuse(*player, "hotkey malformed");
  if (change->Item && (*change->Item == kNoItem || !IsItemType(*change->Item))) {
    return Refuse(*player, "hotkey with an item type outside the table");
  }
  hotkeys[change->Slot] = change->Item ? static_cast<int16_t>(*change->Item) : kNoHotkey;
}
