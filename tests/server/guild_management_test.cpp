// Managing a guild on the dev server: ranks given by the rank rules, the owner handing the
// guild over, rank names, removing members, disbanding, deposits that move gold exactly once,
// gold neither made nor lost across joins and deposits, and hostile requests.
#include "tests/server/guild_fixture.h"

namespace {

using RankList = std::vector<std::pair<std::string, int>>;

// Every "66 N result R" line answers a management request: N is its kind (0 description, 1 rank
// names, 2 assignment, 3 removal, 4 disband, as these tests send them) and R its outcome, 0
// meaning done.
TEST_F(GuildTest, RanksAreGivenOnlyByTheRankRules) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Assign("Mary", "Tomas", 4);  // rank 3 on the wire: gives 7 and lower
  EXPECT_EQ(Told("Mary"), (Lines{"66 2 result 0"}));
  // The member whose rank changed is told the new wire rank together with its name.
  EXPECT_EQ(Told("Tomas"), (Lines{"63 rank 3 Captain"}));
  struct Case {
    const char* Who;
    const char* Member;
    uint8_t Rank;  // as the form shows it
    const char* Result;
  };
  // Outcomes seen here: 1 for a target not ranked below the giver, 2 for a rank the giver may not
  // give or one past 12, 3 for naming oneself or for a giver whose rank gives nothing, and 4 for
  // no such member. Lena gets 3 and not 1 although Tomas outranks her, so that check comes first.
  const Case cases[] = {
      {"Tomas", "Lena", 7, "66 2 result 2"},   // above what rank 3 gives
      {"Tomas", "Mary", 12, "66 2 result 1"},  // not ranked lower
      {"Tomas", "Nobody", 12, "66 2 result 4"}, {"Tomas", "Tomas", 12, "66 2 result 3"},
      {"Lena", "Tomas", 12, "66 2 result 3"},  // rank 11 gives nothing
      {"Mary", "Lena", 13, "66 2 result 2"},   // no such rank
      {"Mary", "Lena", 16, "66 2 result 2"},
  };
  for (const Case& c : cases) {
    Assign(c.Who, c.Member, c.Rank);
    EXPECT_EQ(Told(c.Who), (Lines{c.Result})) << c.Who << " " << c.Member << " " << int{c.Rank};
    // A refused assignment tells the target nothing; Nobody has no client, so Lena's lines are
    // checked in that case.
    EXPECT_TRUE(Told(c.Member == std::string("Nobody") ? "Lena" : c.Member).empty());
  }
  // Form 8 is wire rank 7, the first rank FirstGivableRank allows rank 3, so this passes where
  // form 7 was refused.
  Assign("Tomas", "Lena", 8);
  EXPECT_EQ(Told("Tomas"), (Lines{"66 2 result 0"}));
  EXPECT_EQ(Told("Lena"), (Lines{"63 rank 7 Guardian"}));
  EXPECT_EQ(Ranks("MW"), (RankList{{"Mary", 0}, {"Tomas", 3}, {"Lena", 7}}));
}

TEST_F(GuildTest, TheOwnerHandsTheGuildOverAndDropsToRankTwo) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  // Form rank 1 is wire rank 0: giving it hands the guild to Lena, and Mary drops to wire rank 1,
  // the form's second.
  Assign("Mary", "Lena", 1);
  EXPECT_EQ(Told("Mary"), (Lines{"63 rank 1 Leader", "66 2 result 0"}));
  EXPECT_EQ(Told("Lena"), (Lines{"63 rank 0 Owner"}));
  EXPECT_EQ(Ranks("MW"), (RankList{{"Lena", 0}, {"Mary", 1}, {"Tomas", 11}}));
  // Mary no longer disbands, and may leave; Lena may not.
  GuildManageRequest disband;
  disband.Code = guild_manage::kDisband;
  // Only the owner disbands, so Mary, now at rank 1, gets result 1.
  Manage("Mary", disband);
  EXPECT_EQ(Told("Mary"), (Lines{"66 4 result 1"}));
  Leave("Lena");
  EXPECT_EQ(Only(Told("Lena"), "104 "),
            (Lines{"104 [Warning] The owner can't leave the guild; disband it or hand it over "
                   "first."}));
  Leave("Mary");
  // "63 none" is the status line of someone in no guild.
  EXPECT_EQ(Told("Mary"), (Lines{"63 none"}));
  EXPECT_EQ(Ranks("MW"), (RankList{{"Lena", 0}, {"Tomas", 11}}));
}

