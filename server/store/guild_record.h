#pragma once

// A guild as the store keeps it: its row, its twelve rank names (0 the owner's) and its
// members.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kGuildRankCount = 12;

struct GuildMemberRecord {
  int64_t Character = 0;
  std::string Name;  // the character's, read with the member
  uint8_t Rank = 0;  // 0 the owner .. 11

  bool operator==(const GuildMemberRecord&) const = default;
};

struct GuildRecord {
  int64_t Id = 0;
  std::string Tag;  // 2 or 3 letters A..Z
  std::string Name;
  std::string Description;
  int64_t Funds = 0;    // gold, never negative
  int64_t Created = 0;  // seconds since the epoch
  std::array<std::string, kGuildRankCount> RankNames;
  std::vector<GuildMemberRecord> Members;

  bool operator==(const GuildRecord&) const = default;
};
