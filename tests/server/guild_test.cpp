// Guilds on the dev server: the guild master's window and its reach, founding with every
// refusal, lookups of details and members, joining through a recruiter who pays or lets the
// guild pay, and leaving.
#include <ctime>

#include "tests/server/guild_fixture.h"

namespace {

// A lookup line split at its " | ".
std::vector<std::string> Parts(const std::string& line) {
  // Splits at each " | " and keeps the text between, so "a | b" gives {"a", "b"}, a line without
  // the separator gives itself alone, and two separators in a row give an empty part.
  std::vector<std::string> parts;
  size_t at = 0;
  while (at != std::string::npos) {
    const size_t next = line.find(" | ", at);
    // When no separator is left, a length of npos takes the rest of the line as the last part.
    parts.push_back(line.substr(at, next == std::string::npos ? next : next - at));
    at = next == std::string::npos ? next : next + 3;
  }
  return parts;
}

TEST_F(GuildTest, TheGuildMasterOpensItsWindowAndItsServicesNeedItInReach) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  Talk("Mary");
  EXPECT_EQ(Told("Mary"), (Lines{"52 service 1 Guild master"}));
  // Tomas never spoke to it: the lookup is answered, refused.
  Lookup("Tomas", false, "MW");
  EXPECT_EQ(Told("Tomas"),
            (Lines{"104 [Information] Speak to a guild master first.", "64 code 3"}));
  // Mary has the window open, so her lookup gets past that check and is answered with code 1,
  // since no guild with tag MW exists yet.
  Lookup("Mary", false, "MW");
  EXPECT_EQ(Told("Mary"), (Lines{"64 code 1"}));
  // Four tiles away the window no longer serves.
  for (int i = 0; i < 6; ++i) StepOf(C("Mary"), "Mary", 1);
  LookAll();
  now += 2000;
  Lookup("Mary", false, "MW");
  // Once Mary has walked off, the lookup is refused with code 3 and her GuildMaster is reset to 0;
  // Only keeps just the lines starting with 64 out of everything told to her.
  EXPECT_EQ(Only(Told("Mary"), "64"), (Lines{"64 code 3"}));
  EXPECT_EQ(PlayerOf("Mary")->GuildMaster, 0u);
}

TEST_F(GuildTest, FoundingMakesTheLeaderOwnerAndTheOthersRecruitsForTheFeeOnce) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  // Mary, the party's leader, pays the founding fee of 5,000 and becomes rank 0 Owner; Tomas and
  // Lena join at rank 11 and pay nothing.
  EXPECT_EQ(Only(EyesOf("Mary").Lines, "42 "), (Lines{"42 removed 0 x5000"}));
  EXPECT_EQ(Only(EyesOf("Mary").Lines, "63 "),
            (Lines{"63 member of Meadow Wardens [MW] rank 0 Owner"}));
  for (const char* name : {"Tomas", "Lena"}) {
    EXPECT_EQ(Only(EyesOf(name).Lines, "63 "),
              (Lines{"63 member of Meadow Wardens [MW] rank 11 Recruit"}))
        << name;
    EXPECT_TRUE(Only(EyesOf(name).Lines, "42 ").empty()) << name;
  }
  // Both the gold Mary holds and the gold saved for her read 30,000 − 5,000 = 25,000, while the
  // guild's funds stay at 0: the fee does not go into them.
  EXPECT_EQ(Held("Mary", kGold), 25000u);
  EXPECT_EQ(StoredGold("Mary"), 25000u);
  const std::optional<GuildRecord> guild = Stored("MW");
  ASSERT_TRUE(guild);
  EXPECT_EQ(guild->Name, "Meadow Wardens");
  EXPECT_EQ(guild->Description, "Friends of the meadow.");
  EXPECT_EQ(guild->Funds, 0);
  EXPECT_EQ(Ranks("MW"),
            (std::vector<std::pair<std::string, int>>{{"Mary", 0}, {"Tomas", 11}, {"Lena", 11}}));
  // Founding again: everyone is in a guild now.
  Found("Mary", "XY", "Other Guild");
  // Code 2 answers a founding by someone already in a guild.
  EXPECT_EQ(Told("Mary"), (Lines{"120 code 2"}));
}