TEST_F(GuildTest, RankNamesAreRenamedFromTheFirstRankOneGives) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  GuildManageRequest rename;
  rename.Code = guild_manage::kRankNames;
  for (int r = 1; r <= 12; ++r) rename.RankNames.push_back("Rank " + std::to_string(r));
  Manage("Mary", rename);
  // The owner's form covers all twelve ranks, so her own status line and Tomas's at rank 11 are
  // sent again with the new names.
  EXPECT_EQ(Told("Mary"), (Lines{"63 rank 0 Rank 1", "66 1 result 0"}));
  EXPECT_EQ(Told("Tomas"), (Lines{"63 rank 11 Rank 12"}));
  // Rank 1 names ranks 3 to 12 on its form: ten names.
  Assign("Mary", "Tomas", 2);
  LookAll();
  // Twelve names against a ten-name form are refused as a whole.
  Manage("Tomas", rename);
  EXPECT_EQ(Told("Tomas"), (Lines{"66 1 result 1"}));
  // Dropping "Rank 1" and "Rank 2" lines the names up with wire ranks 2 to 11, so "Rank 3" lands
  // on rank 2 as before and only rank 11 really changes, to "Newcomer".
  rename.RankNames.erase(rename.RankNames.begin(), rename.RankNames.begin() + 2);
  rename.RankNames.back() = "Newcomer";
  Manage("Tomas", rename);
  EXPECT_EQ(Told("Tomas"), (Lines{"66 1 result 0"}));
  // Lena at rank 11 hears her new rank name; Mary, whose rank name is unchanged, hears nothing.
  EXPECT_EQ(Told("Lena"), (Lines{"63 rank 11 Newcomer"}));
  EXPECT_TRUE(Told("Mary").empty());
  // Punctuation, an empty name and blanks alone all fail IsRankName, and one bad name refuses the
  // whole list.
  for (const std::string bad : {"Bad!", "", "   "}) {
    rename.RankNames.back() = bad;
    Manage("Tomas", rename);
    EXPECT_EQ(Told("Tomas"), (Lines{"66 1 result 1"})) << bad;
  }
  // Rank 11 renames nothing.
  Manage("Lena", rename);
  EXPECT_EQ(Told("Lena"), (Lines{"66 1 result 1"}));
  const std::optional<GuildRecord> guild = Stored("MW");
  // Ranks 0 and 1 keep the owner's names, since they lie above what rank 1 may rename.
  EXPECT_EQ(guild->RankNames[0], "Rank 1");
  EXPECT_EQ(guild->RankNames[1], "Rank 2");
  EXPECT_EQ(guild->RankNames[11], "Newcomer");
}

TEST_F(GuildTest, TheDescriptionIsChangedByTheTopRanksOnly) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  GuildManageRequest describe;
  describe.Code = guild_manage::kDescription;
  describe.Description = "Hi";
  Manage("Mary", describe);
  // The owner herself is refused "Hi", so this result 1 comes from the text, while Tomas at rank
  // 11 is refused by his rank.
  EXPECT_EQ(Told("Mary"), (Lines{"66 0 result 1"}));
  describe.Description = "Wardens of the meadow.";
  Manage("Tomas", describe);
  EXPECT_EQ(Told("Tomas"), (Lines{"66 0 result 1"}));
  Manage("Mary", describe);
  EXPECT_EQ(Told("Mary"), (Lines{"66 0 result 0"}));
  EXPECT_EQ(Stored("MW")->Description, "Wardens of the meadow.");
}

