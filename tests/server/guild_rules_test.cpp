// The guild rules: the ranks each rank may give, what tags, names and rank names may hold,
// lookup lines, and the roster putting right what a hand-edited database holds.
#include <gtest/gtest.h>

#include "server/world/guild_roster.h"
#include "server/world/guild_rules.h"

namespace {

TEST(GuildRulesTest, EachRankGivesFromItsFirstGivableRank) {
  // Indexed by the giver's wire rank: the owner gives from 0 and so may hand the guild over, rank
  // 1 from 2, rank 2 from 4, ranks 3 and 4 from 7, and ranks 5 to 12 give nothing.
  const std::optional<uint8_t> expected[] = {0,
                                             2,
                                             4,
                                             7,
                                             7,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt,
                                             std::nullopt};
  for (uint8_t rank = 0; rank < std::size(expected); ++rank) {
    EXPECT_EQ(FirstGivableRank(rank), expected[rank]) << int{rank};
  }
  // Recruiting stops between ranks 6 and 7, and the fee falls on the recruiter at rank 6 but not
  // at 5.
  EXPECT_TRUE(MayRecruit(6));
  EXPECT_FALSE(MayRecruit(7));
  EXPECT_TRUE(RecruiterPaysFee(6));
  EXPECT_FALSE(RecruiterPaysFee(5));
}

TEST(GuildRulesTest, TagsNamesAndRankNamesHoldOnlyWhatTheFormsAllow) {
  struct Case {
    const char* Text;
    bool Tag, Name, RankName;
  };
  // Tags hold two or three capitals; names run from five to twenty-five letters with single blanks
  // inside and none at the ends; rank names also take digits, lower case and extra blanks, but no
  // punctuation, nothing blank and not thirty-two letters.
  const Case cases[] = {
      {"MW", true, false, true},
      {"ABC", true, false, true},
      {"A", false, false, true},
      {"ABCD", false, false, true},
      {"mw", false, false, true},
      {"M1", false, false, true},
      {"Meadow Wardens", false, true, true},
      {"Abcde", false, true, true},
      {"Abcd", false, false, true},
      {"Meadow  Wardens", false, false, true},
      {" Meadow", false, false, true},
      {"Meadow ", false, false, true},
      {"Meadow-Wardens", false, false, false},
      {"Abcdefghijklmnopqrstuvwxy", false, true, true},
      {"Abcdefghijklmnopqrstuvwxyz", false, false, true},
      {"Rank 12", false, false, true},
      {"   ", false, false, false},
      {"", false, false, false},
      {"Abcdefghijklmnopqrstuvwxyzabcdef", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGuildTag(c.Text), c.Tag) << c.Text;
    EXPECT_EQ(IsGuildName(c.Text), c.Name) << c.Text;
    EXPECT_EQ(IsRankName(c.Text), c.RankName) << c.Text;
  }
  // The second argument is the limit: 251 characters fail against 250, and a line break fails
  // whatever the length.
  EXPECT_TRUE(IsGuildText("Any text, with marks!", 250));
  EXPECT_FALSE(IsGuildText("A line\nbreak", 250));
  EXPECT_FALSE(IsGuildText(std::string(251, 'a'), 250));
  // The defaults must pass IsRankName, since loading puts them back in place of bad names.
  for (const std::string& name : DefaultRankNames()) EXPECT_TRUE(IsRankName(name)) << name;
}

TEST(GuildRulesTest, TextWrapsAtBlanksAndCutsWordsTooLongForALine) {
  // A word longer than the width is cut into pieces of that width, and empty text gives no lines
  // at all.
  EXPECT_EQ(WrapText("one two three", 7), (std::vector<std::string>{"one two", "three"}));
  EXPECT_EQ(WrapText("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(WrapText("", 5), std::vector<std::string>{});
  for (const std::string& line : WrapText(std::string(100, 'x') + " " + std::string(70, 'y'), 63)) {
    EXPECT_LE(line.size(), 63u);
  }
}

TEST(GuildRulesTest, AMemberListStopsWithACountOfTheRestWhenItFillsItsBudget) {
  GuildRecord guild;
  guild.RankNames = DefaultRankNames();
  // 300 members with the first as owner, then Aaron at rank 11 added last.
  for (int i = 0; i < 300; ++i) {
    guild.Members.push_back({i + 1, "Member" + std::to_string(1000 + i), uint8_t(i == 0 ? 0 : 11)});
  }
  guild.Members.push_back({400, "Aaron", 11});
  const std::vector<std::string> lines = GuildMemberLines(guild, 4000);
  ASSERT_LT(lines.size(), guild.Members.size());
  EXPECT_EQ(lines[0], "Member1000 - Owner");
  // Aaron, stored last, comes right after the owner.
  EXPECT_EQ(lines[1], "Aaron - Recruit");
  size_t bytes = 0;
  // Each line is counted with one byte for its line break.
  for (const std::string& line : lines) bytes += line.size() + 1;
  EXPECT_LE(bytes, 4000u);
  // The last line names no member, so the rest number all members less the lines plus one.
  EXPECT_EQ(lines.back(),
            "... and " + std::to_string(guild.Members.size() - lines.size() + 1) + " more");
  guild.Members.resize(3);
  EXPECT_EQ(GuildMemberLines(guild, 4000).size(), 3u);
}

TEST(GuildRosterTest, LoadingPutsRightOwnersAndLeavesOutWhatCannotBeServed) {
  auto guild = [](int64_t id, const char* tag, const char* name,
                  std::vector<GuildMemberRecord> members) {
    GuildRecord g;
    g.Id = id;
    g.Tag = tag;
    g.Name = name;
    g.RankNames = DefaultRankNames();
    g.Members = std::move(members);
    return g;
  };
  std::vector<GuildRecord> stored = {
      guild(1, "AA", "First Guild", {{1, "Ann", 0}, {2, "Bob", 0}, {3, "Cid", 5}}),
      guild(2, "BB", "Second Guild", {{4, "Dee", 3}, {5, "Eve", 7}}),
      guild(3, "aa", "Third Guild", {{6, "Fay", 0}}),  // the tag repeats
      guild(4, "CC", "Fourth Guild", {}),              // nobody left
      guild(5, "D1", "Fifth Guild", {{7, "Gil", 0}}),  // a tag no client can type
  };
  stored[1].RankNames[4] = "Bad!";
  TGuildRoster roster;
  std::vector<GuildRecord> changed;
  std::vector<int64_t> dropped;
  roster.Load(stored, &changed, &dropped);
  // Guild 3's tag repeats "AA" apart from case, guild 4 has no members and guild 5's tag fails
  // IsGuildTag, so all three are left out by id.
  EXPECT_EQ(dropped, (std::vector<int64_t>{3, 4, 5}));
  ASSERT_EQ(changed.size(), 2u);
  // With two owners, the first listed keeps rank 0 and Bob drops to rank 1.
  EXPECT_EQ(changed[0].Members,
            (std::vector<GuildMemberRecord>{{1, "Ann", 0}, {2, "Bob", 1}, {3, "Cid", 5}}));
  // With no owner, Dee, listed first, is raised to rank 0, and the bad rank name goes back to its
  // default.
  EXPECT_EQ(changed[1].Members[0].Rank, 0);
  EXPECT_EQ(changed[1].RankNames[4], DefaultRankNames()[4]);
  EXPECT_EQ(roster.Of(5)->Tag, "BB");
  // Member 6 belonged to a dropped guild, so no guild is found for that member.
  EXPECT_EQ(roster.Of(6), nullptr);
  // Tags and names are looked up without regard to case.
  EXPECT_EQ(roster.ByTag("bb")->Id, 2);
  EXPECT_TRUE(roster.NameInUse("FIRST GUILD"));
  // A new guild gets a number no stored one had.
  GuildRecord fresh = guild(0, "EE", "Fresh Guild", {});
  // The new id continues past the highest stored one, 5, though that guild was dropped.
  EXPECT_EQ(roster.Create(fresh, {8, "Hal", 5}, {{9, "Ivy", 0}}).Id, 6);
  // The founder becomes owner and Ivy, passed at rank 0, starts at rank 11.
  EXPECT_EQ(roster.Find(6)->Members,
            (std::vector<GuildMemberRecord>{{8, "Hal", 0}, {9, "Ivy", 11}}));
  // Ann still belongs to guild 1, so adding her to another fails.
  EXPECT_FALSE(roster.Add(*roster.Find(6), {1, "Ann", 11}));
}

}  // namespace
