#pragma once

// The guilds in play: every guild with its members, found by id, by tag or name in any letter
// case, and by a member's character. A character is in one guild at most, and every guild
// has exactly one owner (rank 0) for as long as it has members.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/guild_record.h"

class TGuildRoster {
 public:
  // Takes the guilds the store kept and puts right what a hand-edited database may hold:
  // a guild with a tag or name the services cannot carry, a second membership of a
  // character, no owner or several. `changed` gets the guilds to save again, `dropped` those
  // left out (to delete).
  void Load(std::vector<GuildRecord> guilds, std::vector<GuildRecord>* changed,
            std::vector<int64_t>* dropped);

  GuildRecord* Find(int64_t id);
  GuildRecord* ByTag(std::string_view tag);
  bool NameInUse(std::string_view name) const;
  // The character's guild, or null.
  GuildRecord* Of(int64_t character);
  // The member of the guild by its character, or by its name in any letter case; or null.
  static GuildMemberRecord* Member(GuildRecord& guild, int64_t character);
  static GuildMemberRecord* MemberNamed(GuildRecord& guild, std::string_view name);

  // A new guild with the founder as its owner and the others at the lowest rank.
  GuildRecord& Create(GuildRecord guild, const GuildMemberRecord& founder,
                      const std::vector<GuildMemberRecord>& others);
  // False when the character is in a guild already.
  bool Add(GuildRecord& guild, GuildMemberRecord member);
  void Remove(GuildRecord& guild, int64_t character);
  void Disband(int64_t id);
  size_t Count() const { return Guilds.size(); }

 private:
  std::map<int64_t, GuildRecord> Guilds;
  std::map<int64_t, int64_t> GuildOf;  // character -> guild
  int64_t NextId = 1;
};
