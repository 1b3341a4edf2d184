/*
 * Keeps the guilds in play in a map by id, beside a map from each member's character to its
 * guild's id, which Of reads. Add, Remove, Disband and Load change both maps together, so a member
 * list and GuildOf agree. Load runs first on what the store held, leaving out or repairing
 * records, and its NextId makes Create give ids above every loaded one. Lookups by tag, guild name
 * and member name scan with SameName; lookups by id and character are map finds. A member pointer
 * handed out points into a guild's member vector, and it stops being valid once that vector grows
 * or shrinks.
 */
#include "server/world/guild_roster.h"

#include <algorithm>

#include "library/log.h"
#include "server/world/character_state.h"
#include "server/world/guild_rules.h"

void TGuildRoster::Load(std::vector<GuildRecord> guilds, std::vector<GuildRecord>* changed,
                        std::vector<int64_t>* dropped) {
  for (GuildRecord& guild : guilds) {
    // NextId passes every id seen, dropped ones too, so Create never reuses one: ids 3 and 7 leave
    // NextId at 8.
    NextId = std::max(NextId, guild.Id + 1);
    const std::string what = "guild " + std::to_string(guild.Id) + " (" + guild.Tag + ")";
    // ByTag and NameInUse see only the guilds kept so far, so of two guilds sharing a tag or a
    // name, the one loaded first stays. The name check here is looser than IsGuildName.
    if (!IsGuildTag(guild.Tag) || !IsGuildText(guild.Name, 31) || guild.Name.empty() ||
        ByTag(guild.Tag) || NameInUse(guild.Name)) {
      LogWarning("guilds", what + " left out: its tag or name is unusable or repeats");
      dropped->push_back(guild.Id);
      continue;
    }
    bool repaired = false;
    const std::array<std::string, kGuildRankCount> defaults = DefaultRankNames();
    // Each rank name that fails IsRankName is replaced by the default name for that rank.
    for (size_t rank = 0; rank < kGuildRankCount; ++rank) {
      if (!IsRankName(guild.RankNames[rank])) {
        guild.RankNames[rank] = defaults[rank];
        repaired = true;
      }
    }
    if (!IsGuildText(guild.Description, kMaxGuildDescriptionLength)) {
      guild.Description.clear();
      repaired = true;
    }
    // Members come in rank order: the first owner stays, any other drops a rank; without an
    // owner the highest-ranked member takes the guild.
    std::vector<GuildMemberRecord> members;
    for (GuildMemberRecord& m : guild.Members) {
      // A character already placed by a guild loaded earlier is left out of this one.
      if (GuildOf.count(m.Character)) {
        repaired = true;
        continue;
      }
      if (m.Rank == kGuildOwnerRank && !members.empty()) {
        m.Rank = kGuildFormerOwnerRank;
        repaired = true;
      }
      members.push_back(std::move(m));
    }
    if (members.empty()) {
      LogWarning("guilds", what + " left out: it has no members");
      dropped->push_back(guild.Id);
      continue;
    }
    // Members of ranks 2, 5 and 5 with no owner: the rank-2 member becomes the owner.
    if (members.front().Rank != kGuildOwnerRank) {
      members.front().Rank = kGuildOwnerRank;
      repaired = true;
    }
    guild.Members = std::move(members);
    // GuildOf is filled only once the guild is kept, so the members of a dropped guild stay free
    // for later guilds.
    for (const GuildMemberRecord& m : guild.Members) GuildOf[m.Character] = guild.Id;
    if (repaired) {
      LogWarning("guilds", what + " had values put right");
      // A copy goes into changed, because the record is moved into the map next.
      changed->push_back(guild);
    }
    const int64_t id = guild.Id;
    // The id is read before the move leaves guild empty.
    Guilds.emplace(id, std::move(guild));
  }
}

GuildRecord* TGuildRoster::Find(int64_t id) {
  auto it = Guilds.find(id);
  return it == Guilds.end() ? nullptr : &it->second;
}

GuildRecord* TGuildRoster::ByTag(std::string_view tag) {
  for (auto& [id, guild] : Guilds) {
    if (SameName(guild.Tag, tag)) return &guild;
  }
  return nullptr;
}

bool TGuildRoster::NameInUse(std::string_view name) const {
  return std::any_of(Guilds.begin(), Guilds.end(),
                     [&](const auto& g) { return SameName(g.second.Name, name); });
}

GuildRecord* TGuildRoster::Of(int64_t character) {
  auto it = GuildOf.find(character);
  return it == GuildOf.end() ? nullptr : Find(it->second);
}

GuildMemberRecord* TGuildRoster::Member(GuildRecord& guild, int64_t character) {
  for (GuildMemberRecord& m : guild.Members) {
    if (m.Character == character) return &m;
  }
  return nullptr;
}

GuildMemberRecord* TGuildRoster::MemberNamed(GuildRecord& guild, std::string_view name) {
  for (GuildMemberRecord& m : guild.Members) {
    if (SameName(m.Name, name)) return &m;
  }
  return nullptr;
}

GuildRecord& TGuildRoster::Create(GuildRecord guild, const GuildMemberRecord& founder,
                                  const std::vector<GuildMemberRecord>& others) {
  // Any members passed in are cleared so that every member, the founder included, goes through Add
  // and into GuildOf.
  guild.Id = NextId++;
  guild.Members.clear();
  const int64_t id = guild.Id;
  GuildRecord& made = Guilds.emplace(id, std::move(guild)).first->second;
  GuildMemberRecord owner = founder;
  owner.Rank = kGuildOwnerRank;
  Add(made, owner);
  for (GuildMemberRecord member : others) {
    member.Rank = kGuildLowestRank;
    Add(made, member);
  }
  return made;
}

bool TGuildRoster::Add(GuildRecord& guild, GuildMemberRecord member) {
  // A character already mapped to a guild is refused, and the guild's members are then left as
  // they were.
  if (!GuildOf.emplace(member.Character, guild.Id).second) return false;
  guild.Members.push_back(std::move(member));
  return true;
}

void TGuildRoster::Remove(GuildRecord& guild, int64_t character) {
  std::erase_if(guild.Members,
                [&](const GuildMemberRecord& m) { return m.Character == character; });
  // Removing a character that is not in the guild changes nothing.
  GuildOf.erase(character);
}

void TGuildRoster::Disband(int64_t id) {
  auto it = Guilds.find(id);
  if (it == Guilds.end()) return;
  // Every member's mapping is erased before the record itself; an unknown id is ignored.
  for (const GuildMemberRecord& m : it->second.Members) GuildOf.erase(m.Character);
  Guilds.erase(it);
}
