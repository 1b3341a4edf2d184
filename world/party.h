#pragma once

// The party the player is in, as the server reported it: its members in the server's order,
// the first one leading, each with its level and its hit points in twentieths.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint8_t kPartyLeader = 3, kPartyMember = 2;
inline constexpr int32_t kFullHpShare = 20;

struct ZO_PartyMember {
  std::string Name;
  int32_t Level = 0;
  int32_t ID = 0;
  uint8_t Role = kPartyMember;
  int32_t HPShare = 0;
};

class ZO_Party {
 public:
  void AddMember(ZO_PartyMember member);
  // Removes the member; when the leader goes, the next member leads. False without it.
  bool RemoveMember(int32_t id);
  ZO_PartyMember* FindMember(int32_t id);
  const ZO_PartyMember* FindMember(int32_t id) const;

  std::vector<ZO_PartyMember> Members;
};
