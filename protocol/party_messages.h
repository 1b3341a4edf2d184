#pragma once

// Parties on the wire: the refusal, the question to the other player, a member joining or
// leaving, the full member list for a player who joined, the members' hit points (server kinds
// 57 to 62), and the client's answer to a question and its removal request (client kinds 37
// and 38). Readers are pure: none when the payload ends early; values are checked by their
// users.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr uint8_t kMaxHpShare = 20;  // hit points in twentieths of the maximum

struct PartyMemberInfo {
  std::string Name;
  uint8_t HpShare = 0;  // U5, 0..20
  uint8_t Level = 0;    // U7
  uint32_t Id = 0;      // Esc(8, 16, 24)
};
// Server kind 58.
struct PartyQuestion {
  bool Invitation = false;  // false: a player asks to join; true: an invitation
  std::string Name;
};
// Server kind 61.
struct PartyJoined {
  uint32_t OwnId = 0;
  std::vector<PartyMemberInfo> Members;  // the leader first
};
// Client kind 37.
struct PartyAnswer {
  bool Invitation = false;  // false: the answer to a join request; true: to an invitation
  bool Accept = true;
  std::string Name;
};

std::optional<uint8_t> ReadPartyRefusal(TBitStream& payload);
std::optional<PartyQuestion> ReadPartyQuestion(TBitStream& payload);
std::optional<PartyMemberInfo> ReadPartyMemberJoined(TBitStream& payload);
std::optional<uint32_t> ReadPartyMemberLeft(TBitStream& payload);
std::optional<PartyJoined> ReadPartyJoined(TBitStream& payload);
// One share per member of the reader's party, in its order.
std::optional<std::vector<uint8_t>> ReadPartyHp(TBitStream& payload, size_t members);
std::optional<PartyAnswer> ReadPartyAnswer(TBitStream& payload);
std::optional<uint32_t> ReadRemoveMemberRequest(TBitStream& payload);

// Padded, ready to queue; none for a name the name codec refuses or a value past its field.
std::unique_ptr<TBitStream> PartyRefusalPayload(uint8_t code);
std::unique_ptr<TBitStream> PartyQuestionPayload(const PartyQuestion& question);
std::unique_ptr<TBitStream> PartyMemberJoinedPayload(const PartyMemberInfo& member);
std::unique_ptr<TBitStream> PartyMemberLeftPayload(uint32_t id);
std::unique_ptr<TBitStream> PartyJoinedPayload(const PartyJoined& joined);
std::unique_ptr<TBitStream> PartyHpPayload(const std::vector<uint8_t>& shares);
std::unique_ptr<TBitStream> PartyAnswerPayload(const PartyAnswer& answer);
std::unique_ptr<TBitStream> RemoveMemberRequestPayload(uint32_t id);
