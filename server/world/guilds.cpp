// Guilds. A guild master (a resident of role "guild") opens the services; every request of
// its window needs it in reach. Anyone may look a guild up; only members see who is in it.
// A player asks a recruiter of a guild, present near it, to be accepted; the recruiter's yes
// is checked again (both still there, the applicant still guildless, the fee payable) before
// the applicant joins at the lowest rank. A party's leader founds a guild for the whole party
// and pays the founding fee. Members deposit gold into their guild's funds. Gold changes hands
// with a guild only together with the character's save in one transaction, and is never made
// or lost except by the fees: founding, accepting a member, and what a disbanded guild held.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "data/item_table.h"
#include "library/log.h"
#include "protocol/guild_messages.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/npc_interaction.h"
#include "server/world/character_state.h"
#include "server/world/guild_rules.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Outcomes of a join request (kind 67).
constexpr uint8_t kJoinAccepted = 0;
// kJoinRefused covers both a recruiter's no and an applicant who is already in a guild.
constexpr uint8_t kJoinRefused = 1;
constexpr uint8_t kNoSuchGuild = 2;
constexpr uint8_t kNotARecruiter = 3;
constexpr uint8_t kRecruiterAbsent = 4;
constexpr uint8_t kGuildTooPoor = 5;
// Why a guild was not founded (kind 120).
constexpr uint8_t kPartyTooSmall = 1;
// Codes of the not-founded message; the checks in FoundGuild choose among them in a fixed order.
constexpr uint8_t kPartyInGuild = 2;
constexpr uint8_t kInvalidNames = 3;
constexpr uint8_t kNameInUse = 4;
constexpr uint8_t kTagInUse = 5;
constexpr uint8_t kFounderTooPoor = 6;
constexpr uint8_t kPartyAbsent = 7;
// Lookup results (kind 64).
constexpr uint8_t kLookupDone = 0;
constexpr uint8_t kLookupUnknown = 1;
constexpr uint8_t kLookupMembersOnly = 2;
constexpr uint8_t kLookupRefused = 3;
// Membership kinds (kind 63).
constexpr uint8_t kMembershipNone = 0;
constexpr uint8_t kMembershipFull = 1;
// Kinds sent to SendMembership; it replaces any of them with none when the character has no guild.
constexpr uint8_t kMembershipRank = 2;
// A lookup's lines stay well inside the client's buffer for long messages.
constexpr size_t kLookupBudget = 4000;

// Seconds since the epoch; stored as a guild's Created time and shown as a date by
// GuildDetailLines.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Works on the store directly, before play: repaired guilds are saved again and left-out guilds
// deleted. A failed delete is not reported.
void TWorld::LoadGuilds() {
  std::vector<GuildRecord> changed;
  std::vector<int64_t> dropped;
  Guilds.Load(Store.LoadGuilds(), &changed, &dropped);
  for (const GuildRecord& guild : changed) {
    if (!Store.SaveGuild(guild)) LogWarning("world", "guild " + guild.Tag + " was not saved");
  }
  for (int64_t id : dropped) Store.DeleteGuild(id);
}

// Drops a deleted character from its guild: when the last member goes the guild is disbanded, and
// when the owner goes the guild is handed on.
void TWorld::ForgetCharacter(int64_t character) {
  // The store drops the character's offers and earnings with it.
  Market.ForgetCharacter(character);
  GuildRecord* guild = Guilds.Of(character);
  if (!guild) return;
  // Read before Remove, which erases the member record.
  const bool owned = TGuildRoster::Member(*guild, character)->Rank == kGuildOwnerRank;
  Guilds.Remove(*guild, character);
  if (guild->Members.empty()) return DisbandGuild(*guild);
  if (owned) {
    // The first of the highest rank left: the longest in it among its equals.
    auto heir = std::min_element(
        guild->Members.begin(), guild->Members.end(),
        [](const GuildMemberRecord& a, const GuildMemberRecord& b) { return a.Rank < b.Rank; });
    // The old owner is already gone, so making the heir the owner keeps exactly one owner.
    heir->Rank = kGuildOwnerRank;
    LogInfo("world", "guild " + guild->Tag + " passed to " + heir->Name +
                         " as its owner's character was deleted");
    SendMembership(heir->Character, kMembershipRank);
  }
  // Saved in both cases, so the store also loses the deleted member.
  SaveGuild(*guild);
}