TEST_F(GuildTest, OnlyMembersRankedLowerAreRemoved) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Assign("Mary", "Tomas", 4);
  LookAll();
  struct Case {
    const char* Who;
    const char* Member;
    const char* Result;
  };
  // Removal outcomes: 1 for a target not ranked below the remover, 2 for oneself, 3 for a name not
  // in the guild.
  const Case cases[] = {
      {"Tomas", "Mary", "66 3 result 1"},
      {"Tomas", "Tomas", "66 3 result 2"},
      {"Tomas", "Nobody", "66 3 result 3"},
      {"Lena", "Tomas", "66 3 result 1"},
  };
  for (const Case& c : cases) {
    RemoveFromGuild(c.Who, c.Member);
    EXPECT_EQ(Told(c.Who), (Lines{c.Result})) << c.Who << " " << c.Member;
  }
  // The member is found although the name is written in lower case.
  RemoveFromGuild("Tomas", "lena");
  EXPECT_EQ(Told("Tomas"), (Lines{"66 3 result 0"}));
  EXPECT_EQ(Told("Lena"), (Lines{"63 none"}));
  EXPECT_EQ(Ranks("MW"), (RankList{{"Mary", 0}, {"Tomas", 3}}));
  // Removed, she may be taken in again at once.
  Deposit("Mary", 1000);
  Apply("Lena", "MW", "Tomas");
  AnswerApplicant("Tomas", true, "Lena");
  EXPECT_EQ(Only(Told("Lena"), "67 "), (Lines{"67 code 0"}));
}

TEST_F(GuildTest, DisbandingRemovesEveryoneAndFreesTheNames) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  // Giving the guild funds first makes the refounded guild's zero funds show that nothing carries
  // over.
  Deposit("Mary", 1000);
  LookAll();
  GuildManageRequest disband;
  disband.Code = guild_manage::kDisband;
  Manage("Tomas", disband);
  EXPECT_EQ(Told("Tomas"), (Lines{"66 4 result 1"}));
  Manage("Mary", disband);
  EXPECT_EQ(Told("Mary"), (Lines{"63 none", "66 4 result 0"}));
  for (const char* name : {"Tomas", "Lena"}) EXPECT_EQ(Told(name), (Lines{"63 none"})) << name;
  EXPECT_FALSE(Stored("MW"));
  Lookup("Mary", false, "MW");
  // "64 code 1" answers a lookup of a tag no guild holds.
  EXPECT_EQ(Told("Mary"), (Lines{"64 code 1"}));
  // The party founds again under the same names.
  Found("Mary", "MW", "Meadow Wardens");
  EXPECT_EQ(Only(Told("Mary"), "63 "), (Lines{"63 member of Meadow Wardens [MW] rank 0 Owner"}));
  EXPECT_EQ(Stored("MW")->Funds, 0);
}

TEST_F(GuildTest, ADepositMovesGoldExactlyOnceAndIsSavedWithTheCharacter) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Deposit("Mary", 1200);
  // Mary's 30000, less the 5000 founding fee and this 1200, leaves 23800.
  EXPECT_EQ(Told("Mary"), (Lines{"42 removed 0 x1200",
                                 "104 [Information] You deposited 1200 gold; the guild now holds "
                                 "1200."}));
  EXPECT_EQ(Held("Mary", kGold), 23800u);
  EXPECT_EQ(StoredGold("Mary"), 23800u);
  EXPECT_EQ(Stored("MW")->Funds, 1200);
  // Nothing, more than held, or away from the guild master: nothing moves.
  now += 2000;
  Deposit("Mary", 0);
  // Tomas holds 2000, one short of the amount.
  Deposit("Tomas", 2001);
  for (int i = 0; i < 6; ++i) StepOf(C("Lena"), "Lena", 1);
  Deposit("Lena", 100);
  LookAll();
  EXPECT_EQ(Held("Mary", kGold), 23800u);
  EXPECT_EQ(Held("Tomas", kGold), 2000u);
  EXPECT_EQ(Held("Lena", kGold), 2000u);
  EXPECT_EQ(Stored("MW")->Funds, 1200);
  // Without a guild: nothing either.
  Leave("Tomas");
  Deposit("Tomas", 100);
  EXPECT_EQ(Held("Tomas", kGold), 2000u);
  EXPECT_EQ(Stored("MW")->Funds, 1200);
}

