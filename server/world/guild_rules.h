#pragma once

// The rules behind the guild services: which ranks a member may give or rename, what each
// rank may do, what a tag, a name, a description and a rank name may hold, the ranks a new
// guild starts with, and the lines of a lookup.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/guild_record.h"

// Ranks on the wire: 0 the owner, 11 the lowest.
inline constexpr uint8_t kGuildOwnerRank = 0;
inline constexpr uint8_t kGuildLowestRank = 11;
// The rank an owner drops to on handing the guild over.
inline constexpr uint8_t kGuildFormerOwnerRank = 1;
// The lines of a lookup hold this many characters at most; a description is wrapped narrower,
// to the width the guild master's page shows.
inline constexpr size_t kGuildLineWidth = 63;
inline constexpr size_t kGuildDescriptionWidth = 40;
inline constexpr size_t kMinGuildDescription = 3;
inline constexpr size_t kMaxGuildDescriptionLength = 250;

// The first rank a member of `rank` may give or rename (the later ones follow up to the
// lowest); none when it may do neither.
std::optional<uint8_t> FirstGivableRank(uint8_t rank);

// What each rank may do.
inline bool MayDescribe(uint8_t rank) {
  return rank <= 1;
}
inline bool MayRenameRanks(uint8_t rank) {
  return rank <= 2;
}
inline bool MayAssignRanks(uint8_t rank) {
  return rank <= 4;
}
inline bool MayRemoveMembers(uint8_t rank) {
  return rank <= 3;
}
inline bool MayDisband(uint8_t rank) {
  return rank == kGuildOwnerRank;
}
inline bool MayRecruit(uint8_t rank) {
  return rank <= 6;
}
// A recruiter of this rank pays the joining fee from its own gold, the others from the funds.
inline bool RecruiterPaysFee(uint8_t rank) {
  return rank == 6;
}

// 2 or 3 letters A..Z.
bool IsGuildTag(std::string_view tag);
// 5..25 letters and single blanks, starting and ending with a letter.
bool IsGuildName(std::string_view name);
// At most `most` characters with no control characters.
bool IsGuildText(std::string_view text, size_t most);
// 1..31 letters, digits and blanks, at least one of them not a blank.
bool IsRankName(std::string_view name);

std::array<std::string, kGuildRankCount> DefaultRankNames();

// The text broken into lines of at most `width` characters, at blanks where it can.
std::vector<std::string> WrapText(std::string_view text, size_t width);

// A lookup's details: the name and tag, the owner, the members, when it was founded and its
// description; the funds too for `for_member`.
std::vector<std::string> GuildDetailLines(const GuildRecord& guild, bool for_member);
// A lookup's member list: one line per member, by rank and then by name, as many as fit
// `budget` bytes on the wire, the last one saying how many more there are.
std::vector<std::string> GuildMemberLines(const GuildRecord& guild, size_t budget);
