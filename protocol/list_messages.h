#pragma once

// The friend and ignore lists on the wire: the list's names (server kind 38, only when the
// client's copy is stale), the online state of each name (39), the result of a change (40) and
// a friend entering or leaving the game (73).
// Readers are pure: none when the payload ends early.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/bit_stream.h"

namespace list_kind {
inline constexpr uint8_t kFriends = 0;
inline constexpr uint8_t kIgnored = 1;
}  // namespace list_kind

// Server kind 38.
struct ListContents {
  uint8_t List = 0;                // U4: 0 friends, 1 ignored
  bool HasList = false;            // false: the client's copy is current and no names follow
  std::vector<std::string> Names;  // count U16, then the names
};
// Server kind 40.
struct ListChangeResult {
  uint8_t List = 0;       // U4
  uint8_t Operation = 0;  // U4: 0 remove, 1 add
  uint8_t Result = 0;     // U4: 0 done; else why not
  bool Online = false;    // travels only for a done add
};

std::optional<ListContents> ReadListContents(TBitStream& payload);
// The list, then one online flag per name of the reader's copy of it.
std::optional<std::pair<uint8_t, std::vector<bool>>> ReadListStates(TBitStream& payload,
                                                                    size_t names);
std::optional<ListChangeResult> ReadListChangeResult(TBitStream& payload);
// Server kind 73: whether the friend entered (true) or left the game, and its name.
std::optional<std::pair<bool, std::string>> ReadFriendPresence(TBitStream& payload);

// Padded, ready to queue; none for a name the name codec refuses or a value past its field.
std::unique_ptr<TBitStream> ListContentsPayload(const ListContents& contents);
std::unique_ptr<TBitStream> ListStatesPayload(uint8_t list, const std::vector<bool>& online);
std::unique_ptr<TBitStream> ListChangeResultPayload(const ListChangeResult& result);
std::unique_ptr<TBitStream> FriendPresencePayload(bool online, const std::string& name);
