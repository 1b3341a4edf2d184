/*
 * Drives scroll bars, a memo, list boxes and the chat window through the fixture's Pass, Click,
 * Press and Type, which queue input and route it as the main loop would, and checks the resulting
 * values rather than pixels. Chat tests share a panel made by the Chat fixture. ReadListBoxContent
 * is fed hand-built bit streams, and chat logging is checked through the toolkit's log stream and
 * on flag.
 */
#include <gtest/gtest.h>

#include "library/bit_stream.h"
#include "library/sprite.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/chat_log.h"
#include "ui/chat_window.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/list_box.h"
#include "ui/memo.h"
#include "ui/scroll_bar.h"

namespace {

using Lists = DrawingToolkitTest;

// A non-null pointer that stays valid for the whole run; the test supplies the message kind
// separately in ZO_RoutedMessage.
ServerMessage* FakeMessage() {
  static int storage;
  return reinterpret_cast<ServerMessage*>(&storage);
}

TEST_F(Lists, ScrollBarEndsAndEmptyRange) {
  int changes = 0;
  // A range of 0 to 0: stepping either way must neither change the value nor move the thumb.
  auto* empty = new ZO_ScrollBar(10, 10, 100, true, 0, 0, false, nullptr);
  const double thumb_y = empty->Thumb->Y();
  empty->StepForward();
  empty->StepBack();
  Pass();
  EXPECT_EQ(empty->Value, 0);
  EXPECT_EQ(empty->Thumb->Y(), thumb_y);

  auto* bar = new ZO_ScrollBar(100, 10, 100, true, 0, 10, false, [&](ZO_ScrollBar*) { ++changes; });
  EXPECT_EQ(bar->Value, 10);  // starts at its maximum
  // Clamped to 0; the callback runs once for the change from 10 to 0.
  bar->SetValue(-5);
  EXPECT_EQ(bar->Value, 0);
  EXPECT_EQ(changes, 1);
  bar->StepBack();
  EXPECT_EQ(bar->Value, 0);
  // Dragging the thumb past the far end leaves it at the end with the maximum value.
  const int tx = static_cast<int>(bar->Thumb->X()) + 3, ty = static_cast<int>(bar->Thumb->Y()) + 3;
  input.PushMouseEvent(kMouseDown, tx, ty, 1);
  input.PushMouseEvent(kMouseMove, tx, ty + 400, 0);
  input.PushMouseEvent(kMouseUp, tx, ty + 400, 1);
  Pass();
  EXPECT_EQ(bar->Value, 10);
  // With the thumb 15 pixels tall, its bottom meets the end of the 100-pixel track that starts at
  // y 10.
  EXPECT_EQ(bar->Thumb->Y() + 15, 10 + 100);
  const int bottom = static_cast<int>(bar->Thumb->Y()) + 3;
  input.PushMouseEvent(kMouseDown, tx, bottom, 1);
  // No mouse-up: the value follows the thumb while the drag lasts, reaching 0 above the track.
  input.PushMouseEvent(kMouseMove, tx, bottom - 400, 0);
  Pass();
  EXPECT_EQ(bar->Value, 0);
}

TEST_F(Lists, HeldArrowRepeatsAtMostEvery150Ms) {
  auto* bar = new ZO_ScrollBar(100, 10, 100, true, 0, 10, false, nullptr);
  bar->SetValue(0);
  // Just below the track, which ends at 110, inside the bar's x range starting at 100.
  const int ax = 105, ay = 10 + 100 + 5;  // the forward arrow
  input.PushMouseEvent(kMouseDown, ax, ay, 1);
  Pass();
  EXPECT_EQ(bar->Value, 1);
  for (int i = 0; i < 5; ++i) {
    clock.Advance(25);
    Pass();
  }
  EXPECT_EQ(bar->Value, 1);  // 125 ms: no repeat yet
  clock.Advance(25);
  Pass();
  // Repeats start after 150 ms held: five passes of 25 ms are not enough, the sixth is.
  EXPECT_EQ(bar->Value, 2);
  input.PushMouseEvent(kMouseUp, ax, ay, 1);
  clock.Advance(500);
  Pass();
  EXPECT_EQ(bar->Value, 2);
}

TEST_F(Lists, MemoFullLinesAndErasing) {
  auto* memo = new ZO_Memo(10, 10, 60, 45);
  memo->SetFocus();
  EXPECT_EQ(memo->VisibleLines, 3);
  Type("WWWWWWWWWWWW");
  const std::string full = memo->Lines[0];
  EXPECT_LT(full.size(), 12u);  // a full line ignores further characters
  Press(kVkEnter);
  Pass();
  Type("ab");
  // The length counts the line break as one character: full line, break, then a and b.
  EXPECT_EQ(memo->TextLength(), static_cast<int32_t>(full.size()) + 1 + 2);
  Press(kVkBack);
  Press(kVkBack);
  Press(kVkBack);  // the empty line disappears; nothing is joined
  Pass();
  EXPECT_EQ(memo->Lines.size(), 1u);
  EXPECT_EQ(memo->Lines[0], full);
  for (int i = 0; i < 4; ++i) Press(kVkEnter);
  Pass();
  EXPECT_EQ(memo->TopLine, 2);  // keeps the last line in view
}

std::vector<ZO_ListBoxEntry> Rows(int count) {
  std::vector<ZO_ListBoxEntry> entries;
  entries.push_back({0, "Heading", 0, 2, 0, 0, 0xFFFFFF});
  for (int i = 0; i < count; ++i)
    entries.push_back({1, "row " + std::to_string(i), 50, 0, 0, 0, 0xFFFFFF});
  return entries;
}

TEST_F(Lists, ListBoxScrollsToItsLastTwelveRows) {
  auto* list = new ZO_ListBox({{0, 0, 0}, {1, 30, 0}}, Rows(15));
  // Fifteen rows and twelve row labels in column 1 give a scroll maximum of 15 - 12 = 3, and value
  // 3 shows rows 3 to 14.
  EXPECT_EQ(list->Scroll->Maximum, 3);
  EXPECT_EQ(list->RowLabels[1][0]->Text, "row 0");
  list->Scroll->SetValue(3);
  EXPECT_EQ(list->RowLabels[1][0]->Text, "row 3");
  EXPECT_EQ(list->RowLabels[1][11]->Text, "row 14");
  // Deleted first, so the NodeCount check below concerns short_list alone.
  delete list;
  auto* short_list = new ZO_ListBox({{0, 0, 0}, {1, 30, 40}}, Rows(5));
  EXPECT_EQ(short_list->Scroll->Maximum, 0);
  EXPECT_EQ(short_list->RowLabels[1][4]->Text, "row 4");
  // Five rows fit, so labels past row 4 are empty with translucency 0.
  EXPECT_EQ(short_list->RowLabels[1][5]->Text, "");
  EXPECT_EQ(short_list->RowLabels[1][5]->Translucency, 0);
  // A lost connection closes it.
  ZO_RoutedMessage lost{FakeMessage(), kLostConnectionKind};
  toolkit->RouteMessages({&lost, 1});
  EXPECT_EQ(toolkit->AllControls.NodeCount, 0);
}

TEST_F(Lists, ListBoxContentIsReadAndAShortPayloadRefused) {
  TBitStream payload;
  // The values written pin the format only through what the reader returns: two columns at (0, 0)
  // and (40, 100), then two entries.
  payload.WriteBits(2, 4);
  payload.WriteBits(0, 10);
  payload.WriteBits(0, 10);
  payload.WriteBits(40, 10);
  payload.WriteBits(100, 10);
  payload.WriteBits(2, 16);
  payload.WriteBits(0, 4);
  payload.WriteString("Top", 7);
  payload.WriteBits(0, 8);
  payload.WriteBool(true);
  payload.WriteBits(31, 5);  // no such font
  payload.WriteBool(true);
  payload.WriteBits(128 + 5, 8);
  payload.WriteBool(false);
  payload.WriteBool(true);
  // The bytes 255, 0, 0 give colour 0x0000FF, so the first is the low byte; the byte 133 above
  // yields an XOffset of 5.
  payload.WriteBits(255, 8);
  payload.WriteBits(0, 8);
  payload.WriteBits(0, 8);
  payload.WriteBits(1, 4);
  payload.WriteString("x", 7);
  payload.WriteBits(50, 8);
  payload.WriteBits(0, 4);
  payload.PadToByte();
  payload.Seek(0);
  std::vector<ZO_ListBoxColumn> columns;
  std::vector<ZO_ListBoxEntry> entries;
  ASSERT_TRUE(ReadListBoxContent(payload, columns, entries));
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1].X, 40);
  EXPECT_EQ(columns[1].Width, 100);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Font, 0);
  EXPECT_EQ(entries[0].XOffset, 5);
  EXPECT_EQ(entries[0].Colour, 0x0000FFu);
  EXPECT_EQ(entries[1].Colour, 0xFFFFFFu);

  TBitStream cut;
  cut.WriteBits(1, 4);
  cut.WriteBits(3, 10);
  cut.WriteBits(3, 10);
  cut.WriteBits(60000, 16);  // promises far more entries than follow
  cut.PadToByte();
  cut.Seek(0);
  columns.clear();
  entries.clear();
  EXPECT_FALSE(ReadListBoxContent(cut, columns, entries));
  // A refused payload leaves entries empty rather than partly filled.
  EXPECT_TRUE(entries.empty());
}

