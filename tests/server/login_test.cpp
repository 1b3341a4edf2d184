// Logging in, characters and password changes on the dev server: every request answered
// with the reply kind the client waits for, and the refusal codes.
#include "protocol/kinds.h"
#include "server/login/account_rules.h"
#include "tests/server/login_fixture.h"

namespace {

// A wrong password, an unknown name and empty fields all get the same code 1, so the reply does
// not tell a missing account from a wrong password.
TEST_F(LoginTest, RefusesWrongPasswordsAndUnknownNamesAlike) {
  AccountAndLogIn(*client);
  auto c = Connected();
  for (auto [name, password] :
       {std::pair{"Alice", "secret2"}, {"Nobody", "secret1"}, {"", ""}, {"Alice", ""}}) {
    Reply r = LogIn(*c, name, password);
    EXPECT_EQ(r.Type, server_kind::kLoginRefused) << name << "/" << password;
    EXPECT_EQ(r.Code(4), 1u) << name << "/" << password;
  }
  // An empty payload reads as empty texts.
  Reply r = Ask(*c, client_kind::kLogIn, NewPayload());
  EXPECT_EQ(r.Type, server_kind::kLoginRefused);
  EXPECT_EQ(r.Code(4), 1u);
}

TEST_F(LoginTest, AnAccountIsLoggedInOnOneConnectionAtATime) {
  AccountAndLogIn(*client);
  auto second = Connected();
  // Name matching ignores case, so "ALICE" finds Alice's account; code 0 means it is already
  // logged in on another connection.
  Reply r = LogIn(*second, "ALICE", "secret1");
  EXPECT_EQ(r.Type, server_kind::kLoginRefused);
  EXPECT_EQ(r.Code(4), 0u);
  // The first connection may log in again; once it is gone, the second one may.
  EXPECT_EQ(LogIn(*client, "Alice", "secret1").Type, server_kind::kLoginAccepted);
  // Disconnect waits until the server has dropped the session, so the next login finds the account
  // free.
  Disconnect(*client);
  EXPECT_EQ(LogIn(*second, "Alice", "secret1").Type, server_kind::kLoginAccepted);
}

TEST_F(LoginTest, TooManyFailuresLockTheAccountAndTheConnectionForAWhile) {
  uint64_t now = 1000;
  // A fixed clock lets the test move past the failure window without sleeping.
  server->NowMs = [&] { return now; };
  LoginFlowOptions options = FastOptions();
  options.MaxFailures = 3;
  options.FailureWindowMs = 60000;
  Restart(options);
  AccountAndLogIn(*client);
  // The creating client leaves; otherwise the correct login at the end would be refused as already
  // in use.
  Disconnect(*client);

  auto guesser = Connected();
  for (int i = 0; i < 3; ++i) {
    // Three wrong passwords within the window reach MaxFailures of 3.
    EXPECT_EQ(LogIn(*guesser, "Alice", "guess").Code(4), 1u);
  }
  // Locked: even the right password is refused, on this connection and on a new one.
  Reply r = LogIn(*guesser, "Alice", "secret1");
  EXPECT_EQ(r.Type, server_kind::kLoginRefused);
  EXPECT_EQ(r.Code(4), 3u);
  auto other = Connected();
  // The lock follows the account regardless of case or connection.
  EXPECT_EQ(LogIn(*other, "alice", "secret1").Code(4), 3u);

  // At 61000, the failures made at 1000 are a full window old, so the lock has lapsed.
  now += 60000;
  EXPECT_EQ(LogIn(*other, "Alice", "secret1").Type, server_kind::kLoginAccepted);

  // A connection trying many names is locked too, whatever name comes next.
  auto sprayer = Connected();
  for (const char* name : {"Bob", "Carol", "Dave"})
    EXPECT_EQ(LogIn(*sprayer, name, "x").Code(4), 1u);
  // Erin is a real account given its right password and has had no failures, so code 3 can only
  // come from the connection's own lock.
  AccountAndLogIn(*Connected(), "Erin", "secret5");
  EXPECT_EQ(LogIn(*sprayer, "Erin", "secret5").Code(4), 3u);
}

TEST_F(LoginTest, CreatesListsAndDeletesCharacters) {
  AccountAndLogIn(*client);
  // The fields are name, gender, skin, hair style and hair colour. The name comes back capitalised
  // as "Mary", and a new character starts at level 1.
  Reply r = CreateCharacter(*client, {"mARY", 0, 2, 5, 3});
  ASSERT_EQ(r.Type, server_kind::kCharacterCreated);
  auto list = ReadCharacters(*r.Payload);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Name, "Mary");
  EXPECT_EQ(list[0].Level, 1u);
  EXPECT_EQ(list[0].Look.Gender, 0);
  EXPECT_EQ(list[0].Look.Skin, 2);
  EXPECT_EQ(list[0].Look.HairStyle, 5);
  EXPECT_EQ(list[0].Look.HairColour, 3);
  EXPECT_EQ(list[0].Look.WornItems, (std::array<int32_t, 5>{52, 52, 52, 52, 52}));

