// Letters between the three players and the town board of the meadow: letters listed newest
// first with ids counting down, read, deleted and kept across leaving; the new-mail notice;
// refused letters and posts, each with its answer; stale ids; and hostile requests.
#include "tests/server/social_fixture.h"

namespace {

// The board number used both by the resident that stands for the board and by every post and read
// request.
constexpr uint16_t kBoard = 1;
// The default letter and post text, one line long enough to pass the length checks.
const Lines kHello = {"Hello there, friend."};

// Each helper sends one request from a player, settles the server, and returns Told for that
// player, so a test compares the exact answers it produced.
class MailTest : public SocialTest {
 protected:
  // The three on the meadow, with a town board at (3, 3), in reach of the start (1, 1).
  void StartWithBoard(
      WorldOptions options = Calm(),
      const std::function<void(const std::string&, CharacterRecord&)>& change = {}) {
    // The resident's role "board" is what BoardNpc searches for; its board number and title come
    // back as "69 board 1 Meadow notices" when it is opened.
    fieldResidents = {{3, 3, kMayor, 0, "Notice Board", "board", "", 0, kBoard, "Meadow notices"}};
    // Letter ages come from this clock: a letter sent at unixNow and listed 3600 seconds later
    // shows age 3600.
    options.UnixNow = [this] { return unixNow; };
    Start(options, change);
  }

  // Past the pause between letters.
  void Mail(const std::string& from, const std::string& to, const std::string& subject,
            const Lines& lines = kHello) {
    // Advancing the fixture clock by 5000 keeps each letter past the pause; MailNow leaves it
    // alone, so a second call is refused as too soon.
    now += 5000;
    MailNow(from, to, subject, lines);
  }
  void MailNow(const std::string& from, const std::string& to, const std::string& subject,
               const Lines& lines = kHello) {
    Send(from, client_kind::kSendMail, MailToSendPayload({to, {subject, lines}}));
    Settle();
    // A long letter takes the connection a few rounds; every letter is answered.
    StepUntil(C(from), [&] { return !C(from).Incoming.empty(); });
  }
  Lines ListMails(const std::string& name) {
    Send(name, client_kind::kMailList, NewPayload());
    Settle();
    return Told(name);
  }
  Lines ReadMail(const std::string& name, uint16_t id) {
    Send(name, client_kind::kReadMail, MailIdPayload(id));
    Settle();
    return Told(name);
  }
  Lines DeleteMail(const std::string& name, uint16_t id) {
    Send(name, client_kind::kDeleteMail, MailIdPayload(id));
    Settle();
    return Told(name);
  }

  // Finds the board among the world's NPCs by role; with none it records a failure and returns 0.
  uint32_t BoardNpc() {
    for (const auto& [id, npc] : world->AllNpcs()) {
      if (npc.Role == "board") return id;
    }
    ADD_FAILURE() << "no board";
    return 0;
  }
  // Talking to the board lists its posts and opens it, which later read and post requests need.
  Lines OpenBoard(const std::string& name) {
    Send(name, client_kind::kTalk, TalkRequestPayload(BoardNpc()));
    Settle();
    return Told(name);
  }
  // Past the pause between posts.
  Lines Post(const std::string& name, const std::string& subject, const Lines& lines = kHello,
             uint16_t board = kBoard) {
    // Advancing the clock by 10000 clears the pause between posts.
    now += 10000;
    Send(name, client_kind::kPostToBoard, BoardPostPayload({board, {subject, lines}}));
    Settle();
    return Told(name);
  }
  Lines ReadPost(const std::string& name, uint16_t id, uint16_t board = kBoard) {
    Send(name, client_kind::kReadBoardPost, PostReferencePayload({board, id}));
    Settle();
    return Told(name);
  }

  // Leaves the game and comes back: what the client is told up to playing again.
  Lines ComeBackAs(const std::string& name, const char* account) {
    ComeBack(C(name), account);
    AnswerMapCheck(C(name), kMeadow, true);
    C(name).SendMessage(client_kind::kMapGoAheadAck, NewPayload());
    Step(C(name));
    EyesOf(name) = Eyes();
    return Told(name);
  }

