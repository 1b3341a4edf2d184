// Managing a guild by rank: the description (ranks 0 and 1), the names of the ranks one may
// give (ranks 0 to 2), assigning a rank to a member ranked lower (ranks 0 to 4; the owner
// giving rank 0 hands the guild over and drops to rank 1), removing a member ranked lower
// (ranks 0 to 3) and disbanding (the owner). Every request gets its result (kind 66); every
// member whose rank or rank name changed, and who is in the game, is told (kind 63).
#include <algorithm>

#include "library/log.h"
#include "protocol/guild_messages.h"
#include "protocol/kinds.h"
#include "server/world/character_state.h"
#include "server/world/guild_rules.h"
#include "server/world/world.h"

namespace {

// Each result goes out with the request's code, so a number is read per request: 1 is a plain
// refusal for the description, the rank names and disbanding, but "target not ranked lower" for
// assigning and removing; 0 is success for all of them.
constexpr uint8_t kDone = 0;
// Description, rank names, disband: refused.
constexpr uint8_t kRefused = 1;
// Assigning a rank.
constexpr uint8_t kAssignTargetNotLower = 1;
constexpr uint8_t kAssignRankNotAllowed = 2;
constexpr uint8_t kAssignOther = 3;
constexpr uint8_t kAssignNotAMember = 4;
// Removing a member.
constexpr uint8_t kRemoveTargetNotLower = 1;
constexpr uint8_t kRemoveOther = 2;
constexpr uint8_t kRemoveNotAMember = 3;

// Kinds of the membership message: none tells the client it has no guild, and rank tells it that
// its rank or its rank name changed. SendMembership sends none in any case when the character is
// no longer found in a guild.
constexpr uint8_t kMembershipNone = 0;
constexpr uint8_t kMembershipRank = 2;

// What a request of each code answers when it is refused before it is looked at.
uint8_t Refusal(uint8_t code) {
  // Assigning and removing read 1 as "target not ranked lower", so their catch-all codes stand in
  // for a refusal that comes before the target is looked at.
  switch (code) {
    case guild_manage::kAssign:
      return kAssignOther;
    case guild_manage::kRemove:
      return kRemoveOther;
    default:
      return kRefused;
  }
}

}  // namespace

// A malformed payload is refused without an answer; every later outcome, refused or done, is
// answered through the answer lambda with the request's code.
void TWorld::OnGuildManage(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "guild management");
  if (!player) return;
  const std::optional<GuildManageRequest> request = ReadGuildManageRequest(payload);
  // ManageGuild treats every code it does not name as disbanding, so codes above kDisband have to
  // be turned away here.
  if (!request || request->Code > guild_manage::kDisband) {
    return Refuse(*player, "guild management request malformed");
  }
  auto answer = [&](uint8_t result) {
    SendPayload(id, server_kind::kGuildManageResult,
                GuildManageResultPayload({request->Code, result}));
  };
  // The client waits for an answer.
  if (!AtGuildMaster(*player, "guild management away from a guild master")) {
    return answer(Refusal(request->Code));
  }
  // The guild is found through the player's character, which is what lets ManageGuild look the
  // player up among its members without a check.
  GuildRecord* guild = Guilds.Of(player->Character.Id);
  if (!guild) {
    Refuse(*player, "guild management without a guild");
    return answer(Refusal(request->Code));
  }
  answer(ManageGuild(*player, *guild, *request));
}

