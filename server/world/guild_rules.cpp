/*
 * Holds the checks and the text builders that the guild services share: the first rank each rank
 * may give, what a tag, a name, a description and a rank name may contain, the default rank names,
 * and the lines of a guild lookup. Character tests use ASCII ranges, not the locale. A lookup is
 * built from one of two sets of lines: the details, with the description wrapped to
 * kGuildDescriptionWidth, or a member list cut to a byte budget and closed by a count of the
 * members left out.
 */
#include "server/world/guild_rules.h"

#include <algorithm>
#include <ctime>

namespace {

// ASCII ranges only, so no byte of 128 or above counts as a letter or a digit.
bool IsUpper(char ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool IsLetter(char ch) {
  return IsUpper(ch) || (ch >= 'a' && ch <= 'z');
}
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Lowers only A..Z, which is enough to sort member names without regard to case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (IsUpper(ch)) ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// A lookup line costs its 6-bit length and its characters.
size_t WireBytes(const std::string& line) {
  return line.size() + 1;
}

}  // namespace

// Rank 0 gives from 0, rank 1 from 2, rank 2 from 4, ranks 3 and 4 from 7, and any other rank
// gives nothing. Since MayRenameRanks allows only ranks 0 to 2, ranks 3 and 4 can assign ranks but
// not rename them.
std::optional<uint8_t> FirstGivableRank(uint8_t rank) {
  switch (rank) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
    case 4:
      return 7;
    default:
      return std::nullopt;
  }
}

bool IsGuildTag(std::string_view tag) {
  return tag.size() >= 2 && tag.size() <= 3 && std::all_of(tag.begin(), tag.end(), IsUpper);
}

bool IsGuildName(std::string_view name) {
  // A leading or trailing blank fails here. Inside the name, a blank that follows another blank
  // fails, as in "Iron  Fist"; name[i - 1] exists because name[0] is a letter.
  if (name.size() < 5 || name.size() > 25 || !IsLetter(name.front()) || !IsLetter(name.back())) {
    return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsLetter(name[i])) continue;
    if (name[i] != ' ' || name[i - 1] == ' ') return false;
  }
  return true;
}

bool IsGuildText(std::string_view text, size_t most) {
  // Bytes from 128 up pass, because the cast keeps them above 31; only 0 to 31 and 127 are
  // refused.
  return text.size() <= most && std::none_of(text.begin(), text.end(), [](char ch) {
           return static_cast<unsigned char>(ch) < 32 || ch == 127;
         });
}

bool IsRankName(std::string_view name) {
  // The last test refuses a name made only of blanks.
  return !name.empty() && name.size() <= 31 && std::all_of(name.begin(), name.end(), [](char ch) {
    return IsLetter(ch) || IsDigit(ch) || ch == ' ';
  }) && name.find_first_not_of(' ') != std::string_view::npos;
}

std::array<std::string, kGuildRankCount> DefaultRankNames() {
  return {"Owner",     "Leader",   "Officer",  "Captain", "Sergeant", "Veteran",
          "Recruiter", "Guardian", "Champion", "Member",  "Initiate", "Recruit"};
}

// With "ab cd ef" at width 5, the blank at 5 cuts off "ab cd", that blank is dropped, and "ef"
// follows. With no blank at positions 1 to width, the text is cut hard at width.
std::vector<std::string> WrapText(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  while (!text.empty()) {
    if (text.size() <= width) {
      lines.emplace_back(text);
      break;
    }
    size_t cut = text.rfind(' ', width);
    // A blank at 0 is treated as no blank, so a hard cut is made instead of an empty line.
    const bool at_blank = cut != std::string_view::npos && cut > 0;
    if (!at_blank) cut = width;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(at_blank ? cut + 1 : cut);
  }
  return lines;
}

std::vector<std::string> GuildDetailLines(const GuildRecord& guild, bool for_member) {
  std::vector<std::string> lines = {guild.Name + " [" + guild.Tag + "]"};
  // The owner line reads "none" when no member holds rank 0.
  const auto owner =
      std::find_if(guild.Members.begin(), guild.Members.end(),
                   [](const GuildMemberRecord& m) { return m.Rank == kGuildOwnerRank; });
  lines.push_back("Owner: " + (owner == guild.Members.end() ? std::string("none") : owner->Name));
  lines.push_back("Members: " + std::to_string(guild.Members.size()));
  const std::time_t created = static_cast<std::time_t>(guild.Created);
  std::tm day{};
  char date[16] = "";
  // The founding date is left out when the time cannot be turned into a date.
  if (gmtime_r(&created, &day) && std::strftime(date, sizeof date, "%Y-%m-%d", &day) > 0) {
    lines.push_back(std::string("Founded: ") + date);
  }
  if (for_member) lines.push_back("Funds: " + std::to_string(guild.Funds) + " gold");
  if (!guild.Description.empty()) {
    lines.emplace_back();
    for (std::string& line : WrapText(guild.Description, kGuildDescriptionWidth)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::string> GuildMemberLines(const GuildRecord& guild, size_t budget) {
  std::vector<const GuildMemberRecord*> members;
  for (const GuildMemberRecord& m : guild.Members) members.push_back(&m);
  // Members are ordered by rank number, then by name without regard to case.
  std::sort(members.begin(), members.end(),
            [](const GuildMemberRecord* a, const GuildMemberRecord* b) {
              if (a->Rank != b->Rank) return a->Rank < b->Rank;
              return Lower(a->Name) < Lower(b->Name);
            });
  // Room kept for the closing line.
  const std::string widest_closing = "... and " + std::to_string(members.size()) + " more";
  std::vector<std::string> lines;
  size_t used = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const GuildMemberRecord& m = *members[i];
    std::string line =
        m.Name + " - " + guild.RankNames[std::min<size_t>(m.Rank, kGuildRankCount - 1)];
    if (line.size() > kGuildLineWidth) line.resize(kGuildLineWidth);
    const bool last = i + 1 == members.size();
    // Room for the closing line is kept unless this is the last member. With a budget of 4000 and
    // 3980 used, a 20-character line costs 21 and "... and 150 more" costs 17; 4018 is over 4000,
    // so the list ends with the closing line.
    if (used + WireBytes(line) + (last ? 0 : WireBytes(widest_closing)) > budget) {
      lines.push_back("... and " + std::to_string(members.size() - i) + " more");
      break;
    }
    used += WireBytes(line);
    lines.push_back(std::move(line));
  }
  return lines;
}