TEST_F(GuildTest, FoundingIsRefusedByItsCodes) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  TalkAll();
  // Alone, then in a party of two: too small.
  Found("Mary", "MW", "Meadow Wardens");
  // Code 1 answers a founder with no party here and, in the first case below, a founder who is not
  // the party's leader.
  EXPECT_EQ(Told("Mary"), (Lines{"120 code 1"}));
  Invite("Mary", "Tomas");
  AnswerParty("Tomas", true, "Mary");
  Invite("Mary", "Lena");
  AnswerParty("Lena", true, "Mary");
  LookAll();
  struct Case {
    const char* Who;
    const char* Tag;
    const char* Name;
    const char* Description;
    const char* Refusal;
  };
  // The last three cases are each refused with code 3: a three-letter tag beside a two-letter
  // name, a doubled space in the name, and a tab in the description.
  const Case cases[] = {
      {"Tomas", "MW", "Meadow Wardens", "", "120 code 1"},  // only the leader founds
      {"Mary", "MWX", "Mw", "", "120 code 3"},
      {"Mary", "MW", "Meadow  Wardens", "", "120 code 3"},
      {"Mary", "MW", "Meadow Wardens", "A\ttab", "120 code 3"},
  };
  for (const Case& c : cases) {
    Found(c.Who, c.Tag, c.Name, c.Description);
    EXPECT_EQ(Told(c.Who), (Lines{c.Refusal})) << c.Tag << " " << c.Name;
  }
  // Lena walks eleven tiles off: not present.
  for (int i = 0; i < 11; ++i) StepOf(C("Lena"), "Lena", 1);
  LookAll();
  // The names are valid now, but Lena is out of reach, so code 7 refuses; nothing is stored and
  // Mary keeps her 30,000.
  Found("Mary", "MW", "Meadow Wardens");
  EXPECT_EQ(Told("Mary"), (Lines{"120 code 7"}));
  EXPECT_FALSE(Stored("MW"));
  EXPECT_EQ(Held("Mary", kGold), 30000u);
}

TEST_F(GuildTest, FoundingNeedsFreeNamesAndTheFee) {
  WorldOptions options = GuildOptions();
  // A founding party of two lets Mary and Tomas found the guild alone, which leaves Lena free to
  // join Tomas's second party.
  options.GuildFoundingParty = 2;
  ASSERT_NO_FATAL_FAILURE(StartGuilds(options));
  TalkAll();
  Invite("Mary", "Tomas");
  AnswerParty("Tomas", true, "Mary");
  Found("Mary", "MW", "Meadow Wardens");
  ASSERT_TRUE(Stored("MW"));
  // Tomas leaves the guild and the party, and leads Lena.
  Leave("Tomas");
  RemoveMember("Tomas", 2);
  Invite("Tomas", "Lena");
  AnswerParty("Lena", true, "Tomas");
  LookAll();
  // Names are checked before the fee: a name taken in other letter case gives code 4 and a taken
  // tag gives code 5, though Tomas is short of gold both times; only with both free does the
  // missing gold give code 6.
  Found("Tomas", "OT", "MEADOW WARDENS");
  EXPECT_EQ(Told("Tomas"), (Lines{"120 code 4"}));
  Found("Tomas", "MW", "Other Wardens");
  EXPECT_EQ(Told("Tomas"), (Lines{"120 code 5"}));
  // 2,000 gold is not the 5,000 the founding takes.
  Found("Tomas", "OW", "Other Wardens");
  EXPECT_EQ(Told("Tomas"), (Lines{"120 code 6"}));
  // The refused founding took none of his 2,000.
  EXPECT_EQ(Held("Tomas", kGold), 2000u);
  EXPECT_FALSE(Stored("OW"));
}

