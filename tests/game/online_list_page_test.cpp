// The HUD's online list page: the server's list sorted into seven rows with a scroll bar, the
// count, and the view button cycling the four views (MORVANE_UPDATE_GOLDEN=1 rewrites the
// picture).

#include <gtest/gtest.h>

#include "game/view/hud.h"
#include "game/view/online_list_page.h"
#include "library/frame_buffer.h"
#include "protocol/online_list_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/online_list.h"

namespace {

OnlineListEntry Entry(std::string name, bool a, bool b, uint8_t icon, std::string tag,
                      std::string info, uint8_t standing) {
  OnlineListEntry e;
  e.Name = std::move(name);
  e.FlagA = a;
  e.FlagB = b;
  e.Icon = icon;
  e.GuildTag = std::move(tag);
  e.Info = std::move(info);
  e.Standing = standing;
  return e;
}

class OnlineListPageTest : public InWorldTest {
 protected:
  OnlineListPage& Page() { return client->View->Hud.Online; }
  void SendList(const std::vector<OnlineListEntry>& entries) {
    Send(server_kind::kOnlineList, OnlineListPayload(entries));
    Pass();
    Pass();
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (ZO_OLPlayerControl* row : Page().Rows) {
      if (row->Visible && row->Player != nullptr) names.push_back(row->Player->Name);
    }
    return names;
  }
};

TEST_F(OnlineListPageTest, TheListShowsSortedInRowsAndCyclesItsViews) {
  client->View->Hud.ShowPage(GameHud::kOnlineListPage);
  // Before any list the view button does nothing and the count is blank-padded zero.
  ClickCentre(Page().ViewButton);
  EXPECT_EQ(State().OnlineList.View(), 0);
  Page().Refresh();
  EXPECT_EQ(Page().CountLabel->Text, "   0");

  SendList({Entry("Dunmo", false, true, 0, "", "", 0),
            Entry("Akra", true, false, 2, "FOX", "Hunting wolves in the east", 1),
            Entry("Ak", true, true, 5, "", "Level 3", 0),
            Entry("Dar", false, false, 0, "", "", 0)});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ak", "Akra", "Dar", "Dunmo"}));
  EXPECT_EQ(Page().CountLabel->Text, "   4");
  EXPECT_EQ(Page().Scroll->Maximum, 0);
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 300, 640, 180),
                              "online_list_page"),
            "");
  // Views: flag A, flag B, icon bit 2, then back to everyone.
  const std::vector<std::vector<std::string>> views = {
      {"Ak", "Akra"}, {"Ak", "Dunmo"}, {"Ak"}, {"Ak", "Akra", "Dar", "Dunmo"}};
  for (const auto& expected : views) {
    ClickCentre(Page().ViewButton);
    EXPECT_EQ(Shown(), expected);
  }
  EXPECT_EQ(State().OnlineList.View(), 0);
}

TEST_F(OnlineListPageTest, NineEntriesScrollByTwo) {
  std::vector<OnlineListEntry> entries;
  for (char c = 'A'; c < 'A' + 9; ++c) {
    entries.push_back(Entry(std::string(1, c) + "ra", false, false, 0, "", "", 0));
  }
  SendList(entries);
  EXPECT_EQ(Page().Scroll->Maximum, 2);
  Page().Scroll->SetValue(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Cra", "Dra", "Era", "Fra", "Gra", "Hra", "Ira"}));
  // A new list starts again at its top, on view 0.
  SendList({Entry("Solo", false, false, 0, "", "", 0)});
  EXPECT_EQ(Shown(), std::vector<std::string>{"Solo"});
  EXPECT_EQ(Page().Scroll->Maximum, 0);
}

}  // namespace