  // Skin 5, style 19 and colour 9 are accepted; the rules test below refuses one past each.
  ASSERT_EQ(CreateCharacter(*client, {"Brutus", 1, 5, 19, 9}).Type, server_kind::kCharacterCreated);
  r = CreateCharacter(*client, {"Cleo"});
  ASSERT_EQ(r.Type, server_kind::kCharacterCreated);
  list = ReadCharacters(*r.Payload);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].Name, "Brutus");
  EXPECT_EQ(list[2].Name, "Cleo");

  // A fourth is refused.
  r = CreateCharacter(*client, {"Dora"});
  EXPECT_EQ(r.Type, server_kind::kCharacterRefused);
  // A full list is refused with code 0, the same code used below for choices that break the rules.
  EXPECT_EQ(r.Code(8), 0u);

  // Deleting needs the slot's own name; a mismatch or an empty slot leaves the list.
  for (auto [name, slot] : {std::pair{"Mary", 1u}, {"Nobody", 0u}, {"Cleo", 3u}}) {
    // Slot 1 holds Brutus, slot 0 holds Mary rather than Nobody, and slot 3 lies past the third
    // character, so each reply still lists all three.
    r = Ask(*client, client_kind::kDeleteCharacter, DeleteCharacterPayload(name, slot));
    ASSERT_EQ(r.Type, server_kind::kCharacterDeleted);
    EXPECT_EQ(ReadCharacters(*r.Payload).size(), 3u) << name;
  }
  // Names match regardless of case, and the remaining characters move up, so Brutus is now in slot
  // 0.
  r = Ask(*client, client_kind::kDeleteCharacter, DeleteCharacterPayload("MARY", 0));
  ASSERT_EQ(r.Type, server_kind::kCharacterDeleted);
  list = ReadCharacters(*r.Payload);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "Brutus");
  EXPECT_EQ(list[0].Look.Skin, 5);

  // The list survives logging in again.
  Disconnect(*client);
  // The same connection object is reused, so it must handshake again before logging in.
  Handshake(*client);
  r = LogIn(*client, "Alice", "secret1");
  ASSERT_EQ(r.Type, server_kind::kLoginAccepted);
  // The login reply carries the account's character list.
  EXPECT_EQ(ReadCharacters(*r.Payload).size(), 2u);
}

TEST_F(LoginTest, RefusesCharactersThatBreakTheRules) {
  AccountAndLogIn(*client);
  ASSERT_EQ(CreateCharacter(*client, {"Mary"}).Type, server_kind::kCharacterCreated);
  struct Case {
    const char* What;
    CharacterChoice Choice;
    uint32_t Code;
  };
  // Code 0 is a choice the rules forbid and code 1 a name already taken. With "Mary" and Brutus's
  // look accepted above, this places names of 3 and 14 letters, digits, hyphens, skin 6, style 20
  // and colour 10 outside the rules.
  const Case cases[] = {
      {"name of three", {"Bob"}, 0},
      {"name of 14", {"Abcdefghijklmn"}, 0},
      {"name with a digit", {"Mary2"}, 0},
      {"name with a hyphen", {"Ann-Mary"}, 0},
      {"skin 6", {"Anna", 1, 6, 0, 0}, 0},
      {"hair style 20", {"Anna", 1, 0, 20, 0}, 0},
      {"hair colour 10", {"Anna", 1, 0, 0, 10}, 0},
      {"name in use", {"mary"}, 1},
  };
  for (const Case& k : cases) {
    Reply r = CreateCharacter(*client, k.Choice);
    EXPECT_EQ(r.Type, server_kind::kCharacterRefused) << k.What;
    EXPECT_EQ(r.Code(8), k.Code) << k.What;
  }
  // Names are unique across accounts too.
  auto other = Connected();
  AccountAndLogIn(*other, "Bertram", "secret2");
  // Mary's name counts as taken for Bertram's account as well, whatever its case.
  Reply r = CreateCharacter(*other, {"MARY"});
  EXPECT_EQ(r.Type, server_kind::kCharacterRefused);
  EXPECT_EQ(r.Code(8), 1u);
}

TEST_F(LoginTest, EveryRequestIsAnsweredWithoutALogin) {
  struct Case {
    uint8_t Kind;
    std::unique_ptr<TBitStream> Payload;
    uint8_t Reply;
  };
  // The array holds unique_ptrs, so it is not const and each payload is moved out exactly once.
  Case cases[] = {
      {client_kind::kCreateCharacter, CreateCharacterPayload({"Mary"}),
       server_kind::kCharacterRefused},
      {client_kind::kDeleteCharacter, DeleteCharacterPayload("Mary", 0),
       server_kind::kCharacterDeleted},
      {client_kind::kSelectCharacter, SelectCharacterPayload(0), server_kind::kEnterRefused},
      {client_kind::kChangePassword, ChangePasswordPayload("Alice", "secret1", "secret2"),
       server_kind::kPasswordResult},
  };
  // Handshake only, with no login: each request still gets the reply kind the client waits for.
  Handshake(*client);
  for (Case& k : cases) {
    Reply r = Ask(*client, k.Kind, std::move(k.Payload));
    EXPECT_EQ(r.Type, k.Reply) << int(k.Kind);
  }
}