TEST_F(GuildTest, LookupsShowDetailsToAnyoneAndTheMembersOnlyToMembers) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  MakeParty();
  TalkAll();
  const std::string description =
      "We keep the meadow safe from rats and wolves, and we share what we find with every "
      "member.";
  // Lena leaves after the founding, so she looks the guild up as an outsider and the header counts
  // two members.
  Found("Mary", "MW", "Meadow Wardens", description);
  Leave("Lena");
  LookAll();
  char date[16] = "";
  // The expected founding date is today's date in UTC, written as YYYY-MM-DD.
  const std::time_t today = std::time(nullptr);
  std::tm day{};
  gmtime_r(&today, &day);
  std::strftime(date, sizeof date, "%Y-%m-%d", &day);
  const Lines details = {"64 lines", "Meadow Wardens [MW]", "Owner: Mary", "Members: 2",
                         std::string("Founded: ") + date};
  // Wrapped to the width of the guild master's page.
  const Lines wrapped = {"", "We keep the meadow safe from rats and",
                         "wolves, and we share what we find with", "every member."};
  Lookup("Lena", false, "MW");
  // The empty part puts a blank line between the header and the description, whose lines break at
  // a space before the word that would run past the page's width.
  Lines expected = details;
  expected.insert(expected.end(), wrapped.begin(), wrapped.end());
  const Lines seen = Told("Lena");
  // The whole reply arrives as one line, its parts joined by " | ".
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Parts(seen[0]), expected);
  // A member sees the funds as well.
  Lookup("Mary", false, "MW");
  expected = details;
  // Only a member's details carry the funds line, placed after the founding date.
  expected.push_back("Funds: 0 gold");
  expected.insert(expected.end(), wrapped.begin(), wrapped.end());
  EXPECT_EQ(Parts(Told("Mary").at(0)), expected);

  // Code 2 keeps the member list from an outsider; a member sees each name with its rank's name,
  // and an unknown tag gives code 1.
  Lookup("Lena", true, "MW");
  EXPECT_EQ(Told("Lena"), (Lines{"64 code 2"}));
  Lookup("Tomas", true, "MW");
  EXPECT_EQ(Told("Tomas"), (Lines{"64 lines | Mary - Owner | Tomas - Recruit"}));
  Lookup("Tomas", true, "ZZ");
  EXPECT_EQ(Told("Tomas"), (Lines{"64 code 1"}));
}

TEST_F(GuildTest, ARecruiterAcceptsWithTheFeeFromTheFundsOrRefuses) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Leave("Lena");
  LookAll();
  struct Case {
    const char* Tag;
    const char* Recruiter;
    const char* Refusal;
  };
  // Code 2 answers an unknown tag, and code 3 a recruiter who is a rank 11 recruit, unknown, or
  // not a member at all.
  const Case cases[] = {
      {"ZZ", "Mary", "67 code 2"},
      {"MW", "Tomas", "67 code 3"},  // rank 11 does not recruit
      {"MW", "Nobody", "67 code 3"},
      {"MW", "Lena", "67 code 3"},
  };
  for (const Case& c : cases) {
    Apply("Lena", c.Tag, c.Recruiter);
    EXPECT_EQ(Told("Lena"), (Lines{c.Refusal})) << c.Tag << " " << c.Recruiter;
  }
  // The guild has nothing to pay with.
  Apply("Lena", "MW", "mary");
  // Mary is asked although the recruiter's name was typed in lower case; with funds at 0 the guild
  // can't pay the 1,000 fee, so her yes ends in code 5.
  EXPECT_EQ(Told("Mary"), (Lines{"68 Lena wants to join"}));
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 5"}));
  // Mary puts 2,500 into the funds, and her own 25,000 goes down to 22,500.
  Deposit("Mary", 2500);
  Apply("Lena", "MW", "Mary");
  // A no gives Lena code 1; the next request, answered yes, gives code 0 and her membership line.
  AnswerApplicant("Mary", false, "Lena");
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 1"}));
  Apply("Lena", "MW", "Mary");
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 0", "63 member of Meadow Wardens [MW] rank 11 Recruit"}));
  EXPECT_EQ(Only(Told("Mary"), "42 "), (Lines{"42 removed 0 x2500"}));
  // A second answer finds no open request.
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_TRUE(Told("Lena").empty());
  // The fee came out of the funds, 2,500 − 1,000 = 1,500, not from Mary, and Lena joined at rank
  // 11.
  EXPECT_EQ(Stored("MW")->Funds, 1500);
  EXPECT_EQ(Held("Mary", kGold), 22500u);
  EXPECT_EQ(Ranks("MW"),
            (std::vector<std::pair<std::string, int>>{{"Mary", 0}, {"Tomas", 11}, {"Lena", 11}}));
  // A member cannot ask to join.
  Apply("Lena", "MW", "Mary");
  // Code 1 also answers a request from someone already in the guild.
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 1"}));
}