  int64_t unixNow = 1700000000;
};

TEST_F(MailTest, LettersAreListedNewestFirstReadAndDeletedWithTheIdsAboveMovingDown) {
  ASSERT_NO_FATAL_FAILURE(StartWithBoard());
  Mail("Tomas", "mary", "First");
  // Code 0 is a sent letter; the recipient gets the new-mail notice with her unread count.
  EXPECT_EQ(Told("Tomas"), (Lines{"82 code 0"}));
  EXPECT_EQ(Told("Mary"), (Lines{"85 new 1"}));
  unixNow += 60;
  Mail("Lena", "Mary", "Second", {"Two lines", "of text here"});
  EXPECT_EQ(Told("Mary"), (Lines{"85 new 2"}));
  unixNow += 3600;

  // Listing is newest first with the highest id: Second is 1 and First is 0. Ages: First sent at
  // T, Second at T+60, listed at T+3660, giving 3660 and 3600.
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails: 1 Lena: Second (age 3600, flags 0); 0 Tomas: "
                                      "First (age 3660, flags 0);"}));
  EXPECT_EQ(ReadMail("Mary", 1), (Lines{"84 result 0 age 3600 Lena: Second | Two lines | of "
                                        "text here"}));
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails: 1 Lena: Second (age 3600, flags 1); 0 Tomas: "
                                      "First (age 3660, flags 0);"}));

  Mail("Tomas", "Mary", "Third");
  // Second is read, so the unread count is First and Third: 2.
  EXPECT_EQ(Told("Mary"), (Lines{"85 new 2"}));
  // Deleting 1 of 0..2: the third letter takes id 1.
  ListMails("Mary");
  EXPECT_EQ(DeleteMail("Mary", 1), (Lines{"83 result 0 id 1"}));
  // Third shows age 0 because the clock was not advanced after it was sent.
  EXPECT_EQ(ReadMail("Mary", 1), (Lines{"84 result 0 age 0 Tomas: Third | Hello there, friend."}));
  EXPECT_EQ(ReadMail("Mary", 0),
            (Lines{"84 result 0 age 3660 Tomas: First | Hello there, friend."}));
  // Past the list.
  EXPECT_EQ(ReadMail("Mary", 2), (Lines{"84 result 1"}));
  // An id past the list answers result 1 with no id.
  EXPECT_EQ(DeleteMail("Mary", 2), (Lines{"83 result 1"}));
  ListMails("Mary");
  ASSERT_EQ(DeleteMail("Mary", 0), (Lines{"83 result 0 id 0"}));
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails: 0 Tomas: Third (age 0, flags 1);"}));
}

// Mary's only letter is never Tomas's id 0, whether or not he has listed his own empty mailbox.
TEST_F(MailTest, NoRequestReachesAnotherCharactersLetters) {
  ASSERT_NO_FATAL_FAILURE(StartWithBoard());
  Mail("Tomas", "Mary", "Private");
  LookAll();
  ListMails("Mary");
  // Tomas has not listed his (empty) mailbox, then has: Mary's letter is never his id 0.
  EXPECT_EQ(ReadMail("Tomas", 0), (Lines{"84 result 1"}));
  EXPECT_EQ(ListMails("Tomas"), (Lines{"81 mails:"}));
  EXPECT_EQ(ReadMail("Tomas", 0), (Lines{"84 result 1"}));
  EXPECT_EQ(DeleteMail("Tomas", 0), (Lines{"83 result 1"}));
  // Mary's listing is unchanged, so Tomas's delete touched nothing.
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails: 0 Tomas: Private (age 0, flags 0);"}));
}