void TWorld::OpenGuildMaster(Player& player, const WorldNpc& master) {
  // Remembered so that each later request of the window can check, through AtGuildMaster, that
  // this master is still in reach.
  player.GuildMaster = master.Id;
  SendPayload(player.Session, server_kind::kNpcInteraction,
              TitledInteractionPayload(npc_service::kGuildMaster, master.Id, "Guild master"));
}

bool TWorld::AtGuildMaster(Player& player, const char* request) {
  // On failure the remembered master is cleared, so the player has to open a guild master again.
  if (player.GuildMaster != 0 && ServiceNpc(player, player.GuildMaster, "guild")) return true;
  player.GuildMaster = 0;
  Refuse(player, request);
  Notice(player, "[Information] Speak to a guild master first.");
  return false;
}

bool TWorld::InGuildPresence(const Player& a, const Player& b) const {
  const CharacterRecord &ca = a.Character, &cb = b.Character;
  // A square, not a circle: the same map and each axis within range. With a range of 10, (5,5) and
  // (15,14) are present to each other, but (5,5) and (16,5) are not.
  return a.Present && b.Present && ca.Map == cb.Map &&
         std::abs(int32_t{ca.X} - cb.X) <= Options.GuildPresenceRange &&
         std::abs(int32_t{ca.Y} - cb.Y) <= Options.GuildPresenceRange;
}

// The message is built from the roster as it is now, so a character in no guild gets none whatever
// kind was asked for; a character not in the game gets nothing.
void TWorld::SendMembership(int64_t character, uint8_t kind) {
  Player* player = PlayerOfCharacter(character);
  if (!player) return;
  GuildMembership membership;
  GuildRecord* guild = Guilds.Of(character);
  const GuildMemberRecord* member = guild ? TGuildRoster::Member(*guild, character) : nullptr;
  if (!member) {
    membership.Kind = kMembershipNone;
  } else {
    membership.Kind = kind;
    membership.Name = guild->Name;
    membership.Tag = guild->Tag;
    membership.Rank = member->Rank;
    membership.RankName = guild->RankNames[member->Rank];
  }
  SendPayload(player->Session, server_kind::kGuildMembership, GuildMembershipPayload(membership));
  // Those who see the player see its new tag.
  if (membership.Kind != kMembershipRank) ShowNewLook(*player);
}

std::string TWorld::GuildTagOf(int64_t character) {
  const GuildRecord* guild = Guilds.Of(character);
  // Empty when the character has no guild.
  return guild ? guild->Tag : std::string();
}

void TWorld::FillGuild(WelcomeMessage& welcome, int64_t character) {
  GuildRecord* guild = Guilds.Of(character);
  const GuildMemberRecord* member = guild ? TGuildRoster::Member(*guild, character) : nullptr;
  // A guildless character leaves the welcome's guild fields untouched.
  if (!member) return;
  welcome.InGuild = true;
  welcome.GuildName = guild->Name;
  welcome.GuildTag = guild->Tag;
  welcome.GuildRank = member->Rank;
  welcome.RankName = guild->RankNames[member->Rank];
}

// Each character's record is copied now and stamped as saved. The guild goes into the task by
// value, so any later change waits for the next save.
void TWorld::SaveGuild(const GuildRecord& guild, const std::vector<Player*>& characters) {
  std::vector<CharacterRecord> snapshots;
  const uint64_t now = Server.NowMs();
  for (Player* p : characters) {
    p->LastSavedAt = now;
    snapshots.push_back(p->Character);
  }
  StoreWork.Submit([this, guild, snapshots = std::move(snapshots)]() -> std::function<void()> {
    if (Store.SaveGuild(guild, snapshots)) return {};
    return [tag = guild.Tag] { LogError("world", "guild " + tag + " was not saved"); };
  });
}

