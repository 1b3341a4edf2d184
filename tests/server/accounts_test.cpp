// Account creation on the dev server: the checks, unique names, what the database keeps.
#include <fstream>
#include <iterator>

#include "protocol/kinds.h"
#include "server/login/password_hash.h"
#include "tests/server/login_fixture.h"

namespace {

// Both strings are 31 characters, one past the longest full name and e-mail the server takes.
constexpr const char* kLong31 = "Abcdefghij Abcdefghij Abcdefghi";
constexpr const char* kLongMail31 = "abcdefghij.abcdefghij@example.o";

// A request that passes every check; its name in lower case also logs in.
const AccountFields kValid = {"Alice", "secret1", "Alice Doe", "Springfield", "alice@example.org"};

TEST_F(LoginTest, CreatesAnAccountThatCanLogIn) {
  auto c = Connected();
  Reply created = CreateAccount(*c, kValid);
  ASSERT_EQ(created.Type, server_kind::kAccountCreated);
  // Creation answers with code 0, and code 0 also marks a broken rule. 1 marks a taken name and 2
  // closed sign-ups.
  EXPECT_EQ(created.Code(8), 0u);

  Handshake(*client);
  Reply login = LogIn(*client, "alice", "secret1");  // any letter case of the name
  ASSERT_EQ(login.Type, server_kind::kLoginAccepted);
  // A new account has no characters, and the session is tied to it.
  EXPECT_TRUE(ReadCharacters(*login.Payload).empty());
  EXPECT_TRUE(flow->AccountOf(last_session).has_value());
}

TEST_F(LoginTest, RefusesAccountsThatBreakTheRules) {
  struct Case {
    const char* What;
    AccountFields Request;
  };
  // Each case breaks one rule. The refusals include a two-letter name, a three-character password,
  // a five-character e-mail, 31 characters of full name or e-mail, blanks, digits in names,
  // control characters, line breaks, and a missing at sign or full stop.
  const Case cases[] = {
      {"name of two letters", {"Al", "secret1", "A", "B", "al@ex.org"}},
      {"name with a digit", {"Alice1", "secret1", "A", "B", "al@ex.org"}},
      {"name with a blank", {"Al ice", "secret1", "A", "B", "al@ex.org"}},
      {"empty name", {"", "secret1", "A", "B", "al@ex.org"}},
      {"password of three", {"Alice", "abc", "A", "B", "al@ex.org"}},
      {"password with a blank", {"Alice", "abc def", "A", "B", "al@ex.org"}},
      {"password with a control character", {"Alice", "abc\x01", "A", "B", "al@ex.org"}},
      {"empty full name", {"Alice", "secret1", "", "B", "al@ex.org"}},
      {"full name of 31", {"Alice", "secret1", kLong31, "B", "al@ex.org"}},
      {"full name with a line break", {"Alice", "secret1", "A\nB", "B", "al@ex.org"}},
      {"empty location", {"Alice", "secret1", "A", "", "al@ex.org"}},
      {"e-mail without at sign", {"Alice", "secret1", "A", "B", "alice.example"}},
      {"e-mail without full stop", {"Alice", "secret1", "A", "B", "alice@example"}},
      {"e-mail of five", {"Alice", "secret1", "A", "B", "a@b.c"}},
      {"e-mail of 31", {"Alice", "secret1", "A", "B", kLongMail31}},
      {"e-mail with a blank", {"Alice", "secret1", "A", "B", "al ice@ex.org"}},
  };
  auto c = Connected();
  for (const Case& k : cases) {
    Reply r = CreateAccount(*c, k.Request);
    EXPECT_EQ(r.Type, server_kind::kAccountRefused) << k.What;
    EXPECT_EQ(r.Code(8), 0u) << k.What;
  }
  // A request cut short after its name.
  auto cut = NewPayload();
  // The request carries only a name with nothing after it. It is refused with code 0 and no
  // account is stored.
  cut->WriteString("Alice", 4);
  cut->PadToByte();
  Reply r = Ask(*c, client_kind::kCreateAccount, std::move(cut));
  EXPECT_EQ(r.Type, server_kind::kAccountRefused);
  EXPECT_EQ(r.Code(8), 0u);
  EXPECT_FALSE(store->FindAccount("Alice"));

  // The edges that pass: an e-mail of six, a password of 15, a name of 15 letters.
  r = CreateAccount(*c, {"Abcdefghijklmno", "abcdefghijklmn5", "A", "B", "a@b.cd"});
  EXPECT_EQ(r.Type, server_kind::kAccountCreated);
}

TEST_F(LoginTest, AccountNamesAreUniqueWhateverTheirCase) {
  auto c = Connected();
  ASSERT_EQ(CreateAccount(*c, kValid).Type, server_kind::kAccountCreated);
  // Every letter case of a taken name is refused with code 1.
  for (const char* name : {"Alice", "ALICE", "alice"}) {
    Reply r = CreateAccount(*c, {name, "other12", "Someone", "Elsewhere", "x@example.org"});
    EXPECT_EQ(r.Type, server_kind::kAccountRefused) << name;
    EXPECT_EQ(r.Code(8), 1u) << name;
  }
  // The first account keeps its password.
  EXPECT_EQ(LogIn(*c, "Alice", "secret1").Type, server_kind::kLoginAccepted);
}

TEST_F(LoginTest, ClosedSignUpsAreRefusedWithTheirCode) {
  LoginFlowOptions options = FastOptions();
  options.SignupsOpen = false;
  // Restart brings the server back with sign-ups closed.
  Restart(options);
  auto c = Connected();
  Reply r = CreateAccount(*c, kValid);
  EXPECT_EQ(r.Type, server_kind::kAccountRefused);
  EXPECT_EQ(r.Code(8), 2u);
}

TEST_F(LoginFileTest, KeepsPasswordsOnlyAsArgon2idHashes) {
  auto c = Connected();
  ASSERT_EQ(CreateAccount(*c, kValid).Type, server_kind::kAccountCreated);
  auto rows = Query("SELECT name, password_hash FROM accounts");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Alice");
  const std::string& hash = rows[0][1];
  // The stored hash is in the $argon2id$ form and verifies only the right password.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_TRUE(VerifyPassword(hash, "secret1"));
  EXPECT_FALSE(VerifyPassword(hash, "secret2"));

  // Nowhere in the file, not even in freed pages.
  flow.reset();
  store.reset();
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("secret1"), std::string::npos);

