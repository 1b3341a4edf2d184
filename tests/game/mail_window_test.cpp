// Mail and the town board in the client: the mail list the server sends, reading, answering,
// deleting and writing mails with the checks before sending, and a town board's posts read and
// written (MORVANE_UPDATE_GOLDEN=1 rewrites the pictures).

#include <gtest/gtest.h>

#include "game/windows/feature_windows.h"
#include "game/windows/mail_window.h"
#include "game/windows/post_window.h"
#include "game/windows/town_board_window.h"
#include "library/date_time.h"
#include "library/frame_buffer.h"
#include "protocol/mail_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/memo.h"
#include "ui/scroll_bar.h"

namespace {

class MailWindowTest : public InWorldTest {
 protected:
  // With this name the list title reads "Mira's Private Mails", and a mail addressed to "mira"
  // counts as one to oneself.
  void BeforeEntering() override { welcome.Name = "Mira"; }
  ZO_MailWindow* Mail() { return client->View->Windows.Mail(); }
  ZO_PostWindow* Post() { return client->View->Windows.Post(); }
  ZO_TownBoardWindow* Board() { return client->View->Windows.TownBoard(); }
  // Mails with ids 0..count - 1, the newest (highest id) first.
  void OpenMails(size_t count, uint8_t flags = 0) {
    // Entry i gets id count - 1 - i, a sender that alternates Ola, Bram, and 3600 * i seconds of
    // age; for count 3 this gives ids 2, 1, 0 with subjects "Subject 2" to "Subject 0".
    MailListing listing;
    listing.FirstMail = static_cast<uint16_t>(count - 1);
    for (size_t i = 0; i < count; ++i) {
      listing.Mails.push_back({i % 2 ? "Bram" : "Ola", "Subject " + std::to_string(count - 1 - i),
                               static_cast<uint32_t>(3600 * i), flags});
    }
    Deliver(server_kind::kMailList, MailListingPayload(listing));
    ASSERT_NE(Mail(), nullptr);
  }
  // Rows start 46 pixels below the window top and are 15 pixels apart, with 5 added to land inside
  // a row; row 1 is Y + 66.
  int RowY(int row) { return static_cast<int>(Mail()->Y()) + 46 + 15 * row + 5; }
  // This overload hides the base Type, so the one-argument call has to be qualified with
  // ScreensTest.
  void Type(ZO_Control* into, const std::string& text) {
    ClickCentre(into);
    ScreensTest::Type(text);
  }
  // The typed lines of a memo, line breaks as Enter.
  void TypeLines(ZO_Memo* memo, const std::vector<std::string>& lines) {
    ClickCentre(memo);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) PressKey(kVkEnter);
      ScreensTest::Type(lines[i]);
    }
  }
};

TEST_F(MailWindowTest, TheMailListShowsNewestFirstWithDatesAndIcons) {
  // An empty mailbox says so and shows no rows.
  Deliver(server_kind::kMailList, MailListingPayload({0, {}}));
  ASSERT_NE(Mail(), nullptr);
  EXPECT_TRUE(Mail()->EmptyLabel->Visible);
  // An empty mailbox hides even the first row.
  EXPECT_FALSE(Mail()->Rows[0]->Visible);
  EXPECT_EQ(Mail()->TitleLabel->Text, "Mira's Private Mails");
  ClickCentre(Mail()->CloseButton);
  EXPECT_EQ(Mail(), nullptr);

  MailListing listing;
  // Sixteen mails with ids 15 down to 0, their flags cycling 0, 1, 3, 5, so every icon state
  // appears in the picture.
  listing.FirstMail = 15;
  for (int i = 0; i < 16; ++i) {
    const uint8_t flags = static_cast<uint8_t>(i % 4 == 0   ? 0
                                               : i % 4 == 1 ? 1
                                               : i % 4 == 2 ? 3
                                                            : 5);
    listing.Mails.push_back({i % 2 ? "Bram" : "Ola", "About the wolves east of the town gate",
                             static_cast<uint32_t>(3600 * i), flags});
  }
  Deliver(server_kind::kMailList, MailListingPayload(listing));
  ASSERT_NE(Mail(), nullptr);
  EXPECT_FALSE(Mail()->EmptyLabel->Visible);
  EXPECT_EQ(Mail()->Mails.front().MailId, 15);
  EXPECT_EQ(Mail()->Mails.back().MailId, 0);
  EXPECT_EQ(Mail()->Scroll->Maximum, 3);
  // An hour ago, local time, without seconds.
  DateTime hour_ago = NowLocal();
  hour_ago.AddSeconds(-3600);
  const std::string expected = hour_ago.DateTimeText();
  EXPECT_EQ(Mail()->Mails[1].Date, expected.substr(0, expected.size() - 3));
  // A second list while one is open is not read.
  Deliver(server_kind::kMailList, MailListingPayload({0, {}}));
  EXPECT_EQ(Mail()->Mails.size(), 16u);
  // The picture does not depend on today's date.
  for (ZO_Mail& mail : Mail()->Mails) mail.Date = "13.12.2026 09:30";
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "mail_list"),
            "");
}