uint8_t TWorld::ManageGuild(Player& player, GuildRecord& guild, const GuildManageRequest& request) {
  // Not checked for null: the guild came from Guilds.Of, and the roster's Add, Remove, Disband and
  // Load change GuildOf and a guild's members together.
  const uint8_t rank = TGuildRoster::Member(guild, player.Character.Id)->Rank;
  switch (request.Code) {
    case guild_manage::kDescription:
      if (!MayDescribe(rank)) {
        Refuse(player, "guild description changed by a rank that may not");
        return kRefused;
      }
      // Here a description needs at least kMinGuildDescription characters, while founding accepts
      // an empty one; control characters are refused in both cases.
      if (request.Description.size() < kMinGuildDescription ||
          !IsGuildText(request.Description, kMaxGuildDescriptionLength)) {
        Refuse(player, "guild description of a length or characters not allowed");
        return kRefused;
      }
      guild.Description = request.Description;
      // The change is already in memory; the save runs on the store worker, and a failed save is
      // only logged there.
      SaveGuild(guild);
      Log(player.Session, "changed the description of guild " + guild.Tag);
      return kDone;
    case guild_manage::kRankNames:
      return RenameRanks(player, guild, rank, request.RankNames);
    case guild_manage::kAssign:
      return AssignRank(player, guild, rank, request.Member,
                        static_cast<uint8_t>(request.Rank - 1));
    case guild_manage::kRemove:
      return RemoveFromGuild(player, guild, rank, request.Member);
    // Only the disband code reaches this default, because OnGuildManage refused every code above
    // kDisband.
    default:
      if (!MayDisband(rank)) {
        Refuse(player, "guild disbanded by one who does not own it");
        return kRefused;
      }
      // Logged first because DisbandGuild erases the record from the roster; after that, guild no
      // longer refers to a live guild.
      Log(player.Session, "disbanded guild " + guild.Tag);
      DisbandGuild(guild);
      return kDone;
  }
}

uint8_t TWorld::RenameRanks(Player& player, GuildRecord& guild, uint8_t rank,
                            const std::vector<std::string>& names) {
  // The owner's first rank is 0, so it renames every rank, its own included; a rank-2 member
  // starts at 4 and renames ranks 4 to 11.
  const std::optional<uint8_t> first = FirstGivableRank(rank);
  if (!first || !MayRenameRanks(rank)) {
    Refuse(player, "guild ranks renamed by a rank that may not");
    return kRefused;
  }
  // The list must name exactly the ranks from the first one onward: for a rank-1 member, whose
  // first rank is 2, that is kGuildRankCount - 2 names, and the first of them is for rank 2.
  if (names.size() != kGuildRankCount - *first ||
      !std::all_of(names.begin(), names.end(),
                   [](const std::string& n) { return IsRankName(n); })) {
    Refuse(player, "guild rank names of the wrong count or characters");
    return kRefused;
  }
  // Only ranks whose name really changes are kept; a list equal to the current names saves
  // nothing, tells no one and still answers done.
  std::vector<uint8_t> renamed;
  for (size_t i = 0; i < names.size(); ++i) {
    const uint8_t r = static_cast<uint8_t>(*first + i);
    if (guild.RankNames[r] == names[i]) continue;
    guild.RankNames[r] = names[i];
    renamed.push_back(r);
  }
  if (renamed.empty()) return kDone;
  SaveGuild(guild);
  Log(player.Session, "renamed ranks of guild " + guild.Tag);
  for (const GuildMemberRecord& m : guild.Members) {
    if (std::find(renamed.begin(), renamed.end(), m.Rank) != renamed.end()) {
      SendMembership(m.Character, kMembershipRank);
    }
  }
  return kDone;
}