TEST_F(MailTest, RefusedLettersSayWhy) {
  // Lena's stored character ignores Tomas from the start, while Mary adds him in the game below.
  ASSERT_NO_FATAL_FAILURE(StartWithBoard(Calm(), [](const std::string& name, CharacterRecord& c) {
    if (name == "Lena") c.Lists[list_kind::kIgnored] = {"Tomas"};
  }));
  ListAdd("Mary", list_kind::kIgnored, "Tomas");
  // Discards the answer to the list change so the cases see only mail answers.
  Told("Mary");
  struct Case {
    const char* From;
    const char* To;
    std::string Subject;
    Lines Text;
    Lines Answer;
  };
  // Code 1 refuses, code 2 means ignored. Text length counts line breaks: "abcd" and "efgh" are 8
  // plus one break, 9, refused; "abcd" and "efghi" make 10 and pass; 40 lines of 255 are 10200
  // plus 39 breaks, 10239, refused.
  const Case cases[] = {
      {"Tomas", "Nobody", "Hello", kHello, {"82 code 1"}},
      {"Tomas", "Mary", "Hello", kHello, {"82 code 2"}},  // ignored
      {"Tomas", "Lena", "Hi", kHello, {"82 code 1"}},     // subject too short
      {"Tomas", "Lena", std::string(125, 's'), kHello, {"82 code 1"}},
      {"Tomas", "Lena", "Hello", {"abcd", "efgh"}, {"82 code 1"}},                  // 9 characters
      {"Tomas", "Lena", "Hello", Lines(40, std::string(255, 'x')), {"82 code 1"}},  // 10239
      {"Tomas", "Lena", "Hello", {"a line\nbroken"}, {"82 code 1"}},
      {"Mary", "Tomas", "Hello", {"abcd", "efghi"}, {"82 code 0"}},  // 10 with the break
      {"Lena", "Lena", "Note to self", kHello, {"82 code 0", "85 new 1"}},
  };
  for (const Case& c : cases) {
    // Mail advances the clock for each case, so no case meets the pause between letters.
    Mail(c.From, c.To, c.Subject, c.Text);
    EXPECT_EQ(Told(c.From), c.Answer) << c.From << " to " << c.To << ": " << c.Subject;
  }
  // Too soon after the last letter: refused with a notice.
  MailNow("Lena", "Mary", "Again");
  EXPECT_EQ(Told("Lena"), (Lines{"104 [Warning] Please wait a moment before sending another "
                                 "mail.",
                                 "82 code 1"}));
  // A refused letter gives its recipient no notice.
  EXPECT_TRUE(Told("Mary").empty());

  // Lena away: her stored list still keeps Tomas out; others reach her mailbox.
  Disconnect(C("Lena"));
  Settle();
  Mail("Tomas", "Lena", "Hello");
  // The new-mail line is Mary's letter from the cases, still untold to Tomas, ahead of Lena's
  // refusal.
  EXPECT_EQ(Told("Tomas"), (Lines{"85 new 1", "82 code 2"}));
  Mail("Mary", "Lena", "Hello");
  EXPECT_EQ(Told("Mary"), (Lines{"82 code 0"}));
}

// With a limit of 2 and both letters unread, a third gets code 3 and Mary hears nothing. Reading
// id 1 (Two, the newest) lets it be dropped, so the listing is Three and One, both unread.
TEST_F(MailTest, AFullMailboxTakesNoLetterUntilOneIsRead) {
  WorldOptions options = Calm();
  options.MaxMails = 2;
  ASSERT_NO_FATAL_FAILURE(StartWithBoard(options));
  Mail("Tomas", "Mary", "One");
  Mail("Tomas", "Mary", "Two");
  Told("Mary");
  Told("Tomas");
  Mail("Tomas", "Mary", "Three");
  EXPECT_EQ(Told("Tomas"), (Lines{"82 code 3"}));
  EXPECT_TRUE(Told("Mary").empty());
  ListMails("Mary");
  ReadMail("Mary", 1);
  Mail("Tomas", "Mary", "Three");
  EXPECT_EQ(Told("Tomas"), (Lines{"82 code 0"}));
  EXPECT_EQ(Told("Mary"), (Lines{"85 new 2"}));
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails: 1 Tomas: Three (age 0, flags 0); 0 Tomas: One "
                                      "(age 0, flags 0);"}));
}