TEST_F(MailWindowTest, AMailIsReadByAPressOnItsRow) {
  OpenMails(3);
  // In a list of three, row 1 holds id 1, and its read bit is set at once, before any answer
  // arrives.
  Click(static_cast<int>(Mail()->X()) + 100, RowY(1));
  const auto reads = Requests(client_kind::kReadMail, ReadMailId);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0], 1);
  EXPECT_EQ(Mail()->Mails[1].Flags & 1, 1);
  // A press past the last mail asks for nothing.
  Deliver(server_kind::kReadMailResult, MailReadPayload({1, "", 0, {}}));
  EXPECT_EQ(NoticeTitle(), "Can't view message");
  CloseNotice();
  // With three mails, row 5 is empty, so the count of read requests stays at one.
  Click(static_cast<int>(Mail()->X()) + 100, RowY(5));
  EXPECT_EQ(Requests(client_kind::kReadMail, ReadMailId).size(), 1u);

  Click(static_cast<int>(Mail()->X()) + 100, RowY(0));
  // The answer for row 0 opens a read-only post with no send button; two body lines become four
  // after the date line and the blank line.
  Deliver(server_kind::kReadMailResult,
          MailReadPayload({0, "Ola", 60, {"Subject 2", {"Hello Mira,", "see you."}}}));
  ASSERT_NE(Post(), nullptr);
  EXPECT_TRUE(Post()->ReadOnly);
  EXPECT_FALSE(Post()->SendButton->Visible);
  EXPECT_EQ(Post()->Recipient->Text, "Ola");
  ASSERT_EQ(Post()->Text->Lines.size(), 4u);
  EXPECT_EQ(Post()->Text->Lines[0].rfind("Post date: ", 0), 0u);
  EXPECT_EQ(Post()->Text->Lines[1], "");
  EXPECT_EQ(Post()->Text->Lines[2], "Hello Mira,");
  ClickCentre(Post()->CloseButton);
  EXPECT_EQ(Post(), nullptr);
  // Closing the post leaves the mail list open underneath.
  EXPECT_NE(Mail(), nullptr);
}

TEST_F(MailWindowTest, DeletingAMailMovesTheIdsAboveItDown) {
  OpenMails(6);
  // The row of id 3 is the third from the top.
  ClickCentre(Mail()->Rows[2]->DeleteButton);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  const auto deletions = Requests(client_kind::kDeleteMail, ReadMailId);
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_EQ(deletions[0], 3);
  // After the deletion, ids 5 and 4 move down to 4 and 3 but keep their subjects, and only five
  // rows stay visible.
  Deliver(server_kind::kDeleteMailResult, DeleteMailResultPayload({0, 3}));
  std::vector<uint16_t> ids;
  std::vector<std::string> subjects;
  for (const ZO_Mail& mail : Mail()->Mails) {
    ids.push_back(mail.MailId);
    subjects.push_back(mail.Subject);
  }
  EXPECT_EQ(ids, (std::vector<uint16_t>{4, 3, 2, 1, 0}));
  EXPECT_EQ(subjects, (std::vector<std::string>{"Subject 5", "Subject 4", "Subject 2", "Subject 1",
                                                "Subject 0"}));
  EXPECT_FALSE(Mail()->Rows[5]->Visible);
}

TEST_F(MailWindowTest, AnswersKeepAtMostTwoPrefixes) {
  struct Case {
    std::string Subject, Expected;
  };
  // "Re: " is added unless the subject already starts with two of them; an empty subject still
  // gets one.
  for (const Case& c : {Case{"Hi", "Re: Hi"}, Case{"Re: Hi", "Re: Re: Hi"},
                        Case{"Re: Re: Hi", "Re: Re: Hi"}, Case{"", "Re: "}}) {
    EXPECT_EQ(ReplySubject(c.Subject), c.Expected) << c.Subject;
  }
  OpenMails(2);
  // Of two mails, Rows[1] is id 0, sent by Bram (i = 1) with "Subject 0".
  ClickCentre(Mail()->Rows[1]->ReplyButton);
  ASSERT_NE(Post(), nullptr);
  EXPECT_EQ(Post()->Recipient->Text, "Bram");
  EXPECT_EQ(Post()->Subject->Text, "Re: Subject 0");
}

