// The online list, the friend and ignore lists and what ignoring a player keeps away: the
// list's names only when the client's stamp is stale, the results of adds and removals, the
// lists kept across leaving the game, and hostile requests of each kind.
#include "tests/server/social_fixture.h"

namespace {

TEST_F(SocialTest, TheOnlineListShowsEveryoneWithPartyAndFriendFlagsAtMostEveryTwoSeconds) {
  ASSERT_NO_FATAL_FAILURE(Start(Calm(), [](const std::string& name, CharacterRecord& c) {
    if (name == "Mary") c.Lists[list_kind::kFriends] = {"Lena", "Nobody"};
    if (name == "Tomas") c.Level = 7;
  }));
  Invite("Mary", "Tomas");
  AnswerParty("Tomas", true, "Mary");
  LookAll();
  Send("Mary", client_kind::kOnlineList, NewPayload());
  EXPECT_EQ(Seen("Mary"), (Lines{"65 online: Mary party (Level 1); Tomas party (Level 7); Lena "
                                 "friend (Level 1);"}));
  // Lena is in no party and has no friends.
  Send("Lena", client_kind::kOnlineList, NewPayload());
  EXPECT_EQ(Seen("Lena"), (Lines{"65 online: Mary (Level 1); Tomas (Level 7); Lena (Level 1);"}));

  // Asked again too soon: no answer; later: the list again.
  now += 1999;
  Send("Mary", client_kind::kOnlineList, NewPayload());
  EXPECT_TRUE(Seen("Mary").empty());
  now += 1;
  Send("Mary", client_kind::kOnlineList, NewPayload());
  EXPECT_EQ(Only(Seen("Mary"), "65 ").size(), 1u);
  // A request with fields it never has.
  now += 2000;
  auto extra = NewPayload();
  extra->WriteBits(1, 8);
  Send("Mary", client_kind::kOnlineList, std::move(extra));
  EXPECT_TRUE(Seen("Mary").empty());
}

TEST_F(SocialTest, AListIsSentOnlyWhenTheClientsStampIsStale) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto fetch = [&](uint8_t list, uint32_t stamp) {
    Send("Mary", client_kind::kFetchList, ListFetchPayload(list, stamp));
    Settle();
    return Seen("Mary");
  };
  // No list yet: an empty list's stamp is the client's "none".
  EXPECT_EQ(fetch(list_kind::kFriends, 0), (Lines{"38 list 0 current", "39 list 0 online:"}));

  ListAdd("Mary", list_kind::kFriends, "tomas");
  ListAdd("Mary", list_kind::kFriends, "CARLA");  // an account, not a character
  ListAdd("Mary", list_kind::kFriends, "Tomas");
  ListAdd("Mary", list_kind::kFriends, "mary");
  ListAdd("Mary", list_kind::kFriends, "Lena");
  EXPECT_EQ(Seen("Mary"), (Lines{"40 list 0 add result 0 online", "40 list 0 add result 1",
                                 "40 list 0 add result 2", "40 list 0 add result 3",
                                 "40 list 0 add result 0 online"}));
  const Lines names = {"Tomas", "Lena"};
  EXPECT_EQ(PlayerOf("Mary")->Character.Lists[list_kind::kFriends], names);

  struct Case {
    uint32_t Stamp;
    Lines Expected;
  };
  const Lines sent = {"38 list 0: Tomas Lena", "39 list 0 online: 1 1"};
  const Lines current = {"38 list 0 current", "39 list 0 online: 1 1"};
  for (const Case& c : {Case{0, sent}, Case{ClientStamp({"Tomas"}), sent},
                        Case{ClientStamp({"Lena", "Tomas"}), sent},
                        Case{ClientStamp({"tomas", "LENA"}), current}, Case{~0u, sent}}) {
    EXPECT_EQ(fetch(list_kind::kFriends, c.Stamp), c.Expected) << c.Stamp;
  }
  // The other list is apart.
  EXPECT_EQ(fetch(list_kind::kIgnored, 0), (Lines{"38 list 1 current", "39 list 1 online:"}));

  // Tomas leaves: his name stays, offline.
  Disconnect(*tomas);
  Settle();
  Seen("Mary");
  EXPECT_EQ(fetch(list_kind::kFriends, ClientStamp(names)),
            (Lines{"38 list 0 current", "39 list 0 online: 0 1"}));