void TWorld::OnGuildLookup(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "guild lookup");
  if (!player) return;
  const std::optional<GuildLookup> lookup = ReadGuildLookup(payload);
  if (!lookup) return Refuse(*player, "guild lookup malformed");
  auto answer = [&](uint8_t code, std::vector<std::string> lines = {}) {
    SendPayload(id, server_kind::kGuildLookupResult,
                GuildLookupResultPayload({code, std::move(lines)}));
  };
  // The client waits for an answer.
  if (!AtGuildMaster(*player, "guild lookup away from a guild master")) {
    return answer(kLookupRefused);
  }
  // The tag is matched in any letter case.
  GuildRecord* guild = Guilds.ByTag(lookup->Tag);
  if (!guild) {
    Log(id, "lookup of an unknown guild");
    return answer(kLookupUnknown);
  }
  const bool member = TGuildRoster::Member(*guild, player->Character.Id) != nullptr;
  // Anyone at a guild master may see the details; the funds appear only when the asker is a
  // member.
  if (!lookup->Members) return answer(kLookupDone, GuildDetailLines(*guild, member));
  if (!member) {
    Log(id, "member list of another guild");
    return answer(kLookupMembersOnly);
  }
  answer(kLookupDone, GuildMemberLines(*guild, kLookupBudget));
}

// Joining, leaving and founding share this message. Unlike management, a refusal at the guild
// master sends no result code.
void TWorld::OnGuildMembership(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "guild membership request");
  if (!player) return;
  const std::optional<GuildMembershipRequest> request = ReadGuildMembershipRequest(payload);
  // The switch's default founds a guild, so every code above kCreate has to stop here.
  if (!request || request->Code > guild_membership::kCreate) {
    return Refuse(*player, "guild membership request malformed");
  }
  if (!AtGuildMaster(*player, "guild membership request away from a guild master")) return;
  switch (request->Code) {
    case guild_membership::kJoin:
      return AskToJoinGuild(*player, request->Tag, request->Recruiter);
    case guild_membership::kLeave:
      return LeaveGuild(*player);
    default:
      return FoundGuild(*player, *request);
  }
}

void TWorld::AskToJoinGuild(Player& player, const std::string& tag, const std::string& recruiter) {
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(player, why, false, server_kind::kGuildJoinResult, GuildCodePayload(code));
  };
  const uint64_t now = Server.NowMs();
  if (now < player.NextGuildRequestAt) {
    Log(player.Session, "guild join request too soon after the last");
    Notice(player, "[Warning] Please wait a moment before asking again.");
    return;
  }
  // The next allowed time is set once the wait has passed, so a request refused below still counts
  // toward the limit.
  player.NextGuildRequestAt = now + Options.PlayerRequestMs;
  GuildRecord* guild = Guilds.ByTag(tag);
  if (!guild) return refuse(kNoSuchGuild, "guild join request for an unknown guild");
  // The recruiter is named in any letter case and must hold a rank that MayRecruit allows, 0 to 6.
  const GuildMemberRecord* member = TGuildRoster::MemberNamed(*guild, recruiter);
  if (!member || !MayRecruit(member->Rank)) {
    return refuse(kNotARecruiter, "guild join request to one who does not recruit for it");
  }
  Player* asked = PlayerOfCharacter(member->Character);
  if (!asked || !InGuildPresence(player, *asked)) {
    return refuse(kRecruiterAbsent, "guild join request to a recruiter not present");
  }
  // An applicant already in a guild is checked only after the recruiter, so an unknown guild or an
  // absent recruiter answers first.
  if (Guilds.Of(player.Character.Id)) {
    return refuse(kJoinRefused, "guild join request by a guild member");
  }
  // A new request replaces the pending one, so only the latest recruiter asked can answer.
  player.JoinRecruiter = asked->Character.Id;
  player.JoinGuild = guild->Id;
  // The recruiter gets the applicant's name, and its answer finds the request by that name.
  SendPayload(asked->Session, server_kind::kGuildJoinRequest,
              GuildApplicantPayload(player.Character.Name));
}

