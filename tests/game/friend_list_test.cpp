// The friend and ignore lists in the client: the kept copy and its stamp, the window the
// online states open, adding and removing names through the server's answers
// (MORVANE_UPDATE_GOLDEN=1 rewrites the picture).

#include <gtest/gtest.h>

#include "game/windows/feature_windows.h"
#include "game/windows/friend_list_window.h"
#include "library/frame_buffer.h"
#include "protocol/list_messages.h"
#include "protocol/player_requests.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "world/name_cache.h"

namespace {

class FriendListTest : public InWorldTest {
 protected:
  void BeforeEntering() override { welcome.Name = "Mira"; }
  ZO_FriendListWindow* Window() { return client->View->Windows.FriendList(); }
  // The server's copy of the friend list and its online states.
  void OpenFriends(std::vector<std::string> names, std::vector<bool> online) {
    Deliver(server_kind::kListContents, ListContentsPayload({list_kind::kFriends, true, names}));
    Deliver(server_kind::kListStates, ListStatesPayload(list_kind::kFriends, online));
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (ZO_TextLabel* row : Window()->Rows) {
      if (!row->Text.empty()) rows.push_back(row->Text + (row->Translucency != 0 ? " (off)" : ""));
    }
    return rows;
  }
  const std::vector<std::string>& Kept() {
    static const std::vector<std::string> kNone;
    const ZO_CacheFIL* kept = State().NameCache.Find("Mira", kFriendList);
    return kept != nullptr ? kept->CharNameList : kNone;
  }
  void RightClickRow(int32_t row) {
    RightClick(static_cast<int>(Window()->X()) + 60,
               static_cast<int>(Window()->Y()) + 48 + 16 * row + 5);
  }
};

TEST_F(FriendListTest, TheKeptListAndItsStampGoWithTheFetch) {
  // Without a kept list the stamp is 0; after the server's copy it is the copy's checksum.
  EXPECT_EQ(KeptListStamp(*client->Game, list_kind::kFriends), 0u);
  Deliver(server_kind::kListContents,
          ListContentsPayload({list_kind::kFriends, true, {"Bram", "Ola"}}));
  EXPECT_EQ(Kept(), (std::vector<std::string>{"Bram", "Ola"}));
  EXPECT_EQ(KeptListStamp(*client->Game, list_kind::kFriends), NameListChecksum({"bram", "ola"}));
  // The file was written at once.
  ZO_FIL_Cache on_disk;
  ASSERT_TRUE(on_disk.LoadFile(State().NameCachePath));
  ASSERT_NE(on_disk.Find("Mira", kFriendList), nullptr);
  // "Current" keeps the kept list; for a list not kept, it makes an empty one.
  Deliver(server_kind::kListContents, ListContentsPayload({list_kind::kFriends, false, {}}));
  EXPECT_EQ(Kept().size(), 2u);
  Deliver(server_kind::kListContents, ListContentsPayload({list_kind::kIgnored, false, {}}));
  EXPECT_NE(State().NameCache.Find("Mira", kIgnoreList), nullptr);
}

TEST_F(FriendListTest, OnlineNamesComeFirstAndAddingPlacesANameByItsState) {
  OpenFriends({"Tomas", "Bram", "Ola", "Ann"}, {true, false, true, false});
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->TitleLabel->Text, "Mira's Friend List [4]");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ola", "Tomas", "Ann (off)", "Bram (off)"}));
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "friend_list"), "");
  // A name of three letters is refused before anything is sent.
  ClickCentre(Window()->AddButton);
  auto* box = Newest<ZO_InputBox>(*client);
  ASSERT_NE(box, nullptr);
  box->Field->Text = "Bo";
  ClickCentre(OkButton(box));
  EXPECT_EQ(NoticeTitle(), "Name too short");
  CloseNotice();
  EXPECT_TRUE(received[client_kind::kChangeList].empty());
  // An online "pita" goes among the online names; the kept list grows at its end.
  box->Field->Text = "pita";
  ClickCentre(OkButton(box));
  auto changes = Requests(client_kind::kChangeList, ReadListChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].Add);
  EXPECT_EQ(changes[0].Stamp, NameListChecksum({"tomas", "bram", "ola", "ann"}));
  Deliver(server_kind::kListChangeResult, ListChangeResultPayload({0, 1, 0, true}));
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ola", "Pita", "Tomas", "Ann (off)", "Bram (off)"}));
  EXPECT_EQ(Kept().back(), "Pita");
  EXPECT_EQ(Window()->TitleLabel->Text, "Mira's Friend List [5]");
}

TEST_F(FriendListTest, RemovingTwoNamesInARowRemovesExactlyThose) {
  OpenFriends({"Tomas", "Bram", "Ola", "Ann"}, {true, false, true, false});
  // Row 1 is Tomas (kept number 0), then row 2 is Ann (kept number 3, then 2).
  RightClickRow(1);
  auto changes = Requests(client_kind::kChangeList, ReadListChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].Add);
  EXPECT_EQ(changes[0].Number, 0);
  Deliver(server_kind::kListChangeResult, ListChangeResultPayload({0, 0, 0, false}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ola", "Ann (off)", "Bram (off)"}));
  EXPECT_EQ(Kept(), (std::vector<std::string>{"Bram", "Ola", "Ann"}));
  RightClickRow(1);
  changes = Requests(client_kind::kChangeList, ReadListChange);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].Number, 2);
  Deliver(server_kind::kListChangeResult, ListChangeResultPayload({0, 0, 0, false}));
  EXPECT_EQ(Kept(), (std::vector<std::string>{"Bram", "Ola"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ola", "Bram (off)"}));
  // A refusal keeps everything and says so.
  RightClickRow(0);
  Deliver(server_kind::kListChangeResult, ListChangeResultPayload({0, 0, 1, false}));
  EXPECT_EQ(NoticeTitle(), "Not deleted");
  CloseNotice();
  EXPECT_EQ(Kept().size(), 2u);
  // A click below the names sends nothing.
  const size_t sent = received[client_kind::kChangeList].size();
  RightClickRow(5);
  EXPECT_EQ(received[client_kind::kChangeList].size(), sent);
}

TEST_F(FriendListTest, ThirteenNamesScrollAndTheLastRowRemovesTheThirteenth) {
  std::vector<std::string> names;
  for (char c = 'A'; c < 'A' + 13; ++c) names.push_back(std::string(1, c) + "bbe");
  OpenFriends(names, std::vector<bool>(13, false));
  EXPECT_EQ(Window()->Scroll->Maximum, 1);
  Window()->Scroll->SetValue(1);
  RightClickRow(11);
  auto changes = Requests(client_kind::kChangeList, ReadListChange);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Number, 12);
}

}  // namespace
