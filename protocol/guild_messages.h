#pragma once

// Guilds on the wire. Client kinds: 39 look a guild up, 40 join, leave or create one, 42 manage
// it, 43 deposit gold, 44 answer a player who asked to join. Server kinds: 63 the player's own
// membership, 64 a lookup's lines, 66 a management result, 67 the outcome of a join request,
// 68 a player asking the player (a recruiter) to be accepted, 120 a guild not created.
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr size_t kMaxGuildRanks = 12;
inline constexpr size_t kMaxGuildName = 31;          // Str5
inline constexpr size_t kMaxGuildDescription = 255;  // Str8
inline constexpr size_t kMaxRecruiterName = 15;      // Str4
inline constexpr size_t kMaxLookupLine = 63;         // Str6
inline constexpr size_t kMaxLookupLines = 1000;      // what a reader keeps of a lookup

namespace guild_membership {
inline constexpr uint8_t kJoin = 0;
inline constexpr uint8_t kLeave = 1;
inline constexpr uint8_t kCreate = 2;
}  // namespace guild_membership

namespace guild_manage {
inline constexpr uint8_t kDescription = 0;
inline constexpr uint8_t kRankNames = 1;
inline constexpr uint8_t kAssign = 2;
inline constexpr uint8_t kRemove = 3;
inline constexpr uint8_t kDisband = 4;
}  // namespace guild_manage

// Client kind 39.
struct GuildLookup {
  bool Members = false;  // 0 details, 1 members
  std::string Tag;
};
// Client kind 40.
struct GuildMembershipRequest {
  uint8_t Code = 0;  // U2: join, leave, create
  std::string Tag;   // join and create
  std::string Recruiter;
  std::string Name;
  std::string Description;
};
// Client kind 42.
struct GuildManageRequest {
  uint8_t Code = 0;  // U4
  std::string Description;
  std::vector<std::string> RankNames;  // count U4
  std::string Member;                  // assign and remove
  uint8_t Rank = 1;                    // assign: 1..16 (rank − 1 on the wire)
};
// Client kind 44.
struct GuildJoinAnswer {
  bool Accept = false;
  std::string Applicant;
};

// Server kind 63.
struct GuildMembership {
  uint8_t Kind = 0;  // U2: 0 none, 1 member (all fields), 2 a new rank only
  std::string Name;
  std::string Tag;
  uint8_t Rank = 0;  // U4
  std::string RankName;
};
// Server kind 64.
struct GuildLookupResult {
  uint8_t Code = 0;  // U4; 0 carries the lines
  std::vector<std::string> Lines;
};
// Server kind 66.
struct GuildManageResult {
  uint8_t Code = 0;    // U4: which request
  uint8_t Result = 0;  // U4: 0 done
};

std::optional<GuildLookup> ReadGuildLookup(TBitStream& payload);
std::optional<GuildMembershipRequest> ReadGuildMembershipRequest(TBitStream& payload);
std::optional<GuildManageRequest> ReadGuildManageRequest(TBitStream& payload);
std::optional<uint32_t> ReadGuildDeposit(TBitStream& payload);
std::optional<GuildJoinAnswer> ReadGuildJoinAnswer(TBitStream& payload);

std::optional<GuildMembership> ReadGuildMembership(TBitStream& payload);
std::optional<GuildLookupResult> ReadGuildLookupResult(TBitStream& payload);
std::optional<GuildManageResult> ReadGuildManageResult(TBitStream& payload);
// Server kinds 67 and 120: a code U4.
std::optional<uint8_t> ReadGuildCode(TBitStream& payload);
// Server kind 68: the applicant's name.
std::optional<std::string> ReadGuildApplicant(TBitStream& payload);

// Padded, ready to queue; none for a tag or name its codec refuses, or a text, a count or a
// value its field cannot carry whole.
std::unique_ptr<TBitStream> GuildLookupPayload(const GuildLookup& lookup);
std::unique_ptr<TBitStream> GuildMembershipRequestPayload(const GuildMembershipRequest& request);
std::unique_ptr<TBitStream> GuildManageRequestPayload(const GuildManageRequest& request);
std::unique_ptr<TBitStream> GuildDepositPayload(uint32_t gold);
std::unique_ptr<TBitStream> GuildJoinAnswerPayload(const GuildJoinAnswer& answer);

std::unique_ptr<TBitStream> GuildMembershipPayload(const GuildMembership& membership);
std::unique_ptr<TBitStream> GuildLookupResultPayload(const GuildLookupResult& result);
std::unique_ptr<TBitStream> GuildManageResultPayload(const GuildManageResult& result);
std::unique_ptr<TBitStream> GuildCodePayload(uint8_t code);
std::unique_ptr<TBitStream> GuildApplicantPayload(const std::string& name);