void TWorld::OnGuildJoinAnswer(SessionId id, TBitStream& payload) {
  Player* recruiter = Entered(id, "guild join answer");
  if (!recruiter) return;
  const std::optional<GuildJoinAnswer> answer = ReadGuildJoinAnswer(payload);
  if (!answer) return Refuse(*recruiter, "guild join answer malformed");
  Player* applicant = PlayerNamed(answer->Applicant);
  // The applicant may have left the game or asked another recruiter meanwhile.
  if (!applicant || applicant->JoinRecruiter != recruiter->Character.Id) {
    return Log(id, "guild join answer to no open request");
  }
  const int64_t guild_id = applicant->JoinGuild;
  // The request is closed before any check, so every answer ends it, whether a refusal, a failed
  // check or an acceptance; the applicant has to ask again.
  applicant->JoinRecruiter = 0;
  applicant->JoinGuild = 0;
  auto tell = [&](uint8_t code, const char* why) {
    Log(id, why);
    SendPayload(applicant->Session, server_kind::kGuildJoinResult, GuildCodePayload(code));
  };
  if (!answer->Accept) return tell(kJoinRefused, "guild join request refused");
  // Looked up again by id: the guild may have been disbanded meanwhile, and the recruiter may have
  // left it or changed rank.
  GuildRecord* guild = Guilds.Find(guild_id);
  const GuildMemberRecord* member =
      guild ? TGuildRoster::Member(*guild, recruiter->Character.Id) : nullptr;
  if (!member || !MayRecruit(member->Rank)) {
    return tell(kNotARecruiter, "guild join accepted by one who no longer recruits for it");
  }
  if (!InGuildPresence(*applicant, *recruiter)) {
    return tell(kRecruiterAbsent, "guild join accepted out of sight");
  }
  if (Guilds.Of(applicant->Character.Id)) {
    return tell(kJoinRefused, "guild join accepted for a guild member");
  }
  const uint32_t fee = Options.GuildJoinFee;
  const bool recruiter_pays = RecruiterPaysFee(member->Rank);
  // A rank-6 recruiter pays from its own gold, the others pay from the funds. With a fee of 100, a
  // rank-6 recruiter holding 80 gold fails with kGuildTooPoor whatever the funds hold.
  if (recruiter_pays ? AmountHeld(recruiter->Character.Items, kGoldItem) < fee
                     : guild->Funds < int64_t{fee}) {
    return tell(kGuildTooPoor, "guild join accepted without the fee");
  }
  // The applicant is saved with the guild, and the recruiter too when it pays, even at a fee of 0.
  std::vector<Player*> saved = {applicant};
  if (recruiter_pays) {
    if (fee > 0) {
      RemoveItems(recruiter->Character.Items, kGoldItem, fee);
      SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({kGoldItem, fee}));
    }
    saved.push_back(recruiter);
  } else {
    guild->Funds -= fee;
  }
  // The applicant was checked above to be in no guild, so Add places it at the lowest rank.
  Guilds.Add(*guild, {applicant->Character.Id, applicant->Character.Name, kGuildLowestRank});
  SaveGuild(*guild, saved);
  Log(id, "accepted " + applicant->Character.Name + " into guild " + guild->Tag);
  SendPayload(applicant->Session, server_kind::kGuildJoinResult, GuildCodePayload(kJoinAccepted));
  SendMembership(applicant->Character.Id, kMembershipFull);
  SendText(*recruiter, "[Information] " + applicant->Character.Name + " joined the guild.");
}

void TWorld::LeaveGuild(Player& player) {
  GuildRecord* guild = Guilds.Of(player.Character.Id);
  const GuildMemberRecord* member =
      guild ? TGuildRoster::Member(*guild, player.Character.Id) : nullptr;
  if (!member) return Refuse(player, "leaving a guild without being in one");
  // The owner cannot leave, so a guild always keeps an owner; the owner must disband the guild or
  // give rank 0 away first.
  if (member->Rank == kGuildOwnerRank) {
    Log(player.Session, "the owner tried to leave its guild");
    SendText(player,
             "[Warning] The owner can't leave the guild; disband it or hand it over first.");
    return;
  }
  Guilds.Remove(*guild, player.Character.Id);
  SaveGuild(*guild);
  Log(player.Session, "left guild " + guild->Tag);
  SendMembership(player.Character.Id, kMembershipNone);
}