TEST_F(GuildTest, ARankSixRecruiterPaysTheFeeFromItsOwnGold) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Deposit("Mary", 5000);
  // Assign's number is one above the rank it gives: 7 makes Tomas rank 6, whose name is Recruiter.
  Assign("Mary", "Tomas", 7);
  EXPECT_EQ(Told("Tomas"), (Lines{"63 rank 6 Recruiter"}));
  Leave("Lena");
  LookAll();
  // A newer request replaces the one to Mary: her yes comes too late.
  Apply("Lena", "MW", "Mary");
  // Only the latest request counts, so Mary's yes finds nothing open and Lena hears nothing.
  Apply("Lena", "MW", "Tomas");
  EXPECT_EQ(Told("Tomas"), (Lines{"68 Lena wants to join"}));
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_TRUE(Told("Lena").empty());
  AnswerApplicant("Tomas", true, "Lena");
  // A rank 6 recruiter pays the fee himself: Tomas's 2,000 drops to 1,000, in the store as well,
  // and the guild keeps its 5,000.
  EXPECT_EQ(Told("Tomas"),
            (Lines{"42 removed 0 x1000", "104 [Information] Lena joined the guild."}));
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 0", "63 member of Meadow Wardens [MW] rank 11 Recruit"}));
  EXPECT_EQ(Held("Tomas", kGold), 1000u);
  EXPECT_EQ(StoredGold("Tomas"), 1000u);
  EXPECT_EQ(Stored("MW")->Funds, 5000);
  // With less than the fee left, the guild's funds do not stand in.
  Leave("Lena");
  // Tomas puts 500 into the funds and keeps 500, below the 1,000 fee, so his yes ends in code 5
  // even though the funds could cover the fee.
  Deposit("Tomas", 500);
  LookAll();
  Apply("Lena", "MW", "Tomas");
  AnswerApplicant("Tomas", true, "Lena");
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 5"}));
  EXPECT_EQ(Held("Tomas", kGold), 500u);
}

TEST_F(GuildTest, ARecruiterAwayOrGoneCannotTakeAnyoneIn) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Deposit("Mary", 5000);
  Leave("Lena");
  LookAll();
  // Each walk is eleven steps one way: direction 1 takes Mary out of reach and 4 brings her back.
  auto walk = [&](uint8_t direction) {
    for (int i = 0; i < 11; ++i) StepOf(C("Mary"), "Mary", direction);
    LookAll();
  };
  walk(1);
  Apply("Lena", "MW", "Mary");
  // Code 4 answers a recruiter out of reach, whether Lena applies while Mary is away, Mary answers
  // after walking off, or Mary has disconnected.
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 4"}));
  walk(4);
  Apply("Lena", "MW", "Mary");
  EXPECT_EQ(Told("Mary"), (Lines{"68 Lena wants to join"}));
  // Mary walks off before she answers.
  walk(1);
  AnswerApplicant("Mary", true, "Lena");
  EXPECT_EQ(Told("Lena"), (Lines{"67 code 4"}));
  Disconnect(C("Mary"));
  Settle();
  Apply("Lena", "MW", "Mary");
  EXPECT_EQ(Only(Told("Lena"), "67 "), (Lines{"67 code 4"}));
  // None of these refusals added Lena or touched the funds.
  EXPECT_EQ(Ranks("MW").size(), 2u);
  EXPECT_EQ(Stored("MW")->Funds, 5000);
}

TEST_F(GuildTest, OthersSeeTheGuildTagOverTheHeadAndInTheOnlineList) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  // Lena saw Mary first without a tag and then with [MW] once the guild was founded; after Tomas
  // leaves, he shows without one.
  EXPECT_EQ(Only(EyesOf("Lena").Lines, "14 Mary"),
            (Lines{"14 Mary at 1,1", "14 Mary [MW] at 1,1"}));
  Leave("Tomas");
  EXPECT_EQ(Only(Seen("Mary"), "14 "), (Lines{"14 Tomas at 1,1"}));
  // And in the character information.
  Send("Tomas", client_kind::kCharacterInfo, CharacterInfoRequestPayload("Mary"));
  const Lines info = Only(Seen("Tomas"), "51 ");
  ASSERT_EQ(info.size(), 1u);
  // The character information carries the tag and the guild's name as separate " | " fields.
  EXPECT_NE(info[0].find("| Guild [MW] | Meadow Wardens |"), std::string::npos) << info[0];
  now += 5000;
  Send("Lena", client_kind::kOnlineList, NewPayload());
  // The online list puts a tag beside members only, so Tomas, who left, has none.
  EXPECT_EQ(Only(Seen("Lena"), "65 "),
            (Lines{"65 online: Mary [MW] party (Level 1); Tomas party (Level 1); Lena [MW] party "
                   "(Level 1);"}));
}

