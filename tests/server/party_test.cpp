// Parties on the dev server: invitations and join requests answered into a party everyone
// sees, the refusals by their codes, who may remove whom, the leader handing over, leaving the
// game, the members' hit points and experience shared in range.
#include "server/world/social.h"
#include "tests/server/social_fixture.h"

namespace {

TEST_F(SocialTest, AnInvitationAndAJoinRequestAnsweredMakeAPartyEveryoneSees) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Invite("Mary", "Tomas");
  EXPECT_EQ(Seen("Tomas"), (Lines{"58 Mary invites"}));
  EXPECT_TRUE(Seen("Mary").empty());
  AnswerParty("Tomas", true, "Mary");
  EXPECT_EQ(Seen("Mary"),
            (Lines{"61 me #1: Mary#1 20/20 level 1;", "59 Tomas#2 20/20 level 1", "62 hp 20 20"}));
  EXPECT_EQ(Seen("Tomas"),
            (Lines{"61 me #2: Mary#1 20/20 level 1; Tomas#2 20/20 level 1;", "62 hp 20 20"}));

  // Lena asks to join Tomas's party: the leader is asked.
  AskToJoin("Lena", "Tomas");
  EXPECT_EQ(Seen("Mary"), (Lines{"58 Lena asks to join"}));
  EXPECT_TRUE(Seen("Tomas").empty());
  // Answering the question twice, or one never asked, does nothing.
  AnswerParty("Mary", false, "Lena");
  AnswerParty("Mary", false, "Lena");
  AnswerParty("Tomas", false, "Lena");
  EXPECT_EQ(Seen("Lena"), (Lines{"61 me #3: Mary#1 20/20 level 1; Tomas#2 20/20 level 1; Lena#3 "
                                 "20/20 level 1;",
                                 "62 hp 20 20 20"}));
  for (const char* member : {"Mary", "Tomas"}) {
    EXPECT_EQ(Seen(member), (Lines{"59 Lena#3 20/20 level 1", "62 hp 20 20 20"})) << member;
  }
  EXPECT_EQ(PlayerOf("Mary")->Party, PlayerOf("Lena")->Party);
}

TEST_F(SocialTest, PartyRequestsAreRefusedByTheirCodes) {
  WorldOptions options = Calm();
  options.MaxPartySize = 2;
  ASSERT_NO_FATAL_FAILURE(Start(options));
  Invite("Mary", "Tomas");
  AnswerParty("Tomas", true, "Mary");
  LookAll();
  struct Case {
    const char* From;
    bool Invitation;
    const char* To;
    const char* Refusal;
  };
  const Case cases[] = {
      {"Lena", true, "Nobody", "57 refused 5"},  // not in the game
      {"Lena", false, "Nobody", "57 refused 4"},
      {"Lena", true, "Tomas", "57 refused 1"},   // in another party
      {"Tomas", false, "Lena", "57 refused 2"},  // already in a party
      {"Tomas", true, "Lena", "57 refused 6"},   // only the leader invites
      {"Mary", true, "Lena", "57 refused 3"},    // full
      {"Lena", false, "Tomas", "57 refused 3"},
  };
  for (const Case& c : cases) {
    if (c.Invitation) {
      Invite(c.From, c.To);
    } else {
      AskToJoin(c.From, c.To);
    }
    EXPECT_EQ(Seen(c.From), (Lines{c.Refusal})) << c.From << " " << c.To;
    for (const char* other : {"Mary", "Tomas", "Lena"}) {
      if (other != std::string(c.From)) {
        EXPECT_TRUE(Seen(other).empty()) << other;
      }
    }
  }
  // Too soon after the last request: the warning to wait.
  Send("Lena", client_kind::kPartyRequest, PartyRequestPayload({1, "Mary"}));
  EXPECT_EQ(Seen("Lena"), (Lines{"105 2"}));
  // Asking oneself is no request a client makes.
  Invite("Lena", "Lena");
  EXPECT_TRUE(Seen("Lena").empty());
}

TEST_F(SocialTest, OnlyTheLeaderRemovesOthersAndLeadershipPassesOn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  // Tomas may not remove Lena; he may remove himself.
  RemoveMember("Tomas", 3);
  for (const char* member : {"Mary", "Tomas", "Lena"}) EXPECT_TRUE(Seen(member).empty());
  RemoveMember("Tomas", 2);
  for (const char* member : {"Mary", "Tomas", "Lena"}) {
    EXPECT_EQ(Only(Seen(member), "60 "), (Lines{"60 #2"})) << member;
  }
  EXPECT_EQ(PlayerOf("Tomas")->Party, 0u);
  // Tomas joins again, last; then Mary, the leader, leaves: Lena leads.
  Invite("Mary", "Tomas");
  AnswerParty("Tomas", true, "Mary");
  LookAll();
  RemoveMember("Mary", 1);
  EXPECT_EQ(Only(Seen("Mary"), "60 "), (Lines{"60 #1"}));
  EXPECT_EQ(Seen("Lena"), (Lines{"60 #1", "62 hp 20 20"}));
  EXPECT_EQ(Seen("Tomas"), (Lines{"60 #1", "62 hp 20 20"}));
  // Lena, the new leader, invites and removes; a removal of an id not there is stale.
  RemoveMember("Lena", 1);
  Invite("Lena", "Mary");
  EXPECT_EQ(Seen("Mary"), (Lines{"58 Lena invites"}));
  RemoveMember("Lena", 4);
  EXPECT_EQ(Only(Seen("Tomas"), "60 "), (Lines{"60 #4"}));
  // The last one left is told it left too.
  EXPECT_EQ(Seen("Lena"), (Lines{"60 #4", "60 #3"}));
  EXPECT_EQ(PlayerOf("Lena")->Party, 0u);
  EXPECT_EQ(PlayerOf("Tomas")->Party, 0u);
  // A removal outside any party is ignored.
  RemoveMember("Lena", 3);
  EXPECT_TRUE(Seen("Lena").empty());
}

