// The friend and ignore lists kept with each character. The client keeps a copy with its stamp
// and gets the names only when its stamp differs from the list's; then the online state of
// each name. An added name must be a character's, once, not the player's own, and a list holds
// kMaxListNames at most. Whether a name is a character's is the store's to say, so an add
// finishes when the store's worker answers, and is checked then. Whoever has a player on its
// friend list is told when that player enters or leaves the game.
#include "library/log.h"
#include "protocol/kinds.h"
#include "protocol/list_messages.h"
#include "protocol/player_requests.h"
#include "server/world/character_state.h"
#include "server/world/social.h"
#include "server/world/world.h"

namespace {

constexpr uint8_t kRemove = 0;
constexpr uint8_t kAdd = 1;
constexpr uint8_t kDone = 0;
constexpr uint8_t kNoSuchPlayer = 1;  // an add: "doesn't exist"; a removal: not deleted
constexpr uint8_t kAlreadyListed = 2;
constexpr uint8_t kCannotAdd = 3;

}  // namespace

bool TWorld::Ignores(const Player& listener, const Player& speaker) const {
  return ListPosition(listener.Character.Lists[list_kind::kIgnored], speaker.Character.Name) >= 0;
}

bool TWorld::IsFriend(const Player& owner, const Player& other) const {
  return ListPosition(owner.Character.Lists[list_kind::kFriends], other.Character.Name) >= 0;
}

void TWorld::OnFetchList(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "list request");
  if (!player) return;
  const auto request = ReadListFetch(payload);
  if (!request || request->first >= kNameLists) return Refuse(*player, "list request malformed");
  // Answered after any add still with the store's worker, so that the list sent holds it.
  StoreWork.Submit([this, id, character = player->Character.Id, list = request->first,
                    stamp = request->second]() -> std::function<void()> {
    return [this, id, character, list, stamp] { SendList(id, character, list, stamp); };
  });
}

void TWorld::SendList(SessionId id, int64_t character, uint8_t list, uint32_t stamp) {
  auto it = Players.find(id);
  if (it == Players.end() || it->second.Character.Id != character) return;
  const std::vector<std::string>& names = it->second.Character.Lists[list];
  // A client without a copy sends 0; an empty list's stamp is 0 too, and it has no names to send.
  const bool current = stamp == ListStamp(names);
  SendPayload(id, server_kind::kListContents,
              ListContentsPayload({list, !current, current ? std::vector<std::string>() : names}));
  std::vector<bool> online;
  for (const std::string& name : names) online.push_back(PlayerNamed(name) != nullptr);
  SendPayload(id, server_kind::kListStates, ListStatesPayload(list, online));
}

void TWorld::OnChangeList(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "list change");
  if (!player) return;
  const std::optional<ListChange> change = ReadListChange(payload);
  if (!change || change->List >= kNameLists) return Refuse(*player, "list change malformed");
  const uint8_t list = change->List;
  std::vector<std::string>& names = player->Character.Lists[list];
  // The stamp is not checked: the player menu sends all ones, and the numbers and names
  // themselves say what to change.
  if (!change->Add) {
    const bool there = change->Number < names.size();
    if (there) {
      names.erase(names.begin() + change->Number);
      Save(*player);
    } else {
      Log(id, "list removal past the list's end");
    }
    SendPayload(id, server_kind::kListChangeResult,
                ListChangeResultPayload({list, kRemove, there ? kDone : kNoSuchPlayer, false}));
    return;
  }
  // Whether the name is a character's is the store's to say: every add is answered from its
  // worker, so answers keep the order of the requests.
  StoreWork.Submit([this, id, character = player->Character.Id, list,
                    name = change->Name]() -> std::function<void()> {
    const bool exists = !name.empty() && Store.CharacterExists(name);
    return [this, id, character, list, name, exists] {
      FinishListAdd(id, character, list, name, exists);
    };
  });
}

void TWorld::FinishListAdd(SessionId id, int64_t character, uint8_t list, const std::string& name,
                           bool exists) {
  auto it = Players.find(id);
  // Left the game meanwhile: nothing to tell.
  if (it == Players.end() || it->second.Character.Id != character) return;
  Player& player = it->second;
  std::vector<std::string>& names = player.Character.Lists[list];
  uint8_t result = kDone;
  if (!exists) {
    result = kNoSuchPlayer;
  } else if (SameName(name, player.Character.Name)) {
    result = kCannotAdd;
  } else if (ListPosition(names, name) >= 0) {
    result = kAlreadyListed;
  } else if (names.size() >= kMaxListNames) {
    result = kCannotAdd;
  }
  const Player* other = PlayerNamed(name);
  if (result == kDone) {
    names.push_back(name);
    Save(player);
  } else {
    Log(id, "list add refused");
  }
  SendPayload(id, server_kind::kListChangeResult,
              ListChangeResultPayload({list, kAdd, result, result == kDone && other != nullptr}));
}

void TWorld::TellFriends(const Player& player, bool online) {
  for (auto& [id, other] : Players) {
    if (id == player.Session || other.Phase == PlayerPhase::kLoading || !IsFriend(other, player)) {
      continue;
    }
    SendPayload(id, server_kind::kFriendPresence,
                FriendPresencePayload(online, player.Character.Name));
  }
}
