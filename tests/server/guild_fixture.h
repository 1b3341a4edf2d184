#pragma once

// Mary, Tomas and Lena on the meadow with Hale, the guild master, at (3, 1), in reach of
// everyone who joins at (1, 1); Mary carries 30,000 gold, the others 2,000. Founding takes a
// party of three and 5,000 gold, accepting a member 1,000. The requests a client sends about
// guilds, and the guilds as the store keeps them.

#include <optional>

#include "protocol/action_requests.h"
#include "protocol/guild_messages.h"
#include "tests/server/social_fixture.h"

inline constexpr uint32_t kHale = 1;
inline constexpr uint8_t kGuildRegistrar = 149;

class GuildTest : public SocialTest {
 protected:
  static WorldOptions GuildOptions() {
    WorldOptions options = Calm();
    options.GuildFoundingParty = 3;
    options.GuildFoundingFee = 5000;
    options.GuildJoinFee = 1000;
    return options;
  }

  void StartGuilds(WorldOptions options = GuildOptions()) {
    Residents = {{3, 1, kGuildRegistrar, 0, "Hale", "guild", "", 0, 0, ""}};
    Start(options, [](const std::string& name, CharacterRecord& c) {
      for (InventoryEntry& e : c.Items) {
        if (e.Type == kGold) e.Amount = name == "Mary" ? 30000 : 2000;
      }
    });
  }

  void Talk(const std::string& name) { Send(name, client_kind::kTalk, TalkRequestPayload(kHale)); }
  void TalkAll() {
    for (const char* name : {"Mary", "Tomas", "Lena"}) Talk(name);
    LookAll();
  }
  void Found(const std::string& name, const std::string& tag, const std::string& guild,
             const std::string& description = "Friends of the meadow.") {
    GuildMembershipRequest request;
    request.Code = guild_membership::kCreate;
    request.Tag = tag;
    request.Name = guild;
    request.Description = description;
    Send(name, client_kind::kGuildMembership, GuildMembershipRequestPayload(request));
  }
  // Each a little later, past the limit on join requests.
  void Apply(const std::string& name, const std::string& tag, const std::string& recruiter) {
    now += 2000;
    GuildMembershipRequest request;
    request.Code = guild_membership::kJoin;
    request.Tag = tag;
    request.Recruiter = recruiter;
    Send(name, client_kind::kGuildMembership, GuildMembershipRequestPayload(request));
  }
  void AnswerApplicant(const std::string& name, bool accept, const std::string& applicant) {
    Send(name, client_kind::kGuildJoinAnswer, GuildJoinAnswerPayload({accept, applicant}));
  }
  void Leave(const std::string& name) {
    GuildMembershipRequest request;
    request.Code = guild_membership::kLeave;
    Send(name, client_kind::kGuildMembership, GuildMembershipRequestPayload(request));
  }
  void Lookup(const std::string& name, bool members, const std::string& tag) {
    Send(name, client_kind::kGuildLookup, GuildLookupPayload({members, tag}));
  }
  void Manage(const std::string& name, const GuildManageRequest& request) {
    Send(name, client_kind::kGuildManage, GuildManageRequestPayload(request));
  }
  // `rank` as the form shows it, 1..12.
  void Assign(const std::string& name, const std::string& member, uint8_t rank) {
    GuildManageRequest request;
    request.Code = guild_manage::kAssign;
    request.Member = member;
    request.Rank = rank;
    Manage(name, request);
  }
  void RemoveFromGuild(const std::string& name, const std::string& member) {
    GuildManageRequest request;
    request.Code = guild_manage::kRemove;
    request.Member = member;
    Manage(name, request);
  }
  void Deposit(const std::string& name, uint32_t gold) {
    Send(name, client_kind::kGuildDeposit, GuildDepositPayload(gold));
  }

  // Mary, leading a party of the three, founds the Meadow Wardens [MW].
  void FoundWardens() {
    MakeParty();
    if (HasFatalFailure()) return;
    TalkAll();
    Found("Mary", "MW", "Meadow Wardens");
    LookAll();
    ASSERT_TRUE(Stored("MW"));
  }

  // The guild as the store keeps it once every save is made.
  std::optional<GuildRecord> Stored(const std::string& tag) {
    Settle();
    for (GuildRecord& guild : store->LoadGuilds()) {
      if (guild.Tag == tag) return std::move(guild);
    }
    return std::nullopt;
  }
  // Each member's name and rank, in the store's order.
  std::vector<std::pair<std::string, int>> Ranks(const std::string& tag) {
    std::vector<std::pair<std::string, int>> ranks;
    if (auto guild = Stored(tag)) {
      for (const GuildMemberRecord& m : guild->Members) ranks.emplace_back(m.Name, m.Rank);
    }
    return ranks;
  }
  // Gold as the store keeps it.
  uint32_t StoredGold(const std::string& name) {
    Settle();
    std::optional<CharacterRecord> c = store->LoadCharacter(PlayerOf(name)->Character.Id);
    return c ? AmountHeld(c->Items, kGold) : 0;
  }
};