TEST_F(LoginTest, SelectingACharacterGoesToWhoeverEntersTheGame) {
  AccountAndLogIn(*client);
  ASSERT_EQ(CreateCharacter(*client, {"Mary"}).Type, server_kind::kCharacterCreated);
  // Nobody takes players into the world: refused.
  Reply r = Ask(*client, client_kind::kSelectCharacter, SelectCharacterPayload(0));
  EXPECT_EQ(r.Type, server_kind::kEnterRefused);
  EXPECT_EQ(r.Code(4), 0u);

  std::string entered;
  // EnterGame is the hook that takes a player into the world. This one records the name and sends
  // a frame of type 12, so Ask has a reply to return.
  flow->EnterGame = [&](SessionId id, int64_t, const CharacterRecord& c) {
    entered = c.Name;
    server->SendFrame(id, 12, std::vector<uint8_t>{0});
  };
  r = Ask(*client, client_kind::kSelectCharacter, SelectCharacterPayload(1));
  EXPECT_EQ(r.Type, server_kind::kEnterRefused);  // an empty slot
  // The hook is not called for an empty slot.
  EXPECT_EQ(entered, "");
  r = Ask(*client, client_kind::kSelectCharacter, SelectCharacterPayload(0));
  EXPECT_EQ(r.Type, 12);
  EXPECT_EQ(entered, "Mary");
}

TEST_F(LoginTest, ChangesThePasswordOfTheLoggedInAccountOnly) {
  AccountAndLogIn(*client);
  auto other = Connected();
  AccountAndLogIn(*other, "Bertram", "secret2");
  struct Case {
    const char* Account;
    const char* Current;
    const char* Fresh;
    uint32_t Code;
  };
  // Codes are 1 for an account other than the one logged in, 2 for a wrong current password, 3 for
  // a new password that breaks the rules (too short or containing a space), and 0 for success.
  // Account names match regardless of case.
  const Case cases[] = {
      {"Bertram", "secret2", "newpass1", 1},  // someone else's account
      {"Alice", "wrong1", "newpass1", 2},    {"Alice", "secret1", "abc", 3},  // too short
      {"Alice", "secret1", "new pass", 3},   {"alice", "secret1", "newpass1", 0},
  };
  for (const Case& k : cases) {
    Reply r = Ask(*client, client_kind::kChangePassword,
                  ChangePasswordPayload(k.Account, k.Current, k.Fresh));
    ASSERT_EQ(r.Type, server_kind::kPasswordResult);
    EXPECT_EQ(r.Code(4), k.Code) << k.Account << "/" << k.Current << "/" << k.Fresh;
  }
  // Alice must be logged out before a new connection can log in to her account.
  Disconnect(*client);
  auto fresh = Connected();
  // The old password now fails with the same code 1 as any wrong password.
  EXPECT_EQ(LogIn(*fresh, "Alice", "secret1").Code(4), 1u);
  EXPECT_EQ(LogIn(*fresh, "Alice", "newpass1").Type, server_kind::kLoginAccepted);
  // Bertram's password is untouched.
  Disconnect(*other);
  EXPECT_EQ(LogIn(*Connected(), "Bertram", "secret2").Type, server_kind::kLoginAccepted);
}

TEST_F(LoginTest, ASlowPasswordCheckHoldsUpNoOtherConnection) {
  LoginFlowOptions options = FastOptions();
  // The interactive hash cost makes the password check slow enough to observe.
  options.HashCost = PasswordHashCost::Interactive();
  Restart(options);
  AccountAndLogIn(*client);
  Disconnect(*client);

  auto slow = Connected();
  auto other = Connected();
  slow->SendMessage(client_kind::kLogIn, LogInPayload("Alice", "secret1"));
  // Flush puts the login on the wire before the ping is sent.
  slow->Flush();
  other->SendMessage(client_kind::kPing, NewPayload());
  auto answered = [](TServerConnection& c, uint8_t kind) {
    for (const auto& m : c.Incoming) {
      if (m->Type == kind) return true;
    }
    return false;
  };
  // Only the other client is stepped here; its ping answer arrives while the slow check is still
  // running.
  ASSERT_TRUE(StepUntil(*other, [&] { return answered(*other, server_kind::kPingAnswer); }));
  // The other client's ping came back while the password was still being checked.
  WaitReadable(*slow, 0);
  slow->Poll();
  EXPECT_FALSE(answered(*slow, server_kind::kLoginAccepted));
  // Stepping the slow client then waits for the check to finish.
  EXPECT_TRUE(StepUntil(*slow, [&] { return answered(*slow, server_kind::kLoginAccepted); }));
}

}  // namespace