TEST_F(GuildTest, GoldIsNeitherMadeNorLostButByTheFees) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  // Each call sums the stored gold and the live held gold, each with the stored funds, and
  // requires the two to agree, so a move seen in play but not saved fails here.
  auto total = [&] {
    uint64_t gold = 0;
    for (const char* name : {"Mary", "Tomas", "Lena"}) gold += StoredGold(name);
    if (auto guild = Stored("MW")) gold += static_cast<uint64_t>(guild->Funds);
    uint64_t held = 0;
    for (const char* name : {"Mary", "Tomas", "Lena"}) held += Held(name, kGold);
    if (auto guild = Stored("MW")) held += static_cast<uint64_t>(guild->Funds);
    EXPECT_EQ(gold, held);
    return gold;
  };
  const uint64_t start = total();
  // 30000 for Mary and 2000 each for Tomas and Lena.
  EXPECT_EQ(start, 34000u);
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  EXPECT_EQ(total(), start - 5000);
  Deposit("Mary", 3000);
  // Both 700 deposits go through, leaving Tomas 600.
  Deposit("Tomas", 700);
  Deposit("Tomas", 700);
  EXPECT_EQ(total(), start - 5000);
  // Lena leaves and is taken in again by Mary (the funds pay), then by Tomas at rank 6.
  Leave("Lena");
  // Mary at rank 0 does not pay the fee herself, so it leaves the funds and the total falls by
  // 1000.
  Apply("Lena", "MW", "Mary");
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_EQ(total(), start - 6000);
  // Form 7 is wire rank 6, which may recruit and pays the fee from its own gold.
  Assign("Mary", "Tomas", 7);
  Leave("Lena");
  Apply("Lena", "MW", "Tomas");
  AnswerApplicant("Tomas", false, "Lena");
  EXPECT_EQ(total(), start - 6000);
  Apply("Lena", "MW", "Tomas");
  AnswerApplicant("Tomas", true, "Lena");
  // Tomas had 600 left: refused, nothing moves.
  EXPECT_EQ(total(), start - 6000);
  Apply("Lena", "MW", "Mary");
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_EQ(total(), start - 7000);
  Deposit("Lena", 1500);
  EXPECT_EQ(total(), start - 7000);
  LookAll();
  // 3000 and 1400 deposited, two 1000 fees taken when Mary accepted, and Lena's 1500: 3900.
  EXPECT_EQ(Stored("MW")->Funds, 3000 + 1400 - 1000 - 1000 + 1500);
}

TEST_F(GuildTest, HostileGuildRequestsAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Deposit("Mary", 1000);
  LookAll();
  auto raw = [&](const std::string& name, uint8_t kind, std::vector<uint8_t> bytes) {
    auto payload = NewPayload();
    // Each byte is written as eight bits, so the payload ends right after the given bytes.
    for (uint8_t b : bytes) payload->WriteBits(b, 8);
    Send(name, kind, std::move(payload));
  };
  // Empty payloads, a membership code 3, management codes 5 and 15, a deposit cut short.
  for (uint8_t kind :
       {client_kind::kGuildLookup, client_kind::kGuildMembership, client_kind::kGuildManage,
        client_kind::kGuildDeposit, client_kind::kGuildJoinAnswer}) {
    raw("Lena", kind, {});
  }
  raw("Mary", client_kind::kGuildMembership, {0xFF});
  raw("Mary", client_kind::kGuildManage, {0x5F});
  raw("Mary", client_kind::kGuildManage, {0xFF});
  raw("Mary", client_kind::kGuildDeposit, {0x01, 0x02});
  // Answers nobody waits for, and a join request to oneself's own guild by its owner.
  AnswerApplicant("Tomas", true, "Lena");
  AnswerApplicant("Mary", true, "Nobody");
  Apply("Mary", "MW", "Mary");
  for (const char* name : {"Mary", "Tomas", "Lena"}) {
    Lines guild_lines;
    for (const std::string& line : Told(name)) {
      // A line is kept when it begins with one of the guild message kinds; rfind at 0 tests the
      // prefix.
      for (const char* kind : {"63 ", "64 ", "66 ", "67 ", "68 ", "120 "}) {
        if (line.rfind(kind, 0) == 0) guild_lines.push_back(line);
      }
    }
    // Only Mary's join request to her own guild is answered, with "67 code 1"; every other request
    // leaves no guild line.
    EXPECT_EQ(guild_lines, (name == std::string("Mary") ? Lines{"67 code 1"} : Lines{})) << name;
  }
  EXPECT_EQ(Ranks("MW"), (RankList{{"Mary", 0}, {"Tomas", 11}, {"Lena", 11}}));
  EXPECT_EQ(Stored("MW")->Funds, 1000);
  // 30000 less the 5000 fee and the 1000 deposit: none of these requests moved any gold.
  EXPECT_EQ(Held("Mary", kGold), 24000u);
}

}  // namespace
