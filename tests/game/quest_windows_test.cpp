// Quests in the client: the dialogue's pages, buttons, rows and answer picking, the quest list
// with its two views, and what kinds 109 and 110 do to the windows (MORVANE_UPDATE_GOLDEN=1
// rewrites the pictures).

#include <gtest/gtest.h>

#include "game/windows/feature_windows.h"
#include "game/windows/quest_dialogue_window.h"
#include "game/windows/quest_progress_window.h"
#include "library/frame_buffer.h"
#include "protocol/quest_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"

namespace {

// Every dialogue these tests open carries this reply context; an answer's Context is compared with
// it to show the client sends back the context its dialogue came with.
const QuestReplyContext kContext = {123456, 7, 1, 42};

// A payload holding only the close code; delivered as kQuestDialogue, it makes the open dialogue
// window go away, as the tests check by Dialogue() turning null.
std::unique_ptr<TBitStream> CloseDialogue() {
  QuestDialogue close;
  close.Code = quest_dialogue_code::kClose;
  return QuestDialoguePayload(close);
}

class QuestWindowsTest : public InWorldTest {
 protected:
  // The progress list's title is built from this name, so the list tests expect "Mira's Quest
  // Progress".
  void BeforeEntering() override { welcome.Name = "Mira"; }
  ZO_QuestDialogueWindow* Dialogue() { return client->View->Windows.QuestDialogue(); }
  ZO_QuestProgressWindow* Progress() { return client->View->Windows.QuestProgress(); }

  void OpenDialogue(std::vector<std::string> lines, std::vector<std::string> answers,
                    std::string title = "Rats in the Fields") {
    QuestDialogue d;
    d.Context = kContext;
    d.Title = std::move(title);
    d.Lines = std::move(lines);
    d.Answers = std::move(answers);
    Deliver(server_kind::kQuestDialogue, QuestDialoguePayload(d));
    ASSERT_NE(Dialogue(), nullptr);
  }
  // The client's kQuestAnswer requests, each read with ReadQuestAnswer; the tests use their count
  // to see how many answers went out.
  std::vector<QuestAnswer> Answers() {
    return Requests(client_kind::kQuestAnswer, ReadQuestAnswer);
  }
  // The middle of the dialogue's row i as the mouse sees it.
  void ClickRow(int row) {
    // Rows start 48 pixels below the window's top and lie 15 apart, and the extra 7 lands mid-row:
    // row 2 of a window at y 100 is clicked at 100 + 48 + 30 + 7 = 185, 60 pixels in from its left
    // edge.
    Click(static_cast<int>(Dialogue()->X()) + 60,
          static_cast<int>(Dialogue()->Y()) + 48 + 15 * row + 7);
  }
  std::vector<std::string> RowTexts() {
    std::vector<std::string> texts;
    for (const ZO_TextLabel* row : Dialogue()->Rows) texts.push_back(row->Text);
    return texts;
  }
  int RelativeX(const ZO_Control* control) {
    return static_cast<int>(control->X() - Dialogue()->X());
  }
  // State 0 records come first, named Quest 1, Quest 2 and so on, with progress i/5; state 1
  // records named Done 1, Done 2 follow, and the tests find these in the finished view.
  static std::vector<QuestRecord> Quests(int in_progress, int finished) {
    std::vector<QuestRecord> quests;
    for (int i = 1; i <= in_progress; ++i) {
      quests.push_back({0, "Quest " + std::to_string(i), "Kill rats", 3, std::to_string(i) + "/5"});
    }
    for (int i = 1; i <= finished; ++i) {
      quests.push_back({1, "Done " + std::to_string(i), "Bring pelts", 4, "3/3"});
    }
    return quests;
  }
};

TEST_F(QuestWindowsTest, PagesDecideWhichButtonsShowAndWhere) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> answers;
    size_t pages;
    // On the first page: Close, Ok, Next, Back visible; Close's x in the window.
    bool close, ok, next, back;
    int close_x;
  };
  // A "\n" line breaks pages: a trailing break adds no page, and two breaks in a row leave an
  // empty page. Ok shows only on a single page without answers; otherwise Close shows, at x 97
  // alone and at 87 beside Next.
  const std::vector<Case> cases = {
      {"one page, no answers", {"a", "b"}, {}, 1, false, true, false, false, 97},
      {"one page ending in a break", {"a", "\n"}, {"Yes", "No"}, 1, true, false, false, false, 97},
      {"no lines at all", {}, {}, 1, false, true, false, false, 97},
      {"three pages", {"a", "\n", "b", "\n", "c"}, {"Yes"}, 3, true, false, true, false, 87},
      {"an empty page between", {"a", "\n", "\n", "c"}, {}, 3, true, false, true, false, 87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDialogue(c.lines, c.answers);
    ZO_QuestDialogueWindow* d = Dialogue();
    EXPECT_EQ(d->Pages.size(), c.pages);
    EXPECT_EQ(d->CloseButton->Visible, c.close);
    EXPECT_EQ(d->OkButton->Visible, c.ok);
    EXPECT_EQ(d->NextButton->Visible, c.next);
    EXPECT_EQ(d->BackButton->Visible, c.back);
    EXPECT_EQ(RelativeX(c.close ? d->CloseButton : d->OkButton), c.close_x);
    EXPECT_EQ(d->TitleLabel->Text, "Rats in the Fields");
    Deliver(server_kind::kQuestDialogue, CloseDialogue());
    EXPECT_EQ(Dialogue(), nullptr);
  }
}