class Chat : public DrawingToolkitTest {
 protected:
  // Each chat test gets a fresh panel at (100, 330) on its own toolkit.
  Chat() { panel = new ZO_ChatWindow(100, 330); }
  ZO_ChatWindow* panel;
};

TEST_F(Chat, LongLinesWrapAndKeepStyle) {
  const std::string words(60, 'x');
  // Three 60-character words cannot fit one line, so the message wraps; kind 13 gives the colour
  // each wrapped part shares.
  panel->AddLine(panel->Local(), "Bob", words + " " + words + " " + words, 13);
  ASSERT_GE(panel->Local()->ChatLines.NodeCount, 2);
  ZO_ChatLine* first = panel->Local()->ChatLines.At(0);
  ZO_ChatLine* second = panel->Local()->ChatLines.At(1);
  // The speaker's name and two spaces lead the first part, which has the icon while the second has
  // none.
  EXPECT_EQ(first->Message.substr(0, 5), "Bob  ");
  EXPECT_NE(first->Icon, nullptr);
  EXPECT_EQ(second->Icon, nullptr);
  EXPECT_EQ(first->Colour, 0x003C50u);
  EXPECT_EQ(second->Colour, 0x003C50u);
  for (int i = 0; i < panel->Local()->ChatLines.NodeCount; ++i) {
    // 441 pixels is the widest a wrapped line may measure.
    EXPECT_LE(toolkit->TextWidth(0, panel->Local()->ChatLines.At(i)->Message), 441);
  }
  // A word longer than a line is cut inside.
  EXPECT_EQ(WrapChatText(std::string(200, 'W'), 100).size() > 1, true);
  EXPECT_EQ(WrapChatText("", 100), std::vector<std::string>{""});
}