  // Removal by number; a number past the end is refused.
  ListChange remove;
  remove.Add = false;
  remove.Number = 2;
  Send("Mary", client_kind::kChangeList, ListChangePayload(remove));
  remove.Number = 0;
  Send("Mary", client_kind::kChangeList, ListChangePayload(remove));
  EXPECT_EQ(Seen("Mary"), (Lines{"40 list 0 remove result 1", "40 list 0 remove result 0"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Lists[list_kind::kFriends], (Lines{"Lena"}));

  // A fetch right behind an add, while the store still checks the name, holds the name.
  ListChange add;
  add.Name = "Tomas";
  Send("Mary", client_kind::kChangeList, ListChangePayload(add));
  EXPECT_EQ(fetch(list_kind::kFriends, ClientStamp({"Lena"})),
            (Lines{"40 list 0 add result 0", "38 list 0: Lena Tomas", "39 list 0 online: 1 0"}));

  // The list is the character's: it is there after leaving and coming back.
  ListAdd("Mary", list_kind::kIgnored, "Tomas");
  ComeBack(*client, "Alice");
  Settle();
  const Player* mary = PlayerOf("Mary");
  ASSERT_NE(mary, nullptr);
  EXPECT_EQ(mary->Character.Lists[list_kind::kFriends], (Lines{"Lena", "Tomas"}));
  EXPECT_EQ(mary->Character.Lists[list_kind::kIgnored], (Lines{"Tomas"}));
}

TEST_F(SocialTest, FriendsAreToldWhenAPlayerComesAndGoes) {
  ASSERT_NO_FATAL_FAILURE(Start(Calm(), [](const std::string& name, CharacterRecord& c) {
    if (name == "Mary") c.Lists[list_kind::kFriends] = {"Tomas"};
    if (name == "Lena") c.Lists[list_kind::kIgnored] = {"Tomas"};
  }));
  Disconnect(*tomas);
  Settle();
  EXPECT_EQ(Told("Mary"), (Lines{"73 Tomas logged off"}));
  EXPECT_TRUE(Told("Lena").empty());
  ComeBack(*tomas, "Bertram");
  Settle();
  EXPECT_EQ(Told("Mary"), (Lines{"73 Tomas logged in"}));
  EXPECT_TRUE(Told("Lena").empty());
}

TEST_F(SocialTest, AFullListTakesNoMoreNames) {
  ASSERT_NO_FATAL_FAILURE(Start(Calm(), [](const std::string& name, CharacterRecord& c) {
    if (name != "Mary") return;
    for (size_t i = 0; i < kMaxListNames; ++i) {
      c.Lists[list_kind::kIgnored].push_back(std::string("Aa") + char('a' + i / 26) +
                                             char('a' + i % 26));
    }
  }));
  ListAdd("Mary", list_kind::kIgnored, "Tomas");
  EXPECT_EQ(Seen("Mary"), (Lines{"40 list 1 add result 3"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Lists[list_kind::kIgnored].size(), kMaxListNames);
}

TEST_F(SocialTest, AnIgnoredPlayerIsNotHeardNorWhisperedNorAskedToTrade) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ListAdd("Tomas", list_kind::kIgnored, "Mary");
  LookAll();
  for (const char* line : {"hello there", "~on the global channel"}) {
    now += 2000;
    Send("Mary", client_kind::kChat, ChatRequestPayload(line));
    EXPECT_TRUE(Seen("Tomas").empty()) << line;
    EXPECT_EQ(Seen("Lena").size(), 1u) << line;
  }
  now += 2000;
  Send("Mary", client_kind::kChat, ChatRequestPayload("!tomas psst"));
  EXPECT_EQ(Seen("Mary"), (Lines{"33 tomas code 3"}));
  EXPECT_TRUE(Seen("Tomas").empty());
  // Mary cannot invite Tomas, but Tomas may invite her; in his party he still does not hear her.
  Invite("Mary", "Tomas");
  EXPECT_EQ(Seen("Mary"), (Lines{"57 refused 5"}));
  Invite("Tomas", "Mary");
  AnswerParty("Mary", true, "Tomas");
  LookAll();
  now += 2000;
  Send("Mary", client_kind::kChat, ChatRequestPayload("'party line"));
  EXPECT_TRUE(Seen("Tomas").empty());
  Send("Tomas", client_kind::kChat, ChatRequestPayload("'back to you"));
  EXPECT_EQ(Seen("Mary"), (Lines{"18 3 Tomas: back to you"}));
  LookAll();
  TradeAsk("Mary", "Tomas");
  EXPECT_EQ(Seen("Mary"), (Lines{"48 refused 1"}));
  EXPECT_TRUE(Seen("Tomas").empty());
  // Tomas still hears Lena, and Mary hears Tomas.
  now += 2000;
  Send("Tomas", client_kind::kChat, ChatRequestPayload("hi all"));
  EXPECT_EQ(Seen("Mary").size(), 1u);
  EXPECT_EQ(Seen("Lena").size(), 1u);
}

TEST_F(SocialTest, HostileListRequestsAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto bits = [](std::initializer_list<std::pair<uint32_t, int32_t>> fields) {
    auto p = NewPayload();
    for (auto [value, width] : fields) p->WriteBits(value, width);
    return p;
  };
  Send("Mary", client_kind::kFetchList, NewPayload());
  Send("Mary", client_kind::kFetchList, ListFetchPayload(2, 0));
  Send("Mary", client_kind::kFetchList, ListFetchPayload(15, ~0u));
  Send("Mary", client_kind::kChangeList, NewPayload());
  Send("Mary", client_kind::kChangeList, bits({{0, 4}, {0, 32}, {1, 1}}));  // add, no name
  Send("Mary", client_kind::kChangeList, bits({{7, 4}, {0, 32}, {0, 1}, {0, 16}}));
  Settle();
  EXPECT_TRUE(Seen("Mary").empty());
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
}

}  // namespace