TEST_F(MailTest, TheNewest255LettersAreListedAndOlderIdsStillNameTheirLetters) {
  WorldOptions options = Calm();
  options.MaxMails = 300;
  ASSERT_NO_FATAL_FAILURE(StartWithBoard(options));
  // Letters go straight into the store with the ignore check off, bypassing the pause between
  // letters.
  for (int i = 0; i < 257; ++i) {
    ASSERT_EQ(store
                  ->AddMail({"Mary", "Tomas", "Letter " + std::to_string(i), "Hello there, friend.",
                             unixNow, false},
                            options.MaxMails)
                  .Result,
              MailResult::kSent);
  }
  const Lines listed = ListMails("Mary");
  ASSERT_EQ(listed.size(), 1u);
  // The listing runs from id 256 down to 2, 255 letters; ids 0 and 1 are not listed, yet id 0
  // still reads Letter 0.
  EXPECT_EQ(listed[0].rfind("81 mails: 256 Tomas: Letter 256 (age 0, flags 0); 255 Tomas: ", 0),
            0u);
  const std::string last = " 2 Tomas: Letter 2 (age 0, flags 0);";
  ASSERT_GT(listed[0].size(), last.size());
  EXPECT_EQ(listed[0].substr(listed[0].size() - last.size()), last);
  EXPECT_EQ(ReadMail("Mary", 0),
            (Lines{"84 result 0 age 0 Tomas: Letter 0 | Hello there, friend."}));
}

TEST_F(MailTest, LettersOutlastLeavingAndUnreadOnesAreToldOnEntering) {
  ASSERT_NO_FATAL_FAILURE(StartWithBoard());
  Mail("Tomas", "Mary", "Kept");
  // Only Read, id 1, gets read; Kept stays unread.
  Mail("Lena", "Mary", "Read");
  ListMails("Mary");
  ReadMail("Mary", 1);
  LookAll();
  Disconnect(C("Mary"));
  Settle();
  unixNow += 100;
  Mail("Tomas", "Mary", "While away");
  EXPECT_EQ(Told("Tomas"), (Lines{"82 code 0"}));
  // Only keeps the lines starting "85 ": Kept and While away are unread, so entering tells 2.
  EXPECT_EQ(Only(ComeBackAs("Mary", "Alice"), "85 "), (Lines{"85 new 2"}));
  EXPECT_EQ(ListMails("Mary"),
            (Lines{"81 mails: 2 Tomas: While away (age 0, flags 0); 1 Lena: "
                   "Read (age 100, flags 1); 0 Tomas: Kept (age 100, flags 0);"}));
  // Nothing unread: nothing told.
  ReadMail("Mary", 0);
  ReadMail("Mary", 2);
  EXPECT_TRUE(Only(ComeBackAs("Mary", "Alice"), "85 ").empty());
}

TEST_F(MailTest, PostsAreWrittenListedAndReadAtTheBoardInReach) {
  WorldOptions options = Calm();
  options.MaxBoardPosts = 2;
  ASSERT_NO_FATAL_FAILURE(StartWithBoard(options));
  // An empty board answers with its number and title only.
  EXPECT_EQ(OpenBoard("Mary"), (Lines{"69 board 1 Meadow notices:"}));
  EXPECT_EQ(Post("Mary", "Lost sheep", {"White, answers to", "Dolly."}), (Lines{"79 code 0"}));
  EXPECT_EQ(OpenBoard("Tomas"), (Lines{"69 board 1 Meadow notices: 0 Mary: Lost sheep;"}));
  EXPECT_EQ(ReadPost("Tomas", 0), (Lines{"80 result 0 Mary: Lost sheep | White, answers to | "
                                         "Dolly."}));
  EXPECT_EQ(Post("Tomas", "Found sheep"), (Lines{"79 code 0"}));
  // Too soon after the last post.
  Send("Tomas", client_kind::kPostToBoard, BoardPostPayload({kBoard, {"Again", kHello}}));
  Settle();
  // Code 1 here answers the post sent without advancing the clock.
  EXPECT_EQ(Told("Tomas"), (Lines{"79 code 1"}));
  // Tomas's ids are those he was shown: a third post drops Mary's, and his 0 is gone.
  OpenBoard("Lena");
  EXPECT_EQ(Post("Lena", "Sheep stew"), (Lines{"79 code 0"}));
  // Tomas's id 0 named Mary's post, now dropped; his id 1 was past the list he was shown. Both
  // answer result 1.
  EXPECT_EQ(ReadPost("Tomas", 0), (Lines{"80 result 1"}));
  EXPECT_EQ(ReadPost("Tomas", 1), (Lines{"80 result 1"}));
  EXPECT_EQ(OpenBoard("Tomas"),
            (Lines{"69 board 1 Meadow notices: 1 Lena: Sheep stew; 0 Tomas: Found sheep;"}));
  EXPECT_EQ(ReadPost("Tomas", 1), (Lines{"80 result 0 Lena: Sheep stew | Hello there, friend."}));
}

