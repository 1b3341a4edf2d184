/*
 * Drives the toolkit's modal dialogs and on-screen notices through the drawing fixture: input
 * boxes, prompts, notices, multi-field forms, quantity prompts, the information bar and
 * notifications. Each test pushes clicks or keys, runs Pass() to route them, then checks text,
 * focus, ModalControl and how many controls AllControls still holds. Buttons are hit by offsets
 * from the dialog window's corner through ClickAt, and notifications are found by walking
 * AllControls in construction order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "library/sprite.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"

namespace {

using Dialogs = DrawingToolkitTest;

// The button of a dialog at window offset (x, y).
void ClickAt(ToolkitTest& t, ZO_Dialog* dialog, int x, int y) {
  // Adding 10 to each offset lands inside the button rather than on its corner pixel. For example,
  // the notice's OK at (181, 113) in a window at (100, 50) is clicked at (291, 173).
  t.Click(static_cast<int>(dialog->Window->X()) + x + 10,
          static_cast<int>(dialog->Window->Y()) + y + 10);
}

TEST_F(Dialogs, MessageBoxOverAnInputBoxGivesBackModalityAndFocus) {
  std::string answer;
  auto* box = new ZO_InputBox(
      "Name your pet", "(letters only)",
      [&](ZO_Button* ok) {
        // The OK button's grandparent is cast back to the input box, which the callback then
        // deletes from inside its own click.
        auto* ipb = static_cast<ZO_InputBox*>(ok->Parent->Parent);
        answer = ipb->Field->Text;
        delete ipb;
      },
      nullptr, 12, 10);
  EXPECT_EQ(box->Type, ZO_INPUTBOX);
  EXPECT_TRUE(box->Field->HasFocus());
  Type("Rex");
  ZO_NoticeWindow* notice = ShowNotice("Too short.\nTry again.", "Pet");
  // Opening the notice makes its window modal, so the input box gets no mouse until the notice
  // closes.
  EXPECT_EQ(toolkit->ModalControl, notice->Window);
  ClickAt(*this, box, 41, 103);  // behind the notice: nobody answers
  Pass();
  EXPECT_EQ(answer, "");
  ClickAt(*this, notice, 181, 113);
  Pass();
  // Closing the notice hands modality back to the box's window and focus back to its field.
  EXPECT_EQ(toolkit->ModalControl, box->Window);
  EXPECT_TRUE(box->Field->HasFocus());
  ClickAt(*this, box, 41, 103);
  Pass();
  EXPECT_EQ(answer, "Rex");
  // Deleting the box in its own callback leaves no control behind.
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
}

TEST_F(Dialogs, ClosingTheOuterDialogFirstLeavesNoStalePointer) {
  auto* outer = new ZO_InputBox("Outer", "", nullptr, nullptr, 12, 10);
  auto* inner = new ZO_PromptWindow("Sure?", "Inner", nullptr);
  // The outer dialog is deleted while the inner one sits above it, so the inner window must stay
  // modal and no pointer to the deleted one may remain.
  delete outer;
  EXPECT_EQ(toolkit->ModalControl, inner->Window);
  bool result = true;
  inner->OnResult = [&](ZO_Dialog*, bool r) { result = r; };
  ClickAt(*this, inner, 183, 83);  // Cancel
  Pass();
  EXPECT_FALSE(result);
  EXPECT_EQ(toolkit->ModalControl, nullptr);
  // Once Cancel closes the last dialog, nothing is modal and nothing has focus.
  EXPECT_EQ(toolkit->FocusedControl, nullptr);
}

TEST_F(Dialogs, PromptAnswersYesAndLargeBoxesClose) {
  int yes = 0;
  auto* prompt = new ZO_PromptWindow("Drop it?\nIt will be lost.", "Drop",
                                     [&](ZO_Dialog*, bool r) { yes += r ? 1 : 0; });
  // (90, 83) is the prompt's Yes button. (183, 83) in the test above is Cancel.
  ClickAt(*this, prompt, 90, 83);
  Pass();
  EXPECT_EQ(yes, 1);
  auto* large = new ZO_LargeMessageBox("Rules", "1\n2\n3\n4\n5\n6\n7\n8\n9 is cut");
  // The large box holds nine lines of text, and its button at (185, 146) closes it.
  ClickAt(*this, large, 185, 146);
  Pass();
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
}

TEST_F(Dialogs, NoticeCutsItsTextToThreeLines) {
  ZO_NoticeWindow* notice = ShowNotice("a\nb\nc\nd\ne", "Many");
  // Of five lines only the first three are kept. The rest are dropped, not wrapped.
  ASSERT_EQ(notice->Lines.size(), 3u);
  EXPECT_EQ(notice->Lines[2]->Text, "c");
  // The first line sits 56 pixels below the window's top.
  EXPECT_EQ(notice->Lines[0]->Y() - notice->Window->Y(), 56);
}

TEST_F(Dialogs, NoticeWrapsALineLongerThanTheBox) {
  std::string text = "Brackenford";
  // "Brackenford" plus twelve " square" is 95 characters, more than one notice line can hold.
  for (int i = 0; i < 12; ++i) text += " square";
  ZO_NoticeWindow* notice = ShowNotice(text, "Information Board");
  ASSERT_GE(notice->Lines.size(), 2u);
  ASSERT_LE(notice->Lines.size(), 3u);
  std::string shown;
  for (const ZO_TextLabel* line : notice->Lines) {
    // Each line's right edge must stay at least 20 pixels inside the window's width.
    EXPECT_LE(line->X() - notice->Window->X() + Toolkit().TextWidth(0, line->Text),
              notice->Window->Width() - 20);
    shown += (shown.empty() ? "" : " ") + line->Text;
  }
  // Rejoining the lines with single spaces must give the start of the text. Breaks therefore fall
  // only at spaces, and any tail beyond three lines may be left out.
  EXPECT_EQ(text.substr(0, shown.size()), shown);  // whole words, in order
}

TEST_F(Dialogs, FormWithSevenFieldsScrollsFiveAtATime) {
  std::vector<std::string> captions = {"1", "2", "3", "4", "5", "6", "7"};
  auto* form = new ZO_MultipleInputBox("Members", "", captions, nullptr, 0);
  ASSERT_NE(form->Scroll, nullptr);
  // Seven fields shown five at a time leave 7 − 5 = 2 scroll steps.
  EXPECT_EQ(form->Scroll->Maximum, 2);
  EXPECT_TRUE(form->Fields[0]->HasFocus());
  EXPECT_FALSE(form->Fields[5]->Visible);
  // At value 2, fields 2 to 6 are shown. Focus moves off the hidden first field onto field 2, the
  // first one visible.
  form->Scroll->SetValue(2);
  EXPECT_FALSE(form->Fields[1]->Visible);
  EXPECT_TRUE(form->Fields[6]->Visible);
  EXPECT_TRUE(form->Fields[2]->HasFocus());
  // Field 2 now takes the top slot, 69 pixels below the window's top.
  EXPECT_EQ(form->Fields[2]->Y() - form->Window->Y(), 69);
}

// Columns 275..329 of the form's picture: the sheet's track strip (its columns 330..384) beyond
// five fields, the sheet's own columns up to five.
TEST_F(Dialogs, FormBeyondFiveFieldsCarriesTheScrollBarTrack) {
  TSprite sheet;
  sheet.SetBitmap(ArchivePicture(2, 58).get(), false);
  ASSERT_EQ(sheet.Width, 385);
  int strip_differs = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 275; x < 330; ++x) {
      // The number of pixels where the track strip differs from the plain columns beside it.
      strip_differs += sheet.GetPixel(x, y) != sheet.GetPixel(x + 55, y);
    }
  }
  ASSERT_GT(strip_differs, 0);  // else the two cases below look alike
  // Five fields need no scroll bar, while six and nine do.
  for (size_t fields : {5u, 6u, 9u}) {
    auto* form =
        new ZO_MultipleInputBox("Members", "", std::vector<std::string>(fields, "x"), nullptr, 0);
    TSprite look;
    look.SetBitmap(form->Window->Look().get(), false);
    ASSERT_EQ(look.Width, 330);
    ASSERT_EQ(look.Height, 240);
    // Beyond five fields the compared columns come from the track strip at 330..384; otherwise
    // they come from the sheet's own 275..329.
    const int from = fields > 5 ? 330 : 275;
    int mismatches = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 275; x < 330; ++x) {
        mismatches += look.GetPixel(x, y) != sheet.GetPixel(from + x - 275, y);
      }
    }
    EXPECT_EQ(mismatches, 0) << fields << " fields";
    delete form;
  }
}

TEST_F(Dialogs, QuantityPromptKeepsFieldAndSliderInStep) {
  auto* drop = new ZO_DropWindow("How many Apples", "would you like to drop?", 50, nullptr, 7,
                                 nullptr, 0, 0);
  EXPECT_EQ(drop->AmountField->Text, "50");
  // An amount above the maximum of 50 is pulled back to 50 on the next pass.
  drop->AmountField->Text = "999";
  Pass();
  EXPECT_EQ(drop->AmountField->Text, "50");
  // At the maximum the slider sits 108 pixels right of the track's start, which is 24 pixels into
  // the window.
  EXPECT_EQ(drop->Slider->X() - drop->Window->X(), 24 + 108);
  drop->Slider->MoveBy(-500, 0);  // as a drag past the left end is clamped, put it there
  drop->Slider->MoveBy(drop->Window->X() + 24 - drop->Slider->X(), 0);
  Pass();
  // At the left end the amount is 1, the lowest.
  EXPECT_EQ(drop->AmountField->Text, "1");
  delete drop;
  auto* gold = new ZO_DropWindow("How much gold", "", 500, nullptr, 0, nullptr, 0, 0);
  // With these arguments the gold prompt starts at 1, not at its maximum of 500.
  EXPECT_EQ(gold->AmountField->Text, "1");
}

TEST_F(Dialogs, InformationBarAndNotificationsExpireInOrder) {
  ShowInformation("[Information] Saved.", 3);
  ShowInformation("[Information] Saved again.", 3);
  // The second message replaces the first in the single information bar, so only one control
  // exists.
  EXPECT_EQ(toolkit->AllControls.NodeCount, 1);
  for (int i = 0; i < 4; ++i) Pass();
  EXPECT_EQ(toolkit->InformationBar, nullptr);
  auto* older = new ZO_PrivateNotification("first", 0xFFFFFF, 100);
  frame += 50;
  auto* newer = new ZO_PrivateNotification("second", 0xFFFFFF, 100);
  // The newer notification, made 50 frames later, is placed above the older one.
  EXPECT_LT(newer->Y(), older->Y());
  for (int i = 0; i < 100; ++i) Pass();
  // The older one has gone; the newer one is now the first.
  EXPECT_EQ(toolkit->FirstPrivNotifyID, 2);
  EXPECT_EQ(newer->Translucency, 0);
  for (int i = 0; i < 60; ++i) Pass();
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
  // With none left, the counters return to their empty values: 100000 for the first ID and 0 for
  // the last.
  EXPECT_EQ(toolkit->FirstPrivNotifyID, 100000);
  EXPECT_EQ(toolkit->LastPrivNotifyID, 0);
}

// The open notifications of one kind, oldest first.
template <typename Kind>
std::vector<Kind*> OpenNotifications(ZO_Toolkit& toolkit) {
  std::vector<Kind*> open;
  // The walk stops at a node with no control, as well as at the end of the list.
  for (auto* node = toolkit.AllControls.First; node != nullptr && node->Data != nullptr;
       node = node->Next) {
    if (auto* n = dynamic_cast<Kind*>(node->Data)) open.push_back(n);
  }
  return open;
}

// A server flooding both kinds: each keeps its newest few, where they were placed, and all of
// them still expire and give the counters back.
TEST_F(Dialogs, NotificationFloodKeepsTheNewestFewOfEachKindInPlace) {
  std::map<std::string, double> placed;
  for (int i = 0; i < 50; ++i) {
    auto* global = new ZO_GlobalNotification("g" + std::to_string(i), 0xFFFFFF, 100);
    auto* own = new ZO_PrivateNotification("p" + std::to_string(i), 0xFFFFFF, 100);
    // Each text is unique, so this records where every notification was first placed.
    placed[global->Text] = global->Y();
    placed[own->Text] = own->Y();
  }
  auto expect_newest = [&](const auto& open, const std::string& prefix, int32_t first,
                           int32_t last) {
    // Each kind keeps exactly kMaxNotifications open. With 50 made, the survivors are numbers 50 −
    // kMaxNotifications up to 49, oldest first.
    ASSERT_EQ(open.size(), static_cast<size_t>(kMaxNotifications)) << prefix;
    for (size_t k = 0; k < open.size(); ++k) {
      const std::string text = prefix + std::to_string(50 - kMaxNotifications + k);
      EXPECT_EQ(open[k]->Text, text);
      // Survivors stay where they were placed instead of moving up into the freed slots.
      EXPECT_EQ(open[k]->Y(), placed[text]);
      EXPECT_GE(open[k]->ID, first) << text;
      EXPECT_LE(open[k]->ID, last) << text;
    }
  };
  expect_newest(OpenNotifications<ZO_GlobalNotification>(*toolkit), "g", toolkit->FirstGlobNotifyID,
                toolkit->LastGlobNotifyID);
  expect_newest(OpenNotifications<ZO_PrivateNotification>(*toolkit), "p",
                toolkit->FirstPrivNotifyID, toolkit->LastPrivNotifyID);
  // 300 passes let every survivor expire, and then both counter pairs return to their empty
  // values.
  for (int i = 0; i < 300; ++i) Pass();
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
  EXPECT_EQ(toolkit->FirstGlobNotifyID, 100000);
  EXPECT_EQ(toolkit->LastGlobNotifyID, 0);
  EXPECT_EQ(toolkit->FirstPrivNotifyID, 100000);
  EXPECT_EQ(toolkit->LastPrivNotifyID, 0);
}

// A refusal the server repeats opens one box, which keeps the callback it opened with; another
// text or title is another box, and once a box closes the same notice can open again.
TEST_F(Dialogs, RepeatedNoticeOpensOneBox) {
  const std::string text = "Wrong password or username.", title = "Wrong password";
  int first_closed = 0, repeat_closed = 0;
  ZO_NoticeWindow* first = ShowNotice(text, title, [&](ZO_Button*) { ++first_closed; });
  // Each of the nineteen repeats returns the first box, and its own callback is dropped, which
  // repeat_closed staying 0 confirms.
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(ShowNotice(text, title, [&](ZO_Button*) { ++repeat_closed; }), first);
  }
  EXPECT_EQ(OpenNotifications<ZO_NoticeWindow>(*toolkit).size(), 1u);
  ZO_NoticeWindow* other_text = ShowNotice("Too many login attempts.", title);
  ZO_NoticeWindow* other_title = ShowNotice(text, "Request refused");
  EXPECT_NE(other_text, first);
  EXPECT_NE(other_title, first);
  EXPECT_EQ(OpenNotifications<ZO_NoticeWindow>(*toolkit).size(), 3u);
  // The notices are closed in reverse order of opening, so the last one opened goes first, with a
  // pass after each click.
  for (ZO_NoticeWindow* notice : {other_title, other_text, first}) {
    ClickAt(*this, notice, 181, 113);
    Pass();
  }
  EXPECT_EQ(first_closed, 1);
  EXPECT_EQ(repeat_closed, 0);
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);

  // Showing the same notice from the closing box's own callback opens a new box.
  ZO_NoticeWindow* reopened = nullptr;
  ZO_NoticeWindow* closing =
      ShowNotice(text, title, [&](ZO_Button*) { reopened = ShowNotice(text, title); });
  ClickAt(*this, closing, 181, 113);
  Pass();
  // Exactly one notice remains, the reopened one, and its window is modal.
  ASSERT_EQ(OpenNotifications<ZO_NoticeWindow>(*toolkit), std::vector<ZO_NoticeWindow*>{reopened});
  EXPECT_EQ(toolkit->ModalControl, reopened->Window);
}

}  // namespace
