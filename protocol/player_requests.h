#pragma once

// What the player asks about another player from its menu: the character information (client
// kind 29), a party request (36), a trade request (27) and adding the name to the friend or
// ignore list (23), asking for one of those lists (22), rating the player's reputation (73); and
// setting a hotkey slot (57). Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "library/bit_stream.h"

inline constexpr int32_t kHotkeySlotBits = 3;
inline constexpr int32_t kHotkeyItemBits = 10;

struct PartyRequest {
  uint8_t Mode = 0;  // 0 ask to join the named player's party, 1 invite the player
  std::string Name;
};
// Client kind 23: a change of the friend (list 0) or ignore (list 1) list.
struct ListChange {
  uint8_t List = 0;      // 4 bits
  uint32_t Stamp = ~0u;  // the cached list's stamp; all ones from the player menu
  bool Add = true;
  std::string Name;     // what an add carries
  uint16_t Number = 0;  // what a removal carries: the name's position in the list
};
struct ReputationRating {
  std::string Name;
  uint8_t Rating = 1;  // 2 raise, 1 neutral, 0 lower
};
struct HotkeyChange {
  uint8_t Slot = 0;
  std::optional<uint16_t> Item;  // none clears the slot
};

std::optional<std::string> ReadCharacterInfoRequest(TBitStream& payload);
std::optional<PartyRequest> ReadPartyRequest(TBitStream& payload);
// The two leading bits of a trade request; the name follows when they are 0.
std::optional<std::string> ReadTradeRequestName(TBitStream& payload);
std::optional<ListChange> ReadListChange(TBitStream& payload);
// Client kind 22: the list (0 friends, 1 ignored) and the stamp of the kept copy (0: none).
std::optional<std::pair<uint8_t, uint32_t>> ReadListFetch(TBitStream& payload);
std::optional<ReputationRating> ReadReputationRating(TBitStream& payload);
std::optional<HotkeyChange> ReadHotkeyChange(TBitStream& payload);

// Padded, ready to queue; none for a name the name codec refuses or a value past its field.
std::unique_ptr<TBitStream> CharacterInfoRequestPayload(const std::string& name);
std::unique_ptr<TBitStream> PartyRequestPayload(const PartyRequest& request);
std::unique_ptr<TBitStream> TradeRequestPayload(const std::string& name);
std::unique_ptr<TBitStream> ListChangePayload(const ListChange& change);
std::unique_ptr<TBitStream> ListFetchPayload(uint8_t list, uint32_t stamp);
std::unique_ptr<TBitStream> ReputationRatingPayload(const ReputationRating& rating);
std::unique_ptr<TBitStream> HotkeyChangePayload(const HotkeyChange& change);