TEST_F(MailWindowTest, AMailIsCheckedBeforeItGoesAndAMailToOneselfClosesTheList) {
  OpenMails(1);
  ClickCentre(Mail()->NewButton);
  ASSERT_NE(Post(), nullptr);
  // One pass after the click lets a refusal notice appear before it is checked.
  auto send = [&] {
    ClickCentre(Post()->SendButton);
    Pass();
  };
  struct Case {
    std::string Recipient, Subject;
    std::vector<std::string> Lines;
    std::string Refusal;  // empty: it goes
  };
  // "Hi" is refused as a subject while "Hello" passes; "nine char" (9 characters) is too short
  // while "ten chars!" passes; "mir" is refused as a recipient; the last case passes because the
  // line break counts as a character.
  const std::vector<Case> cases = {
      {"mira", "Hi", {"ten chars!"}, "Subject missing"},
      {"mira", "Hello", {"nine char"}, "Invalid length"},
      {"mir", "Hello", {"ten chars!"}, "Recipient missing"},
      {"mira", "Hello", {"nine!", "char"}, ""},  // 9 characters and one line break
  };
  for (const Case& c : cases) {
    // Each case starts from empty fields, since the earlier refused cases leave their text in the
    // post.
    Post()->Recipient->Text.clear();
    Post()->Subject->Text.clear();
    Post()->Text->Lines.clear();
    Type(Post()->Recipient, c.Recipient);
    Type(Post()->Subject, c.Subject);
    TypeLines(Post()->Text, c.Lines);
    send();
    if (c.Refusal.empty()) {
      EXPECT_EQ(OpenNotice(), nullptr);
    } else {
      EXPECT_EQ(NoticeTitle(), c.Refusal) << c.Subject;
      CloseNotice();
    }
  }
  const auto sent = Requests(client_kind::kSendMail, ReadMailToSend);
  ASSERT_EQ(sent.size(), 1u);
  // The typed "mira" goes out as "Mira", the player's own name, which is why the list closes after
  // sending.
  EXPECT_EQ(sent[0].Recipient, "Mira");
  EXPECT_EQ(sent[0].Text.Lines, (std::vector<std::string>{"nine!", "char"}));
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "mail_post"),
            "");
  // Ignored: the letter stays to be changed.
  Deliver(server_kind::kSendMailResult, MailCodePayload(2));
  EXPECT_EQ(NoticeTitle(), "Ignored");
  CloseNotice();
  ASSERT_NE(Post(), nullptr);
  send();
  Deliver(server_kind::kSendMailResult, MailCodePayload(0));
  EXPECT_EQ(NoticeTitle(), "Mail sent");
  EXPECT_EQ(Post(), nullptr);
  EXPECT_EQ(Mail(), nullptr);  // its list no longer holds every mail
  CloseNotice();
  // Once the notice closes, no interaction window is left open.
  EXPECT_EQ(client->Interface->InteractionWindowCount, 0);
}

TEST_F(MailWindowTest, ATownBoardIsReadAndPostedTo) {
  // Board 7 with two posts numbered down from 1, so Posts[1] is post 0.
  Deliver(
      server_kind::kTownBoard,
      BoardListingPayload({"Brackenford town board", 7, 1, {{"Bram", "Ore"}, {"Ola", "Wolves"}}}));
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(Board()->TitleLabel->Text, "Brackenford town board");
  EXPECT_EQ(Board()->Posts[1].PostId, 0);
  // Row 1 of the board list, Y + 46 + 15 + 5, holds post 0, and the request names both the board
  // and the post.
  Click(static_cast<int>(Board()->X()) + 200, static_cast<int>(Board()->Y()) + 46 + 15 + 5);
  const auto reads = Requests(client_kind::kReadBoardPost, ReadPostReference);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].Board, 7);
  EXPECT_EQ(reads[0].Post, 0);
  Deliver(server_kind::kReadBoardPostResult,
          PostReadPayload({0, "Ola", 0, {"Wolves", {"Beware."}}}));
  ASSERT_NE(Post(), nullptr);
  EXPECT_EQ(Post()->Text->Lines, (std::vector<std::string>{"Beware."}));
  ClickCentre(Post()->CloseButton);

  // A new post is signed with the own name and goes without waiting.
  ClickCentre(Board()->NewButton);
  // The sender field is filled with the own name and is read-only, and sending closes the post and
  // the board at once, before the result code arrives.
  ASSERT_NE(Post(), nullptr);
  EXPECT_EQ(Post()->Recipient->Text, "Mira");
  EXPECT_TRUE(Post()->Recipient->ReadOnly);
  Type(Post()->Subject, "Selling ore");
  TypeLines(Post()->Text, {"Fine ore, cheap."});
  ClickCentre(Post()->SendButton);
  EXPECT_EQ(Post(), nullptr);
  EXPECT_EQ(Board(), nullptr);
  const auto posts = Requests(client_kind::kPostToBoard, ReadBoardPost);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Board, 7);
  EXPECT_EQ(posts[0].Text.Subject, "Selling ore");
  Deliver(server_kind::kBoardPostResult, MailCodePayload(0));
  EXPECT_EQ(NoticeTitle(), "Posted message");
}

}  // namespace
