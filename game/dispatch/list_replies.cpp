// The friend and ignore lists: the server's copy of a list replaces the kept one when the
// kept one was stale, and the online states open the list's window over the kept names. The
// answers to changes are read by the change's waiting handler.

#include "game/dispatch/dispatcher.h"
#include "game/windows/friend_list_window.h"
#include "protocol/list_messages.h"
#include "protocol/messages.h"
#include "world/name_cache.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

uint8_t CacheKind(uint8_t wire_list) {
  return wire_list == list_kind::kIgnored ? kIgnoreList : kFriendList;
}

}  // namespace

namespace replies {

bool ListContentsArrived(TDispatcher& d, ServerMessage& message) {
  const std::optional<ListContents> contents = ReadListContents(*message.Payload);
  if (!contents || contents->List > list_kind::kIgnored) return false;
  World& world = d.Game.State;
  if (world.MainChar == nullptr) return true;
  const std::string& owner = world.MainChar->Name;
  const uint8_t kind = CacheKind(contents->List);
  if (contents->HasList) {
    world.NameCache.SetList(owner, kind, contents->Names);
    world.NameCache.SaveFile(world.NameCachePath);
  } else if (world.NameCache.Find(owner, kind) == nullptr) {
    // The server's copy is the one kept; without one kept, that is an empty list.
    world.NameCache.SetList(owner, kind, {});
  }
  return true;
}

bool ListStatesArrived(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  if (world.MainChar == nullptr) return true;
  // The states follow the kept list, one per name; without it they cannot be read.
  TBitStream& payload = *message.Payload;
  const ZO_CacheFIL* friends = world.NameCache.Find(world.MainChar->Name, kFriendList);
  const ZO_CacheFIL* ignored = world.NameCache.Find(world.MainChar->Name, kIgnoreList);
  // The list kind comes first; its names say how many flags follow.
  const int64_t start = payload.Position();
  const std::optional<std::pair<uint8_t, std::vector<bool>>> peek = ReadListStates(payload, 0);
  if (!peek || peek->first > list_kind::kIgnored) return false;
  const ZO_CacheFIL* kept = peek->first == list_kind::kIgnored ? ignored : friends;
  if (kept == nullptr) return false;
  payload.Seek(start);
  const std::optional<std::pair<uint8_t, std::vector<bool>>> states =
      ReadListStates(payload, kept->CharNameList.size());
  if (!states) return false;
  OpenFriendList(d.Game, states->first, states->second);
  return true;
}

}  // namespace replies