TEST_F(Chat, LineKindsGiveIconsAndColours) {
  struct KindCase {
    int kind, icon;
    uint32_t colour;
  };
  // Kind, icon and colour; an icon of -1 means none, as for kind 1 and the unknown kind 99.
  const KindCase cases[] = {{0, 0, 0},         {1, -1, 0},        {3, 19, 0x003C50},
                            {6, 0, 0xFFFFFF},  {14, 2, 0x000080}, {15, 11, 0x003C50},
                            {16, 6, 0xFFFFFF}, {18, 3, 0},        {99, -1, 0}};
  for (const KindCase& c : cases) {
    EXPECT_EQ(ChatLineStyle(c.kind).Icon, c.icon) << c.kind;
    EXPECT_EQ(ChatLineStyle(c.kind).Colour, c.colour) << c.kind;
  }
}

TEST_F(Chat, FiveHundredLinesPerListAndScrollLockHoldsTheView) {
  for (int i = 0; i < 500; ++i) panel->AddLine(panel->Local(), "", "line " + std::to_string(i), 0);
  // 500 lines with seven in view leave 493 as maximum, and without the lock the view sits at the
  // end.
  EXPECT_EQ(panel->Scroll->Maximum, 493);
  EXPECT_EQ(panel->Scroll->Value, 493);
  panel->ToggleScrollLock();
  panel->Scroll->SetValue(100);
  panel->AddLine(panel->Local(), "", "line 500", 0);
  EXPECT_EQ(panel->Local()->ChatLines.NodeCount, 500);
  EXPECT_EQ(panel->Local()->ChatLines.At(0)->Message, "line 1");
  EXPECT_EQ(panel->Scroll->Value, 99);  // the same lines stay in view
  EXPECT_EQ(panel->Local()->ChatLines.At(99)->Message, "line 100");
  panel->ToggleScrollLock();
  panel->AddLine(panel->Local(), "", "line 501", 0);
  EXPECT_EQ(panel->Scroll->Value, 493);  // without the lock the view follows
}

TEST_F(Chat, HiddenListLightsItsTabAndClickingShowsIt) {
  const int32_t value = panel->Scroll->Value;
  panel->AddLine(panel->Lists[ZO_ChatWindow::kGlobal], "Ann", "hi all", 2);
  ZO_ChatTab* global = panel->ChannelTabs[1];
  // A line added to a list not shown lights its tab: white caption, translucency 100, and the
  // shown view's scroll value is left alone.
  EXPECT_EQ(global->Caption->Colour, 0xFFFFFFu);
  EXPECT_EQ(global->Caption->Translucency, 100);
  EXPECT_EQ(panel->Scroll->Value, value);
  Click(static_cast<int>(global->X()) + 20, static_cast<int>(global->Y()) + 5);
  Pass();
  EXPECT_EQ(panel->ShownList(), panel->Lists[ZO_ChatWindow::kGlobal]);
  EXPECT_EQ(global->Caption->Translucency, 0);
  EXPECT_EQ(panel->ChannelTabs[0]->Caption->Colour, 0u);
}