  // Accounts survive a restart of the server.
  OpenStore(path);
  EXPECT_EQ(LogIn(*c, "Alice", "secret1").Type, server_kind::kLoginAccepted);
}

TEST_F(LoginFileTest, StoresSqlLookingInputLiterally) {
  auto c = Connected();
  // SQL-looking text in every field is accepted and stored character for character.
  const AccountFields request = {"Robert", "x'OR'1'='1", "Bob'); DROP TABLE accounts;--",
                                 "' OR 1=1 --", "bob'--@ex.org"};
  ASSERT_EQ(CreateAccount(*c, request).Type, server_kind::kAccountCreated);
  auto rows = Query("SELECT full_name, location, email FROM accounts");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Bob'); DROP TABLE accounts;--");
  EXPECT_EQ(rows[0][1], "' OR 1=1 --");
  EXPECT_EQ(rows[0][2], "bob'--@ex.org");

  // Names that look like SQL match nothing.
  for (const char* name : {"' OR '1'='1", "Robert' --", "%", "_obert"}) {
    // Quote tricks and the % and _ wildcards match no account, so each is refused with code 1. The
    // exact name still logs in.
    Reply r = LogIn(*c, name, "x'OR'1'='1");
    EXPECT_EQ(r.Type, server_kind::kLoginRefused) << name;
    EXPECT_EQ(r.Code(4), 1u) << name;
  }
  EXPECT_EQ(LogIn(*c, "Robert", "x'OR'1'='1").Type, server_kind::kLoginAccepted);
  ASSERT_EQ(CreateCharacter(*c, {"Bobby"}).Type, server_kind::kCharacterCreated);
  // Creating a character leaves the accounts table at one row.
  EXPECT_EQ(Query("SELECT count(*) FROM accounts")[0][0], "1");
}

}  // namespace