TEST_F(GuildTest, TheGuildChannelReachesTheMembersInTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Leave("Lena");
  LookAll();
  // A line starting with & goes to the guild: Mary gets it without the &, while neither the
  // speaker nor Lena, who is outside the guild, gets a copy.
  Say(C("Tomas"), "&meet at the gate");
  EXPECT_EQ(Told("Mary"), (Lines{"18 2 Tomas: meet at the gate"}));
  EXPECT_TRUE(Told("Tomas").empty());
  EXPECT_TRUE(Told("Lena").empty());
  // Lena has left: the channel is closed to her.
  Say(C("Lena"), "&hello");
  // An outsider's guild line is refused with 105 3 and reaches no one.
  EXPECT_EQ(Told("Lena"), (Lines{"105 3"}));
  EXPECT_TRUE(Told("Mary").empty());
}

TEST_F(GuildTest, ADeletedOwnersGuildPassesToTheHighestRankedMemberLeft) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  // Assign 5 makes Lena rank 4, above Tomas at 11; a lower number ranks higher.
  Assign("Mary", "Lena", 5);
  LookAll();
  Disconnect(C("Mary"));
  Settle();
  Handshake(C("Mary"));
  ASSERT_EQ(LogIn(C("Mary"), "Alice", "secret1").Type, server_kind::kLoginAccepted);
  // Once Mary logs back in and deletes her character, the guild passes to the best-ranked member
  // left: Lena is told she is rank 0 Owner, and Tomas hears nothing.
  Ask(C("Mary"), client_kind::kDeleteCharacter, DeleteCharacterPayload("Mary", 0));
  ASSERT_TRUE(store->Characters(store->FindAccount("Alice")->Id).empty());
  EXPECT_EQ(Only(Told("Lena"), "63 "), (Lines{"63 rank 0 Owner"}));
  EXPECT_TRUE(Only(Told("Tomas"), "63 ").empty());
  EXPECT_EQ(Ranks("MW"), (std::vector<std::pair<std::string, int>>{{"Lena", 0}, {"Tomas", 11}}));
  Lookup("Tomas", true, "MW");
  EXPECT_EQ(Told("Tomas"), (Lines{"64 lines | Lena - Owner | Tomas - Recruit"}));
}

TEST_F(GuildTest, AMemberLeavesButTheOwnerCannot) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Leave("Tomas");
  // A member who leaves is told he is in no guild; the owner gets a warning instead and stays.
  EXPECT_EQ(Told("Tomas"), (Lines{"63 none"}));
  Leave("Mary");
  EXPECT_EQ(
      Told("Mary"),
      (Lines{"104 [Warning] The owner can't leave the guild; disband it or hand it over first."}));
  EXPECT_EQ(Ranks("MW"), (std::vector<std::pair<std::string, int>>{{"Mary", 0}, {"Lena", 11}}));
  // Leaving again, without a guild, changes nothing.
  Leave("Tomas");
  EXPECT_TRUE(Told("Tomas").empty());
}

TEST_F(GuildTest, MembershipIsKeptAcrossLeavingTheGameAndComingBack) {
  ASSERT_NO_FATAL_FAILURE(StartGuilds());
  ASSERT_NO_FATAL_FAILURE(FoundWardens());
  Assign("Mary", "Tomas", 4);
  LookAll();
  // On coming back after logging out, the welcome carries the guild and rank 3, set by Assign 4,
  // with its name Captain; Lena, who left, comes back with none.
  const WelcomeMessage welcome = ComeBack(C("Tomas"), "Bertram");
  EXPECT_TRUE(welcome.InGuild);
  EXPECT_EQ(welcome.GuildName, "Meadow Wardens");
  EXPECT_EQ(welcome.GuildTag, "MW");
  EXPECT_EQ(welcome.GuildRank, 3u);
  EXPECT_EQ(welcome.RankName, "Captain");
  Leave("Lena");
  LookAll();
  EXPECT_FALSE(ComeBack(C("Lena"), "Carla").InGuild);
}

}  // namespace
