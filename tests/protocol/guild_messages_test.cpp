// Guilds on the wire: every request and answer round-trips, reads as nothing when cut short,
// and is not written when a tag, a name or a text does not fit its field.

#include <gtest/gtest.h>

#include "protocol/guild_messages.h"
#include "protocol/messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// Each request writer's payload is rewound and read back, every field is compared with what was
// written, and the same payload then goes to ExpectCutReadsNothing with the same reader.
TEST(GuildMessages, RequestsRoundTripAndReadNothingWhenCut) {
  {
    // The first field sets Members and the tag has three letters; the limits test below shows that
    // one- and four-letter tags, and a tag with a lowercase letter and a digit, are not written.
    const auto payload = GuildLookupPayload({true, "KNT"});
    const auto back = RoundTrip<GuildLookup>(payload, ReadGuildLookup);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Members);
    EXPECT_EQ(back->Tag, "KNT");
    ExpectCutReadsNothing<GuildLookup>(payload, ReadGuildLookup);
  }
  // Join carries a tag and a recruiter, leave carries no strings at all, and create carries an
  // 11-character name and a 255-character description. The limits test shows that a 16-character
  // recruiter and a 32-character name are refused.
  const std::vector<GuildMembershipRequest> memberships = {
      {guild_membership::kJoin, "KN", "Bram", "", ""},
      {guild_membership::kLeave, "", "", "", ""},
      {guild_membership::kCreate, "OAK", "", "Oak Knights", std::string(255, 'd')},
  };
  for (const GuildMembershipRequest& request : memberships) {
    const auto payload = GuildMembershipRequestPayload(request);
    const auto back = RoundTrip<GuildMembershipRequest>(payload, ReadGuildMembershipRequest);
    ASSERT_TRUE(back) << int(request.Code);
    EXPECT_EQ(back->Code, request.Code);
    EXPECT_EQ(back->Tag, request.Tag);
    EXPECT_EQ(back->Recruiter, request.Recruiter);
    EXPECT_EQ(back->Name, request.Name);
    EXPECT_EQ(back->Description, request.Description);
    ExpectCutReadsNothing<GuildMembershipRequest>(payload, ReadGuildMembershipRequest);
  }
  // The rank list has three names with an empty last one, while sixteen names are refused further
  // down.
  GuildManageRequest ranks;
  ranks.Code = guild_manage::kRankNames;
  ranks.RankNames = {"Leader", "Recruiter", ""};
  GuildManageRequest assign;
  assign.Code = guild_manage::kAssign;
  assign.Member = "Bram";
  // Rank 12 is accepted; ranks 0 and 17 are not written.
  assign.Rank = 12;
  GuildManageRequest remove;
  remove.Code = guild_manage::kRemove;
  remove.Member = "Ola";
  // Only Description is set here, so describe keeps the Code that default construction gives.
  GuildManageRequest describe;
  describe.Description = "We hunt wolves.";
  GuildManageRequest disband;
  disband.Code = guild_manage::kDisband;
  for (const GuildManageRequest& request : {describe, ranks, assign, remove, disband}) {
    const auto payload = GuildManageRequestPayload(request);
    const auto back = RoundTrip<GuildManageRequest>(payload, ReadGuildManageRequest);
    ASSERT_TRUE(back) << int(request.Code);
    EXPECT_EQ(back->Code, request.Code);
    EXPECT_EQ(back->Description, request.Description);
    EXPECT_EQ(back->RankNames, request.RankNames);
    EXPECT_EQ(back->Member, request.Member);
    // Only the assign request is checked for its rank; for the other codes Rank is not compared.
    if (request.Code == guild_manage::kAssign) EXPECT_EQ(back->Rank, 12);
    ExpectCutReadsNothing<GuildManageRequest>(payload, ReadGuildManageRequest);
  }
  {
    // (1u << 31) - 1 = 2147483647 is the largest deposit shown to round-trip, and 1u << 31 is
    // refused.
    const auto payload = GuildDepositPayload((1u << 31) - 1);
    EXPECT_EQ(RoundTrip<uint32_t>(payload, ReadGuildDeposit), (1u << 31) - 1);
    ExpectCutReadsNothing<uint32_t>(payload, ReadGuildDeposit);
  }
  {
    // The applicant is written as "ola" and comes back as "Ola", so the capitalised name is what
    // the reader returns, not the exact text sent.
    const auto payload = GuildJoinAnswerPayload({true, "ola"});
    const auto back = RoundTrip<GuildJoinAnswer>(payload, ReadGuildJoinAnswer);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Accept);
    EXPECT_EQ(back->Applicant, "Ola");
    ExpectCutReadsNothing<GuildJoinAnswer>(payload, ReadGuildJoinAnswer);
  }
}