// Result 2 refuses a board that is not open, another board or one out of reach; result 1 is an id
// not in the shown list. Posts refused for any reason answer code 1.
TEST_F(MailTest, BoardRequestsAwayFromTheOpenBoardAreRefused) {
  ASSERT_NO_FATAL_FAILURE(StartWithBoard());
  // Never opened.
  EXPECT_EQ(ReadPost("Lena", 0), (Lines{"80 result 2"}));
  EXPECT_EQ(Post("Lena", "Hello all"), (Lines{"79 code 1"}));
  OpenBoard("Mary");
  Post("Mary", "Hello all");
  // Another board's number; a text too short; a post never shown.
  EXPECT_EQ(ReadPost("Mary", 0, 2), (Lines{"80 result 2"}));
  EXPECT_EQ(Post("Mary", "Hello all", {"Too short"}), (Lines{"79 code 1"}));
  // Mary's post was not in the list shown when she opened the board, so id 0 names nothing until
  // she opens it again.
  EXPECT_EQ(ReadPost("Mary", 0), (Lines{"80 result 1"}));
  OpenBoard("Mary");
  EXPECT_EQ(Only(ReadPost("Mary", 0), "80 "), (Lines{"80 result 0 Mary: Hello all | Hello there, "
                                                     "friend."}));
  // Out of reach: (7, 1) is four tiles from the board.
  for (int i = 0; i < 6; ++i) StepOf(C("Mary"), "Mary", 1);
  ASSERT_EQ(PlayerOf("Mary")->Character.X, 7);
  Told("Mary");
  EXPECT_EQ(ReadPost("Mary", 0), (Lines{"80 result 2"}));
  EXPECT_EQ(Post("Mary", "Hello again"), (Lines{"79 code 1"}));
  // Back in reach, the board must be opened again.
  StepOf(C("Mary"), "Mary", 4);
  Told("Mary");
  EXPECT_EQ(ReadPost("Mary", 0), (Lines{"80 result 2"}));
}

TEST_F(MailTest, MalformedAndOutOfGameRequestsAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartWithBoard());
  OpenBoard("Mary");
  ListMails("Mary");
  auto bits = [](uint32_t value, int32_t count) {
    auto p = NewPayload();
    p->WriteBits(value, count);
    return p;
  };
  // An empty payload or a single 8-bit field is malformed for each kind and gets no answer at all.
  for (uint8_t kind : {client_kind::kPostToBoard, client_kind::kReadBoardPost,
                       client_kind::kSendMail, client_kind::kDeleteMail, client_kind::kReadMail}) {
    Send("Mary", kind, NewPayload());
    Send("Mary", kind, bits(1, 8));
    Settle();
    EXPECT_TRUE(Told("Mary").empty()) << int(kind);
  }
  // A line count past 999, and a mail list request with fields.
  auto lines = NewPayload();
  lines->WriteBits(kBoard, 16);
  WriteStr(*lines, "Subject", 7);
  // 1023 in a 10-bit line count, past the 999 allowed.
  lines->WriteBits(1023, 10);
  Send("Mary", client_kind::kPostToBoard, std::move(lines));
  Send("Mary", client_kind::kMailList, bits(1, 8));
  Settle();
  EXPECT_TRUE(Told("Mary").empty());

  // Logged in without a character in the game.
  std::unique_ptr<TServerConnection> stranger = MakeClient();
  Handshake(*stranger);
  // Dora is logged in but never enters the game, so none of her mail requests are answered and
  // Mary's mailbox stays empty.
  AccountAndLogIn(*stranger, "Dora", "secret1");
  for (uint8_t kind : {client_kind::kMailList, client_kind::kReadMail}) {
    stranger->SendMessage(kind, kind == client_kind::kMailList ? NewPayload() : MailIdPayload(0));
  }
  stranger->SendMessage(client_kind::kSendMail, MailToSendPayload({"Mary", {"Hello", kHello}}));
  Settle();
  EXPECT_TRUE(Drain(*stranger).empty());
  EXPECT_TRUE(Told("Mary").empty());
  EXPECT_EQ(ListMails("Mary"), (Lines{"81 mails:"}));
}

}  // namespace