TEST_F(SocialTest, LeavingTheGameLeavesTheParty) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  Disconnect(*client);
  Settle();
  EXPECT_EQ(Told("Tomas"), (Lines{"60 #1", "62 hp 20 20"}));
  EXPECT_EQ(Told("Lena"), (Lines{"60 #1", "62 hp 20 20"}));
  Disconnect(*lena);
  Settle();
  EXPECT_EQ(Told("Tomas"), (Lines{"60 #3", "60 #2"}));
  EXPECT_EQ(PlayerOf("Tomas")->Party, 0u);
}

TEST_F(SocialTest, HostilePartyRequestsAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  auto bits = [](uint32_t value, int32_t width) {
    auto p = NewPayload();
    p->WriteBits(value, width);
    return p;
  };
  Send("Lena", client_kind::kPartyRequest, NewPayload());
  Send("Lena", client_kind::kPartyRequest, bits(1, 1));
  Send("Lena", client_kind::kPartyAnswer, NewPayload());
  Send("Lena", client_kind::kPartyAnswer, bits(3, 2));
  Send("Lena", client_kind::kRemovePartyMember, NewPayload());
  Send("Lena", client_kind::kRemovePartyMember, bits(255, 8));  // the escape, then nothing
  RemoveMember("Lena", 70000);
  for (const char* member : {"Mary", "Tomas", "Lena"}) EXPECT_TRUE(Seen(member).empty());
  EXPECT_EQ(PlayerOf("Lena")->Phase, PlayerPhase::kPlaying);
  EXPECT_NE(PlayerOf("Lena")->Party, 0u);
}

TEST(SocialNumbers, SharesAndSharedExperience) {
  EXPECT_EQ(HpShare(100, 100), 20);
  EXPECT_EQ(HpShare(99, 100), 19);
  EXPECT_EQ(HpShare(4, 100), 0);
  EXPECT_EQ(HpShare(5, 100), 1);
  EXPECT_EQ(HpShare(0, 0), 0);
  EXPECT_EQ(HpShare(65535, 65535), 20);
  EXPECT_EQ(SharedExperience(900, 1, 10), 900u);
  EXPECT_EQ(SharedExperience(900, 2, 10), 495u);
  EXPECT_EQ(SharedExperience(900, 8, 10), 191u);
  EXPECT_EQ(SharedExperience(UINT32_MAX, 8, 10), 912680550u);
}

TEST_F(SocialTest, MembersSeeHitPointsFallAndShareAKillInRange) {
  WorldOptions options = Calm();
  // A tough rat beside the start that notices nobody until struck.
  options.NoticeRadius = 0;
  options.Monsters = {{kRat, 1, 60, 2, 900, kNoDrop, 0}};
  ASSERT_NO_FATAL_FAILURE(Start(options, {}, {{2, 1, kRat, 1, 0, 600000}}));
  ASSERT_NO_FATAL_FAILURE(MakeParty());
  // Lena walks out of range, 12 tiles, round the rat.
  for (int i = 0; i < 3; ++i) StepOf(*lena, "Lena", 3);
  for (int i = 0; i < 12; ++i) StepOf(*lena, "Lena", 1);
  LookAll();
  Lines tomas_saw, lena_saw;
  const uint32_t rat = world->AllNpcs().begin()->first;
  for (int swing = 0; swing < 100 && world->FindNpc(rat)->State == NpcState::kAlive; ++swing) {
    now += 500;
    Swing(*client);
    Seen("Mary");
    for (const std::string& line : Seen("Tomas")) tomas_saw.push_back(line);
    for (const std::string& line : Seen("Lena")) lena_saw.push_back(line);
  }
  ASSERT_NE(world->FindNpc(rat)->State, NpcState::kAlive);
  // Mary was hurt: everyone saw her share fall, and the last shares are the present ones.
  const Lines shares = Only(tomas_saw, "62 ");
  ASSERT_FALSE(shares.empty());
  EXPECT_NE(shares.front(), "62 hp 20 20 20");
  std::string now_shares = "62 hp";
  for (const char* member : {"Mary", "Tomas", "Lena"}) {
    const CharacterRecord& c = PlayerOf(member)->Character;
    now_shares += " " + std::to_string(HpShare(c.Hp, c.HpMax));
  }
  EXPECT_EQ(shares.back(), now_shares);
  EXPECT_EQ(Only(lena_saw, "62 "), shares);
  // The kill's 900 with a tenth more, halved between Mary and Tomas; Lena was too far.
  EXPECT_EQ(PlayerOf("Mary")->Character.Experience, 495u);
  EXPECT_EQ(PlayerOf("Tomas")->Character.Experience, 495u);
  EXPECT_EQ(PlayerOf("Lena")->Character.Experience, 0u);
  EXPECT_EQ(Only(tomas_saw, "28 "), (Lines{"28 495"}));
  EXPECT_TRUE(Only(lena_saw, "28 ").empty());
}

}  // namespace