uint8_t TWorld::AssignRank(Player& player, GuildRecord& guild, uint8_t rank,
                           const std::string& name, uint8_t new_rank) {
  // The checks run in this order, and each one answers its own code: the player's rights, the
  // target's membership, not oneself, a target ranked lower, and then a rank within what the
  // player may give.
  const std::optional<uint8_t> first = FirstGivableRank(rank);
  if (!first || !MayAssignRanks(rank)) {
    Refuse(player, "guild rank assigned by a rank that may not");
    return kAssignOther;
  }
  GuildMemberRecord* target = TGuildRoster::MemberNamed(guild, name);
  if (!target) {
    Log(player.Session, "guild rank assigned to one who is not a member");
    return kAssignNotAMember;
  }
  if (target->Character == player.Character.Id) {
    Log(player.Session, "guild rank assigned to oneself");
    return kAssignOther;
  }
  // A smaller number is a higher rank, so the target's number must be above the player's: a rank-2
  // member may act only on ranks 3 to 11.
  if (target->Rank <= rank) {
    Log(player.Session, "guild rank assigned to a member not ranked lower");
    return kAssignTargetNotLower;
  }
  // A rank-2 member has 4 as its first rank, so it may give ranks 4 to 11. It may lift a rank-11
  // member to 4 or drop a rank-3 member to 9, but it can never give rank 3.
  if (new_rank < *first || new_rank > kGuildLowestRank) {
    Log(player.Session, "guild rank assigned that the rank may not give");
    return kAssignRankNotAllowed;
  }
  // Giving a member the rank it already holds saves nothing and tells no one.
  if (target->Rank == new_rank) return kDone;
  target->Rank = new_rank;
  const int64_t target_id = target->Character;
  // Only the owner gets 0 as its first rank, so only the owner can give rank 0. It then drops to
  // kGuildFormerOwnerRank, so the guild keeps a single owner.
  if (new_rank == kGuildOwnerRank) {
    TGuildRoster::Member(guild, player.Character.Id)->Rank = kGuildFormerOwnerRank;
    LogInfo("world", player.Character.Name + " handed guild " + guild.Tag + " over to " + name);
  }
  SaveGuild(guild);
  SendMembership(target_id, kMembershipRank);
  // After a handover the former owner is told as well, because its rank changed too.
  if (new_rank == kGuildOwnerRank) SendMembership(player.Character.Id, kMembershipRank);
  return kDone;
}

uint8_t TWorld::RemoveFromGuild(Player& player, GuildRecord& guild, uint8_t rank,
                                const std::string& name) {
  // The target is looked up before the player's rights are checked, so an unknown name answers
  // kRemoveNotAMember to any rank.
  GuildMemberRecord* target = TGuildRoster::MemberNamed(guild, name);
  if (!target) {
    Log(player.Session, "removal of one who is not a guild member");
    return kRemoveNotAMember;
  }
  if (target->Character == player.Character.Id) {
    Log(player.Session, "removal of oneself from the guild");
    return kRemoveOther;
  }
  // Lacking the right and naming a member not ranked lower share one code. A rank-3 member may
  // remove ranks 4 to 11; a rank-4 member may remove no one.
  if (!MayRemoveMembers(rank) || target->Rank <= rank) {
    Log(player.Session, "removal of a guild member not ranked lower, or by a rank that may not");
    return kRemoveTargetNotLower;
  }
  // The id is kept because Guilds.Remove erases the member record that target points to.
  const int64_t removed = target->Character;
  Guilds.Remove(guild, removed);
  SaveGuild(guild);
  Log(player.Session, "removed " + name + " from guild " + guild.Tag);
  SendMembership(removed, kMembershipNone);
  return kDone;
}

// The id and the members are copied before Guilds.Disband erases the record; the funds are logged
// because nothing else keeps them.
void TWorld::DisbandGuild(GuildRecord& guild) {
  const int64_t id = guild.Id;
  const std::vector<GuildMemberRecord> members = guild.Members;
  LogInfo("world", "guild " + guild.Tag + " disbanded with " + std::to_string(guild.Funds) +
                       " gold in its funds");
  Guilds.Disband(id);
  // The store deletion runs on the worker; the task returns nothing on success, or a function that
  // logs the failure.
  StoreWork.Submit([this, id]() -> std::function<void()> {
    if (Store.DeleteGuild(id)) return {};
    return [id] { LogError("world", "guild " + std::to_string(id) + " was not deleted"); };
  });
  // The roster no longer knows these characters, so each one in the game is told it has no guild.
  for (const GuildMemberRecord& m : members) SendMembership(m.Character, kMembershipNone);
}