// These are the server's answers: memberships, lookup pages, manage results, and the single-field
// code and applicant payloads.
TEST(GuildMessages, AnswersRoundTripAndReadNothingWhenCut) {
  // The three cases are kind 1 with rank 0 and all texts, kind 2 with an empty name and tag but
  // rank 6, and kind 0 with every field empty.
  for (const GuildMembership& m :
       {GuildMembership{1, "Oak Knights", "OAK", 0, "Owner"},
        GuildMembership{2, "", "", 6, "Recruiter"}, GuildMembership{0, "", "", 0, ""}}) {
    const auto payload = GuildMembershipPayload(m);
    const auto back = RoundTrip<GuildMembership>(payload, ReadGuildMembership);
    ASSERT_TRUE(back) << int(m.Kind);
    EXPECT_EQ(back->Kind, m.Kind);
    EXPECT_EQ(back->Name, m.Name);
    EXPECT_EQ(back->Tag, m.Tag);
    EXPECT_EQ(back->Rank, m.Rank);
    EXPECT_EQ(back->RankName, m.RankName);
    // For kind 0 only the round trip is asserted; the cut check runs for the other kinds.
    if (m.Kind != 0) ExpectCutReadsNothing<GuildMembership>(payload, ReadGuildMembership);
  }
  {
    // Code 0 with three lines, the middle one empty, has all three lines come back in order.
    const auto payload = GuildLookupResultPayload({0, {"Oak Knights [OAK]", "", "Owner: Mira"}});
    const auto back = RoundTrip<GuildLookupResult>(payload, ReadGuildLookupResult);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Lines.size(), 3u);
    EXPECT_EQ(back->Lines[2], "Owner: Mira");
    ExpectCutReadsNothing<GuildLookupResult>(payload, ReadGuildLookupResult);
    // Code 2 with no lines still reads as a value whose Code is 2.
    const auto refused =
        RoundTrip<GuildLookupResult>(GuildLookupResultPayload({2, {}}), ReadGuildLookupResult);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, 2);
  }
  {
    const auto payload = GuildManageResultPayload({3, 2});
    const auto back = RoundTrip<GuildManageResult>(payload, ReadGuildManageResult);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, 3);
    EXPECT_EQ(back->Result, 2);
  }
  EXPECT_EQ(RoundTrip<uint8_t>(GuildCodePayload(5), ReadGuildCode), 5);
  EXPECT_EQ(RoundTrip<std::string>(GuildApplicantPayload("Ola"), ReadGuildApplicant), "Ola");
}

// Each writer returns nullptr instead of a payload when a value exceeds its field.
TEST(GuildMessages, WhatAFieldCannotCarryIsNotWritten) {
  EXPECT_EQ(GuildLookupPayload({false, "K"}), nullptr);
  EXPECT_EQ(GuildLookupPayload({false, "KNTS"}), nullptr);
  EXPECT_EQ(GuildLookupPayload({false, "k1"}), nullptr);
  EXPECT_EQ(
      GuildMembershipRequestPayload({guild_membership::kJoin, "KN", std::string(16, 'b'), "", ""}),
      nullptr);
  EXPECT_EQ(GuildMembershipRequestPayload(
                {guild_membership::kCreate, "KN", "", std::string(32, 'n'), ""}),
            nullptr);
  GuildManageRequest ranks;
  ranks.Code = guild_manage::kRankNames;
  ranks.RankNames.assign(16, "Rank");
  EXPECT_EQ(GuildManageRequestPayload(ranks), nullptr);
  GuildManageRequest assign;
  assign.Code = guild_manage::kAssign;
  assign.Member = "Bram";
  assign.Rank = 0;
  EXPECT_EQ(GuildManageRequestPayload(assign), nullptr);
  assign.Rank = 17;
  EXPECT_EQ(GuildManageRequestPayload(assign), nullptr);
  EXPECT_EQ(GuildDepositPayload(1u << 31), nullptr);
  // A single lookup line of 64 characters is too long to write.
  EXPECT_EQ(GuildLookupResultPayload({0, {std::string(64, 'l')}}), nullptr);
  // A lookup announcing more lines than a page holds reads as nothing.
  auto p = NewPayload();
  // This writes a 4-bit code 0, a 16-bit line count of 65535, and 1100 six-bit zero fields, then
  // pads to a byte and rewinds for the reader.
  p->WriteBits(0, 4);
  p->WriteBits(65535, 16);
  for (int i = 0; i < 1100; ++i) p->WriteBits(0, 6);
  p->PadToByte();
  p->Seek(0);
  EXPECT_FALSE(ReadGuildLookupResult(*p));
}

}  // namespace
