// The online list: everyone in the game, with whether each is in the asker's party and on its
// friend list. The client asks at most every 20 s; a client that asks more often than
// OnlineListMs is not answered.
#include "library/log.h"
#include "protocol/field_codecs.h"
#include "protocol/kinds.h"
#include "protocol/online_list_messages.h"
#include "server/world/world.h"

void TWorld::OnOnlineList(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "online list request");
  if (!player) return;
  if (payload.Length() != 0) return Refuse(*player, "online list request with fields");
  const uint64_t now = Server.NowMs();
  if (now < player->NextOnlineListAt) return Log(id, "online list asked for too often");
  player->NextOnlineListAt = now + Options.OnlineListMs;
  std::vector<OnlineListEntry> entries;
  for (const auto& [other_id, other] : Players) {
    if (other.Phase == PlayerPhase::kLoading || !IsNameEncodable(other.Character.Name)) continue;
    OnlineListEntry entry;
    entry.FlagA = player->Party != 0 && other.Party == player->Party;
    entry.FlagB = IsFriend(*player, other);
    entry.Name = other.Character.Name;
    entry.GuildTag = GuildTagOf(other.Character.Id);
    entry.Info = "Level " + std::to_string(other.Character.Level);
    entries.push_back(std::move(entry));
    if (entries.size() == UINT16_MAX) break;
  }
  SendPayload(id, server_kind::kOnlineList, OnlineListPayload(entries));
}