TEST_F(Chat, PrivateTabsOpenShareCloseAndSwitchLayouts) {
  ZO_ChatList* bob = panel->OpenPrivateChat("bob");
  EXPECT_EQ(panel->OpenPrivateChat("Bob"), bob);  // one tab for both spellings
  ZO_ChatList* cid = panel->OpenPrivateChat("cid");
  EXPECT_EQ(panel->WideTabs[1]->Caption->Text, "Cid");
  panel->AddLine(cid, "Cid", "from cid", 13);
  ZO_ChatList* dan = panel->OpenPrivateChat("dan");
  EXPECT_TRUE(panel->ThreeTabLayout());
  // The third partner switches to the three-tab layout and takes list 2.
  EXPECT_EQ(dan, panel->Lists[2]);
  EXPECT_EQ(panel->OpenPrivateChat("eve"), nullptr);  // a fourth partner: the caller uses local
  panel->AddLine(dan, "Dan", "from dan", 13);
  // Close bob's tab: back to two tabs, cid and dan keep their lines.
  panel->ClosePrivateChat(bob);
  EXPECT_FALSE(panel->ThreeTabLayout());
  EXPECT_EQ(panel->WideTabs[0]->Caption->Text, "Cid");
  EXPECT_EQ(panel->WideTabs[1]->Caption->Text, "Dan");
  // Closing moves the remaining partners down a slot, their lines with them; a line reads name,
  // two spaces, text.
  EXPECT_EQ(panel->Lists[0]->ChatLines.At(0)->Message, "Cid  from cid");
  EXPECT_EQ(panel->Lists[1]->ChatLines.At(0)->Message, "Dan  from dan");
  // A click on the close mark of the shown private tab leaves no list shown.
  panel->SelectTab(panel->WideTabs[1]);
  Click(static_cast<int>(panel->WideTabs[1]->X()) + 5,
        static_cast<int>(panel->WideTabs[1]->Y()) + 5);
  Pass();
  EXPECT_EQ(panel->ShownList(), nullptr);
  EXPECT_FALSE(panel->WideTabs[1]->Visible);
}

TEST_F(Chat, ClearingForTheNextGameEmptiesEveryListAndClosesPrivateTabs) {
  for (const char* name : {"bob", "cid", "dan"}) {
    panel->AddLine(panel->OpenPrivateChat(name), name, "hello", 13);
  }
  ASSERT_TRUE(panel->ThreeTabLayout());
  panel->AddLine(panel->Local(), "Ann", "hi", 1);
  panel->AddStatusLine("You entered Brackenford", 18);
  panel->ClearAll();
  // ClearAll hides every narrow and wide tab, empties every list, shows Local again and frees the
  // private slots.
  for (const ZO_ChatTab* tab : panel->NarrowTabs) EXPECT_FALSE(tab->Visible);
  for (const ZO_ChatTab* tab : panel->WideTabs) EXPECT_FALSE(tab->Visible);
  for (const ZO_ChatList* list : panel->Lists) EXPECT_EQ(list->ChatLines.NodeCount, 0);
  EXPECT_EQ(panel->ShownList(), panel->Local());
  EXPECT_NE(panel->OpenPrivateChat("eve"), nullptr) << "the tabs are free again";
}

TEST_F(Chat, StatusLinesAreLogged) {
  auto log = std::make_unique<TBitStream>();
  bool on = true;
  // The toolkit reads the log through pointers to the test's stream and flag, so turning on off
  // between the two lines stops logging the second.
  toolkit->ChatLogStream = &log;
  toolkit->ChatLogOn = &on;
  panel->AddStatusLine("You feel better.", 9);
  on = false;
  panel->AddStatusLine("Not logged.", 9);
  log->Seek(0);
  const std::vector<uint8_t> bytes = log->ReadAll();
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(" [SYS] You feel better.\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Not logged."), std::string::npos);
  EXPECT_EQ(ChatLogLine("01.02.2003 04:05:06", kLogGuild, "Ann", "hello"),
            "01.02.2003 04:05:06 [GLD] Ann  hello\r\n");
  // Both lines reach the System list whether or not logging is on.
  EXPECT_EQ(panel->System()->ChatLines.NodeCount, 2);
}

}  // namespace