TEST_F(QuestWindowsTest, NextWalksThePagesAndBackReturnsToTheFirst) {
  OpenDialogue({"one", "\n", "two", "\n", "three"}, {"Yes", "No"});
  ClickCentre(Dialogue()->NextButton);
  // Next advances one page at a time and keeps Close visible on the middle page.
  EXPECT_EQ(Dialogue()->Page, 1);
  EXPECT_TRUE(Dialogue()->NextButton->Visible);
  EXPECT_TRUE(Dialogue()->CloseButton->Visible);
  EXPECT_EQ(RowTexts()[0], "two");
  ClickCentre(Dialogue()->NextButton);
  EXPECT_EQ(Dialogue()->Page, 2);
  // On the last page Next gives way to Back, and Close sits at 87, as it does beside Next.
  EXPECT_FALSE(Dialogue()->NextButton->Visible);
  EXPECT_TRUE(Dialogue()->BackButton->Visible);
  EXPECT_TRUE(Dialogue()->CloseButton->Visible);
  EXPECT_EQ(RelativeX(Dialogue()->CloseButton), 87);
  ClickCentre(Dialogue()->BackButton);
  EXPECT_EQ(Dialogue()->Page, 0);
  EXPECT_EQ(RowTexts()[0], "one");
  // Answers are picked on the last page only.
  ClickRow(2);
  EXPECT_TRUE(Answers().empty());
}

TEST_F(QuestWindowsTest, TheLastPageScrollsThroughTextGapAndAnswers) {
  OpenDialogue({"l1", "l2", "l3", "l4"}, {"a1", "a2", "a3"});
  ZO_QuestDialogueWindow* d = Dialogue();
  // The last page lists four lines, an empty gap row and three answers: eight rows in a window of
  // six, so the bar runs 8 - 6 = 2 steps.
  EXPECT_EQ(d->ScrollBar->Maximum, 2);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"l1", "l2", "l3", "l4", "", "a1"}));
  EXPECT_FALSE(d->Rows[4]->Underline);
  EXPECT_TRUE(d->Rows[5]->Underline);
  d->ScrollBar->SetValue(2);
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"l3", "l4", "", "a1", "a2", "a3"}));
  EXPECT_FALSE(d->Rows[1]->Underline);
  EXPECT_TRUE(d->Rows[3]->Underline);
  EXPECT_TRUE(d->Rows[5]->Underline);
  // Scrolled, a click on a row picks what the row shows.
  ClickRow(4);
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  // After the scroll, row 4 shows a2, the second answer, so answers go out numbered from 0.
  EXPECT_EQ(answers[0].Answer, 1);
  EXPECT_EQ(answers[0].Context, kContext);
}

TEST_F(QuestWindowsTest, OnlyAClickOnAnAnswerSendsAndOnlyOnce) {
  OpenDialogue({"l1", "l2"}, {"Yes", "No"});
  for (int row : {0, 1, 2, 5}) ClickRow(row);  // two lines, the gap, below the answers
  // Outside the rows' span, and with the other button.
  Click(static_cast<int>(Dialogue()->X()) + 210, static_cast<int>(Dialogue()->Y()) + 48 + 15 * 3);
  EXPECT_TRUE(Answers().empty());
  // Rows 3 and 4 hold Yes and No, so this click picks No, answer 1.
  ClickRow(4);
  ASSERT_EQ(Answers().size(), 1u);
  EXPECT_EQ(Answers()[0].Answer, 1);
  // Once answered, the window sends nothing more: the click on Yes that follows adds no second
  // request.
  EXPECT_TRUE(Dialogue()->Answered);
  ClickRow(3);
  EXPECT_EQ(Answers().size(), 1u);
  // The window waits for the server.
  ASSERT_NE(Dialogue(), nullptr);
  Deliver(server_kind::kQuestDialogue, CloseDialogue());
  EXPECT_EQ(Dialogue(), nullptr);
}

TEST_F(QuestWindowsTest, ANewDialogueReplacesTheOpenOneAndTheButtonsClose) {
  // The second dialogue arrives while the first is open and takes its place; with one page and no
  // answers it shows Ok, which closes it without sending an answer.
  OpenDialogue({"first"}, {"Yes"});
  OpenDialogue({"second"}, {}, "Another");
  EXPECT_EQ(Dialogue()->TitleLabel->Text, "Another");
  EXPECT_EQ(RowTexts()[0], "second");
  ClickCentre(Dialogue()->OkButton);
  EXPECT_EQ(Dialogue(), nullptr);
  OpenDialogue({"third"}, {"Yes"});
  ClickCentre(Dialogue()->CloseButton);
  EXPECT_EQ(Dialogue(), nullptr);
  EXPECT_TRUE(Answers().empty());
}

