// Mail and the town board against the dev server, through both clients: Mira writes Bram a
// letter, which reaches him with its notice and reads back whole; and a post Mira pins to the
// town board is there for Bram to read.

#include "game/windows/feature_windows.h"
#include "game/windows/mail_window.h"
#include "game/windows/post_window.h"
#include "game/windows/town_board_window.h"
#include "tests/game/two_players_fixture.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/memo.h"
#include "ui/overlays.h"
#include "world/npc.h"

namespace {

// Map number both players are placed on, so Mira at (44, 46) and Bram at (45, 47) stand diagonally
// next to each other.
constexpr uint16_t kTown = 1;
// The HUD's mail button.
constexpr int kMailButtonX = 583, kMailButtonY = 318;

class MailEndToEndTest : public TwoPlayersTest {
 protected:
  // Both records are changed in the store before either client starts, so each character enters
  // already placed on map kTown.
  void SetUp() override {
    TwoPlayersTest::SetUp();
    std::optional<CharacterRecord> mira = store->LoadCharacter(character);
    ASSERT_TRUE(mira);
    mira->Map = kTown;
    mira->X = 44;
    mira->Y = 46;
    ASSERT_TRUE(store->SaveCharacter(*mira));
    AddSecondPlayer("bob", "Bram", [](CharacterRecord& bram) {
      bram.Map = kTown;
      bram.X = 45;
      bram.Y = 47;
    });
    StartFirstClient();
    LogInAndEnter();
    EnterSecondClient("bob");
  }
  // These return nullptr while the window is closed, which the tests use as the open/closed check.
  ZO_MailWindow* Mail(Client& c) { return c.View->Windows.Mail(); }
  ZO_PostWindow* Post(Client& c) { return c.View->Windows.Post(); }
  ZO_TownBoardWindow* Board(Client& c) { return c.View->Windows.TownBoard(); }
  // Focus is set inside a ZO_ToolkitScope on client's interface, and that scope ends before Type
  // sends the keystrokes to the focused field.
  void TypeInto(ZO_Control* field, const std::string& text) {
    {
      ZO_ToolkitScope scope(*client->Interface);
      field->SetFocus();
    }
    Type(text);
  }
  // Enter goes only between lines, so {"a", "b"} gives two memo lines with no trailing empty one.
  void TypeLines(ZO_Memo* memo, const std::vector<std::string>& lines) {
    {
      ZO_ToolkitScope scope(*client->Interface);
      memo->SetFocus();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) PressKey(kVkEnter);
      Type(lines[i]);
    }
  }
  // The mail window does not appear in the same pass as the click, so it is polled for up to 400
  // passes.
  void OpenMail() {
    Click(kMailButtonX, kMailButtonY);
    ASSERT_TRUE(PassUntil([&] { return Mail(*client) != nullptr; }, 400));
  }
  void TalkToBoard() {
    TalkTo("Town Board", [&] { return Board(*client) != nullptr; });
  }
};

TEST_F(MailEndToEndTest, ALetterReachesItsRecipientWithItsNotice) {
  OpenMail();
  EXPECT_TRUE(Mail(*client)->Mails.empty());
  ClickCentre(Mail(*client)->NewButton);
  ASSERT_NE(Post(*client), nullptr);
  TypeInto(Post(*client)->Recipient, "bram");
  TypeInto(Post(*client)->Subject, "The old mine");
  TypeLines(Post(*client)->Text, {"Meet me at the gate", "at dusk."});
  ClickCentre(Post(*client)->SendButton);
  // The "Mail sent" notice replaces the post window, which is closed by the time the notice shows.
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }, 400));
  EXPECT_EQ(NoticeTitle(), "Mail sent");
  CloseNotice();
  EXPECT_EQ(Post(*client), nullptr);

  // Bram is told, opens his mail and reads the letter.
  ASSERT_TRUE(PassUntil(
      [&] {
        // Bram's notification is checked on other.client before swapping, while client still
        // belongs to Mira.
        auto* told = Newest<ZO_GlobalNotification>(*other.client);
        return told != nullptr && told->Text == "You have one new message";
      },
      400));
  // After the swap, client, Click and the window accessors act on Bram's side.
  SwapClients();
  OpenMail();
  ASSERT_EQ(Mail(*client)->Mails.size(), 1u);
  const ZO_Mail letter = Mail(*client)->Mails[0];
  EXPECT_EQ(letter.Sender, "Mira");
  EXPECT_EQ(letter.Subject, "The old mine");
  // Bit 0 of Flags is set once a mail has been read, so a letter never opened has it clear.
  EXPECT_EQ(letter.Flags & 1, 0);
  // The first row of the list lies at Y + 46 + 5 = Y + 51, and X + 100 falls inside it.
  Click(static_cast<int>(Mail(*client)->X()) + 100, static_cast<int>(Mail(*client)->Y()) + 51);
  ASSERT_TRUE(PassUntil([&] { return Post(*client) != nullptr; }, 400));
  EXPECT_EQ(Post(*client)->Recipient->Text, "Mira");
  const std::vector<std::string>& lines = Post(*client)->Text->Lines;
  // The read-back text is a "Post date: " line, an empty line, then the two typed lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Post date: ", 0), 0u);
  EXPECT_EQ(lines[2], "Meet me at the gate");
  EXPECT_EQ(lines[3], "at dusk.");
  SwapClients();
}

TEST_F(MailEndToEndTest, APostOnTheTownBoardIsThereForOthers) {
  TalkToBoard();
  const size_t before = Board(*client)->Posts.size();
  ClickCentre(Board(*client)->NewButton);
  ASSERT_NE(Post(*client), nullptr);
  // A board post is signed with the writer's own name, filled in for her.
  EXPECT_EQ(Post(*client)->Recipient->Text, "Mira");
  TypeInto(Post(*client)->Subject, "Wolves east of town");
  TypeLines(Post(*client)->Text, {"Three of them, near the bridge."});
  ClickCentre(Post(*client)->SendButton);
  // The board window closes on sending, before the server's answer and its notice arrive.
  EXPECT_EQ(Board(*client), nullptr);
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }, 400));
  EXPECT_EQ(NoticeTitle(), "Posted message");
  CloseNotice();

  SwapClients();
  TalkToBoard();
  // Counted against before, because the board may already hold posts from other runs.
  ASSERT_EQ(Board(*client)->Posts.size(), before + 1);
  // The newest post comes first, so Mira's new post is at index 0.
  EXPECT_EQ(Board(*client)->Posts[0].Author, "Mira");
  EXPECT_EQ(Board(*client)->Posts[0].Subject, "Wolves east of town");
  Click(static_cast<int>(Board(*client)->X()) + 200, static_cast<int>(Board(*client)->Y()) + 51);
  ASSERT_TRUE(PassUntil([&] { return Post(*client) != nullptr; }, 400));
  EXPECT_EQ(Post(*client)->Text->Lines,
            (std::vector<std::string>{"Three of them, near the bridge."}));
  SwapClients();
}

}  // namespace