// The checks run in this order, and the first one to fail answers: a leader with a party large
// enough, every member in the game, none in a guild, all present, a valid tag, name and
// description, an unused name and tag, and then the fee.
void TWorld::FoundGuild(Player& player, const GuildMembershipRequest& request) {
  auto refuse = [&](uint8_t code, const char* why) {
    RefuseWith(player, why, false, server_kind::kGuildNotCreated, GuildCodePayload(code));
  };
  const WorldParty* party = PartyOf(player);
  // The party's first member counts as its leader.
  if (!party || party->Members.front() != player.Session ||
      party->Members.size() < Options.GuildFoundingParty) {
    return refuse(kPartyTooSmall, "guild founded without leading a party large enough");
  }
  std::vector<Player*> members;
  for (SessionId member_id : party->Members) {
    Player* member = PlayerAt(member_id);
    if (!member) return refuse(kPartyAbsent, "guild founded by a party with a member gone");
    members.push_back(member);
  }
  for (Player* member : members) {
    if (Guilds.Of(member->Character.Id)) {
      return refuse(kPartyInGuild, "guild founded by a party with a guild member");
    }
  }
  for (Player* member : members) {
    if (!InGuildPresence(player, *member)) {
      return refuse(kPartyAbsent, "guild founded by a party with a member not present");
    }
  }
  if (!IsGuildTag(request.Tag) || !IsGuildName(request.Name) ||
      !IsGuildText(request.Description, kMaxGuildDescriptionLength)) {
    return refuse(kInvalidNames, "guild founded with an invalid tag, name or description");
  }
  // Both checks ignore letter case.
  if (Guilds.NameInUse(request.Name)) return refuse(kNameInUse, "guild name in use");
  if (Guilds.ByTag(request.Tag)) return refuse(kTagInUse, "guild tag in use");
  const uint32_t fee = Options.GuildFoundingFee;
  CharacterRecord& c = player.Character;
  if (AmountHeld(c.Items, kGoldItem) < fee) {
    return refuse(kFounderTooPoor, "guild founded without the fee");
  }
  if (fee > 0) {
    RemoveItems(c.Items, kGoldItem, fee);
    SendPayload(player.Session, server_kind::kItemsRemoved, ItemAmountPayload({kGoldItem, fee}));
  }
  GuildRecord fresh;
  fresh.Tag = request.Tag;
  fresh.Name = request.Name;
  fresh.Description = request.Description;
  fresh.Created = Now();
  fresh.RankNames = DefaultRankNames();
  std::vector<GuildMemberRecord> others;
  for (Player* member : members) {
    // Rank 0 is a placeholder: Create sets the others to the lowest rank and the founder to the
    // owner's rank.
    if (member != &player) others.push_back({member->Character.Id, member->Character.Name, 0});
  }
  GuildRecord& guild = Guilds.Create(std::move(fresh), {c.Id, c.Name, 0}, others);
  // Only the founder's character is saved with the guild, because only the founder's gold changed.
  SaveGuild(guild, {&player});
  LogInfo("world", c.Name + " founded guild " + guild.Tag + " (" + guild.Name + ")");
  for (Player* member : members) SendMembership(member->Character.Id, kMembershipFull);
}

void TWorld::OnGuildDeposit(SessionId id, TBitStream& payload) {
  Player* player = Entered(id, "guild deposit");
  if (!player) return;
  const std::optional<uint32_t> gold = ReadGuildDeposit(payload);
  if (!gold) return Refuse(*player, "guild deposit malformed");
  if (!AtGuildMaster(*player, "guild deposit away from a guild master")) return;
  GuildRecord* guild = Guilds.Of(player->Character.Id);
  if (!guild) return Refuse(*player, "guild deposit without a guild");
  CharacterRecord& c = player->Character;
  // A deposit of zero and a deposit above the gold held are refused alike.
  if (*gold == 0 || *gold > AmountHeld(c.Items, kGoldItem)) {
    Refuse(*player, "guild deposit of no gold or more than held");
    Notice(*player, "[Warning] You don't have that much gold.");
    return;
  }
  // Compared as Funds > INT64_MAX - gold so that the check itself cannot overflow; the deposit is
  // refused when the sum would pass INT64_MAX.
  if (guild->Funds > INT64_MAX - int64_t{*gold}) {
    Refuse(*player, "guild deposit beyond what the funds can count");
    Notice(*player, "[Warning] The guild account can't hold more gold.");
    return;
  }
  RemoveItems(c.Items, kGoldItem, *gold);
  guild->Funds += *gold;
  // The player's snapshot is taken after the gold has left it and goes with the guild, so both
  // sides of the deposit reach the store in one save.
  SaveGuild(*guild, {player});
  SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({kGoldItem, *gold}));
  SendText(*player, "[Information] You deposited " + std::to_string(*gold) +
                        " gold; the guild now holds " + std::to_string(guild->Funds) + ".");
}
