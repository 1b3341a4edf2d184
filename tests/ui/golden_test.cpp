/*
 * Checks the PNG round trip, then draws a notice, an input box, a scrolled list box, two edit
 * fields and a chat window with several channels, and compares a rectangle around each with a
 * named golden picture through CompareWithGolden. Each case builds its controls on the fixture's
 * toolkit before calling Expect.
 */
#include <gtest/gtest.h>

#include "library/sprite.h"
#include "tests/ui/golden_image.h"
#include "tests/ui/toolkit_fixture.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"

namespace {

// Each picture is the toolkit's drawing over a plain grey frame, cut to the part it covers.
class Golden : public DrawingToolkitTest {
 protected:
  // Filling the whole 640x480 surface first gives every pixel the controls leave untouched a fixed
  // grey, so the capture depends only on what DrawControls paints.
  void Expect(const std::string& name, int left, int top, int width, int height) {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) screen->Surface->SetPixel(x, y, 0x505050);
    }
    toolkit->DrawControls();
    EXPECT_EQ(CompareWithGolden(CaptureFrame(*screen->Surface, left, top, width, height), name),
              "");
  }
};

TEST(GoldenPng, RoundTrip) {
  // Three pixels by two rows: 18 bytes, six pixels of three bytes each.
  RgbImage image{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
  RgbImage back;
  ASSERT_TRUE(DecodeRgbPng(EncodeRgbPng(image), back));
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Pixels, image.Pixels);
  // Three bytes are shorter than the eight-byte signature, so decoding fails at once.
  EXPECT_FALSE(DecodeRgbPng({1, 2, 3}, back));
}

TEST_F(Golden, MessageBox) {
  ZO_NoticeWindow* notice = ShowNotice("Your character was saved.\nSee you soon!", "Notice");
  // The capture reaches five pixels beyond the window on every side, hence the extra 10 in each
  // size.
  Expect("message_box", static_cast<int>(notice->Window->X()) - 5,
         static_cast<int>(notice->Window->Y()) - 5, notice->Window->Width() + 10,
         notice->Window->Height() + 10);
}

TEST_F(Golden, InputBox) {
  auto* box =
      new ZO_InputBox("Enter the name of", "your new guild:", nullptr, nullptr, 12 | 16, 20);
  Type("Iron Wolves");
  // Set directly so the picture always has the caret in the same state.
  box->Field->CaretOn = true;
  Expect("input_box", 180, 160, 280, 155);
}

TEST_F(Golden, ListBoxWithScrollBar) {
  std::vector<ZO_ListBoxEntry> entries;
  // One heading, then fifteen name and score pairs: 31 entries, with scores from 900 down to 382
  // and odd rows tinted differently.
  entries.push_back({0, "Top hunters", 0, 2, 0, 0, 0xBEFFFF});
  static const char* const kNames[] = {"Aldric",  "Brenna", "Corwin",  "Dagny",  "Elowen",
                                       "Fenwick", "Gisela", "Hadrian", "Isolde", "Jory",
                                       "Kestrel", "Lisbet", "Marek",   "Nessa",  "Osric"};
  for (int i = 0; i < 15; ++i) {
    entries.push_back({1, kNames[i], 50, 0, 0, 0, 0xFFFFFF});
    entries.push_back({2, std::to_string(900 - 37 * i) + " kills and a long tail", 0, 0, 0, 0,
                       i % 2 ? 0x80FFFFu : 0xFFFFFFu});
  }
  auto* list = new ZO_ListBox({{0, 0, 0}, {1, 22, 0}, {2, 110, 120}}, std::move(entries));
  // Scrolled two steps so the picture shows a list that is not at its top.
  list->Scroll->SetValue(2);
  Expect("list_box", static_cast<int>(list->Window->X()), static_cast<int>(list->Window->Y()),
         list->Window->Width(), list->Window->Height());
}

TEST_F(Golden, EditFieldWithTextAndCaret) {
  auto* edit = new ZO_Edit(20, 20, 160, 20);
  edit->SetFocus();
  Type("Hello, Morvane");
  auto* password = new ZO_Edit(20, 50, 160, 20);
  password->Password = true;
  // Text is set directly rather than typed into the password field.
  password->Text = "secret";
  Expect("edit_field", 10, 10, 180, 70);
}

TEST_F(Golden, ChatWindowWithSeveralChannels) {
  auto* panel = new ZO_ChatWindow(100, 330);
  panel->AddLine(panel->Local(), "Aldric", "Anyone up for the crypt tonight?", 0);
  panel->AddLine(panel->Local(), "Brenna", "Count me in, bring torches.", 15);
  panel->AddLine(panel->Local(), "", "The market closes in ten minutes.", 16);
  panel->AddLine(panel->Local(), "Corwin",
                 "Selling a fine longsword, whisper me for the price "
                 "or come and see it at the north gate today.",
                 0);
  ZO_ChatList* whisper = panel->OpenPrivateChat("dagny");
  panel->AddLine(whisper, "Dagny", "psst", 13);
  panel->AddLine(panel->Lists[ZO_ChatWindow::kGuild], "Elowen", "Guild meeting at noon", 3);
  panel->AddLine(panel->Local(), "Elowen", "[Guild] see the guild tab", 3);
  Expect("chat_window", 100, 325, 540, 150);
}

}  // namespace
