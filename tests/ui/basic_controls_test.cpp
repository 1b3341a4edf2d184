#include <gtest/gtest.h>

#include "library/sprite.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/window.h"

namespace {

using BasicControls = DrawingToolkitTest;

struct MaskCase {
  uint8_t allowed;
  std::string typed;
  std::string expected;
};

TEST_F(BasicControls, EditMasksAdmitAndConvert) {
  const MaskCase cases[] = {
      {12, "AbC", "AbC"},            // both cases as they are
      {4, "AbC", "abc"},             // upper case turned lower
      {64 | 4, "bOB", "Bob"},        // the first letter capitalised
      {8, "abC", "C"},               // upper only
      {2, "a1-2 ", "12"},            // digits
      {16 | 32, "a -.@_", " -.@_"},  // blank and the four symbols
      {128, "x#!", "x#!"},           // everything printable
      {1 | 128, "abc", ""},          // bit 0 refuses all
  };
  for (const MaskCase& c : cases) {
    auto* edit = new ZO_Edit(10, 10, 400, 20);
    edit->Allowed = c.allowed;
    edit->MaxLength = 30;
    edit->SetFocus();
    Type(c.typed);
    EXPECT_EQ(edit->Text, c.expected) << "mask " << int(c.allowed);
    delete edit;
  }
}

TEST_F(BasicControls, EditLimitsBackspaceEnterAndTheNumericPad) {
  auto* edit = new ZO_Edit(10, 10, 400, 20);
  edit->MaxLength = 3;
  int enters = 0, changes = 0;
  edit->OnEnter = [&](ZO_Edit*) { ++enters; };
  edit->OnChange = [&](ZO_Edit*) { ++changes; };
  edit->SetFocus();
  Type("abcd");
  EXPECT_EQ(edit->Text, "abc");  // at MaxLength letters are ignored...
  Press(kVkBack);
  Press(kVkEnter);
  Pass();
  EXPECT_EQ(edit->Text, "ab");  // ...but Backspace and Enter still work
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(changes, 4);
  Press(97, '1');  // numeric pad 1 types nothing
  Press(110, '.');
  Pass();
  EXPECT_EQ(edit->Text, "ab");
  // An unfocused field takes nothing.
  edit->KillFocus();
  Type("c");
  EXPECT_EQ(edit->Text, "ab");
}

TEST_F(BasicControls, CtrlLetterTypesTheLetter) {
  auto* edit = new ZO_Edit(10, 10, 400, 20);
  edit->SetFocus();
  input.PushKeyEvent(kVkCtrl, true);
  Press('K');  // Ctrl+K produces no text of its own
  Pass();
  EXPECT_EQ(edit->Text, "k");
}

TEST_F(BasicControls, EditTakesTextTypedByKeysWithoutACode) {
  struct Case {
    uint8_t allowed;
    std::string typed;  // each character as from a key the client has no code for
    std::string expected;
  };
  const Case cases[] = {
      {128, "\xE4+#", "\xE4+#"},  // "ä", "+" and "#" all arrive
      {12, "\xE4+#b", "b"},       // the mask still decides
      {16 | 32, "\xE4 @", " @"},
  };
  for (const Case& c : cases) {
    auto* edit = new ZO_Edit(10, 10, 400, 20);
    edit->Allowed = c.allowed;
    edit->SetFocus();
    for (char ch : c.typed) input.PushTypedChar(static_cast<uint8_t>(ch), 0);
    Pass();
    EXPECT_EQ(edit->Text, c.expected) << "mask " << int(c.allowed);
    delete edit;
  }
}

TEST_F(BasicControls, EachCharacterIsTypedOnce) {
  auto* edit = new ZO_Edit(10, 10, 400, 20);
  edit->Allowed = 128;
  edit->MaxLength = 30;
  edit->SetFocus();
  // A key press and the text it types; a repeat with its text.
  input.PushKeyEvent('A', true);
  input.PushTypedChar('a', 'A');
  input.PushKeyEvent('A', true);
  input.PushTypedChar('a', 'A');
  input.PushKeyEvent('A', false);
  Pass();
  EXPECT_EQ(edit->Text, "aa");
  // Ctrl+letter types from the key; a letter text beside it would be a second copy.
  input.PushKeyEvent(kVkCtrl, true);
  input.PushKeyEvent('K', true);
  input.PushTypedChar('k', 'K');
  input.PushKeyEvent('K', false);
  Pass();
  EXPECT_EQ(edit->Text, "aak");
  // AltGr is Ctrl with Alt: its text types as it comes.
  input.PushKeyEvent(kVkAlt, true);
  input.PushKeyEvent('Q', true);
  input.PushTypedChar('@', 'Q');
  Pass();
  EXPECT_EQ(edit->Text, "aak@");
}

TEST_F(BasicControls, TooWideCharacterIsRefusedAfterOnChange) {
  auto* edit = new ZO_Edit(10, 10, 40, 20);
  edit->MaxLength = 30;
  int changes = 0;
  edit->OnChange = [&](ZO_Edit*) { ++changes; };
  edit->SetFocus();
  Type("WWWWWW");
  const int32_t width = toolkit->TextWidth(0, edit->Text);
  EXPECT_LT(width + 5, 40);
  EXPECT_GT(toolkit->TextWidth(0, edit->Text + "W") + 5, 39);
  EXPECT_EQ(changes, 6);
  // Scrolling text keeps everything and shows the end.
  edit->ScrollText = true;
  Type("WWWW");
  EXPECT_GT(edit->Text.size(), edit->ShownText().size());
}

TEST_F(BasicControls, PasswordFieldShowsStarsAndCaretFollowsTheText) {
  auto* edit = new ZO_Edit(100, 100, 150, 20);
  edit->Password = true;
  edit->SetFocus();
  Type("abc");
  EXPECT_EQ(edit->ShownText(), "***");
  screen->Surface->Clear();
  edit->Draw();
  const int32_t caret_x = 100 + 7 + toolkit->TextWidth(0, "***");
  EXPECT_EQ(toolkit->PixelAt(caret_x, 104), kCaretColour);
  EXPECT_EQ(toolkit->PixelAt(caret_x, 100 + 20 - 5), kCaretColour);
  EXPECT_NE(toolkit->PixelAt(caret_x, 100 + 20 - 4), kCaretColour);
  // The caret blinks every 30 passes while focused.
  for (int i = 0; i < 30; ++i) Pass();
  EXPECT_FALSE(edit->CaretOn);
}

TEST_F(BasicControls, OneTabReleaseMovesTheFocusExactlyOneField) {
  auto* window = new ZO_Window(nullptr, 0, 0);
  ZO_Edit* fields[3];
  for (int i = 0; i < 3; ++i) {
    fields[i] = new ZO_Edit(10, 10 + 30 * i, 100, 20);
    fields[i]->SetParent(window);
  }
  auto* lone_parent = new ZO_Window(nullptr, 0, 0);
  auto* lone = new ZO_Edit(10, 200, 100, 20);
  lone->SetParent(lone_parent);
  fields[2]->SetFocus();
  Press(kVkTab);
  Pass();
  EXPECT_TRUE(fields[0]->HasFocus());  // wraps to the first
  fields[1]->Enabled = false;
  Press(kVkTab);
  Pass();
  EXPECT_TRUE(fields[2]->HasFocus());  // skips the inactive one
  lone->SetFocus();
  Press(kVkTab);
  Pass();
  EXPECT_TRUE(lone->HasFocus());
}

TEST_F(BasicControls, WindowDragStopsAtItsLimitsAndComesBack) {
  auto* window = new ZO_Window(ArchivePicture(1, 22), 100, 100);
  window->Draggable = true;
  window->Bounded = true;
  auto* child = new ZO_Edit(150, 150, 50, 20);
  child->SetParent(window);
  input.PushMouseEvent(kMouseDown, 105, 105, 1);
  input.PushMouseEvent(kMouseMove, 5, 105, 0);  // 100 to the left: stops at 0
  Pass();
  EXPECT_EQ(window->X(), 0);
  EXPECT_EQ(child->X(), 50);
  input.PushMouseEvent(kMouseMove, 15, 500, 0);  // down past the game area's bottom
  Pass();
  EXPECT_EQ(window->X(), 10);
  EXPECT_EQ(window->Y() + window->Height(), 309);
  input.PushMouseEvent(kMouseUp, 15, 500, 1);
  input.PushMouseEvent(kMouseMove, 300, 10, 0);
  Pass();
  EXPECT_EQ(window->X(), 10);  // the drag ended with the release
}

TEST_F(BasicControls, KeypadCursorClampsTypesAndJumps) {
  auto* pad = new ZO_Password_Window(ArchivePicture(1, 46), 100, 100);
  pad->SetFocus();
  for (int i = 0; i < 8; ++i) Press(kVkLeft);
  for (int i = 0; i < 8; ++i) Press(kVkUp);
  Pass();
  EXPECT_EQ(pad->CursorColumn, 0);  // no wrapping
  EXPECT_EQ(pad->CursorRow, 0);
  Press(kVkEnter);
  Pass();
  EXPECT_EQ(pad->Entered, "a");
  EXPECT_FALSE(pad->JumpNext);  // jumped after the first character
  for (int i = 0; i < 20; ++i) Press(kVkEnter);
  Pass();
  EXPECT_EQ(pad->Entered.size(), 15u);
  Press(kVkBack);
  Pass();
  EXPECT_EQ(pad->Entered.size(), 14u);
  EXPECT_EQ(ZO_Password_Window::KeyCharacter(5, 5), '9');
  EXPECT_EQ(ZO_Password_Window::KeyCharacter(1, 4), 'z');
}

TEST_F(BasicControls, TextLabelsFitWithDotsAndClick) {
  EXPECT_EQ(FitText("Hello", 0, 1000), "Hello");
  EXPECT_EQ(FitText("Hello", 0, 2), "");  // narrower than "..."
  const std::string fitted = FitText("A rather long caption", 0, 60);
  EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
  EXPECT_LE(toolkit->TextWidth(0, fitted), 60);
  int clicks = 0;
  new ZO_TextLabel(10, 10, 0, "click", 0, 0, [&](ZO_TextLabel*) { ++clicks; });
  Click(12, 12);
  Click(300, 12);
  Pass();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(unconsumed.size(), 3u);
}

TEST_F(BasicControls, ButtonWithoutClickLetsTheClickThrough) {
  auto* button = new ZO_Button(ArchivePicture(1, 16), ArchivePicture(1, 16), 0, 0, nullptr);
  input.PushMouseEvent(kMouseMove, 5, 5, 0);
  Click(5, 5);
  Pass();
  EXPECT_EQ(unconsumed.size(), 3u);
  EXPECT_EQ(button->Look(), button->HoverImage);
}

}  // namespace