TEST_F(QuestWindowsTest, TheGoldenDialogue) {
  OpenDialogue({"Rats have found the grain stores", "again, traveller. Kill five of them",
                "in the fields and I will pay you."},
               {"I will deal with the rats.", "Not today, mayor."});
  Draw();
  // An empty result means the captured 640 by 309 frame, taken from the surface's top left,
  // matches the stored quest_dialogue picture.
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "quest_dialogue"),
      "");
}

TEST_F(QuestWindowsTest, TheListOpensOnQuestsInProgressAndSwitchesViews) {
  struct Case {
    int in_progress, finished;
    bool empty_first;
    const char* empty_after_switch;  // none: the finished list has rows
  };
  // With both lists empty, the in-progress empty text shows first and the finished one after the
  // switch; finished quests alone still open on the empty in-progress view.
  const Case cases[] = {{2, 0, false, "You haven't finished any quests yet"},
                        {0, 0, true, "You haven't finished any quests yet"},
                        {0, 2, true, nullptr},
                        {3, 3, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in_progress) + " in progress, " + std::to_string(c.finished) +
                 " finished");
    Deliver(server_kind::kQuestProgress, QuestProgressPayload(Quests(c.in_progress, c.finished)));
    ZO_QuestProgressWindow* w = Progress();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Toolkit().ModalControl, w);
    EXPECT_EQ(w->TitleLabel->Text, "Mira's Quest Progress");
    EXPECT_EQ(w->EmptyLabel->Visible, c.empty_first);
    if (c.empty_first) EXPECT_EQ(w->EmptyLabel->Text, "You haven't started any quests yet");
    EXPECT_EQ(w->Rows[0]->Visible, c.in_progress > 0);
    EXPECT_TRUE(w->ShowFinishedButton->Visible);
    EXPECT_FALSE(w->ShowInProgressButton->Visible);
    ClickCentre(w->ShowFinishedButton);
    EXPECT_FALSE(w->ShowingInProgress);
    EXPECT_EQ(w->EmptyLabel->Visible, c.empty_after_switch != nullptr);
    if (c.empty_after_switch) EXPECT_EQ(w->EmptyLabel->Text, c.empty_after_switch);
    if (c.finished > 0) EXPECT_EQ(w->Rows[0]->Quest->Name, "Done 1");
    EXPECT_TRUE(w->ShowInProgressButton->Visible);
    ClickCentre(w->ShowInProgressButton);
    EXPECT_TRUE(w->ShowingInProgress);
    // The list held the modal control while it was open; Ok closes it and leaves no modal control
    // and no interaction window behind.
    ClickCentre(w->OkButton);
    EXPECT_EQ(Progress(), nullptr);
    EXPECT_EQ(Toolkit().InteractionWindowCount, 0);
    EXPECT_EQ(Toolkit().ModalControl, nullptr);
  }
}

TEST_F(QuestWindowsTest, FourteenQuestsScrollByOneAndASecondListWaits) {
  Deliver(server_kind::kQuestProgress, QuestProgressPayload(Quests(14, 1)));
  ZO_QuestProgressWindow* w = Progress();
  ASSERT_NE(w, nullptr);
  // Fourteen in-progress quests shown in thirteen rows leave one step of scroll; at value 1, row 0
  // shows Quest 2 and row 12 shows Quest 14.
  EXPECT_EQ(w->ScrollBar->Maximum, 1);
  w->ScrollBar->SetValue(1);
  EXPECT_EQ(w->Rows[0]->Quest->Name, "Quest 2");
  EXPECT_EQ(w->Rows[12]->Quest->Name, "Quest 14");
  // A list while one is open is not read.
  Deliver(server_kind::kQuestProgress, QuestProgressPayload(Quests(1, 0)));
  EXPECT_EQ(Progress(), w);
  EXPECT_EQ(w->AllQuests.size(), 15u);
}

TEST_F(QuestWindowsTest, TheGoldenList) {
  // Records of states 0, 1 and 2 and one name much longer than the rest, drawn in the list's
  // opening view and compared with the stored quest_progress picture.
  std::vector<QuestRecord> quests = {
      {0, "Rats in the Fields", "Kill 5 rats in the fields for the mayor", 3, "3/5"},
      {0, "Pelts for the Winter and a much longer name", "Bring Marla 3 fox pelts", 4, "1/3"},
      {2, "Orc Bones", "Bring Hild 3 orc bones", 4, "3/3"},
      {1, "Wolves at the Gate", "Kill 4 wolves", 3, "4/4"}};
  Deliver(server_kind::kQuestProgress, QuestProgressPayload(quests));
  ASSERT_NE(Progress(), nullptr);
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "quest_progress"),
      "");
}

}  // namespace
