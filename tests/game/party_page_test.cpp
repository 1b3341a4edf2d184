// The party in the client: the server's party messages build the party, the HUD's party page
// shows its members with their HP bars and remove buttons, and the party prompts answer
// (MORVANE_UPDATE_GOLDEN=1 rewrites the picture).

#include <gtest/gtest.h>

#include "game/view/hud.h"
#include "game/view/party_page.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "protocol/party_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/scroll_bar.h"

namespace {

class PartyPageTest : public InWorldTest {
 protected:
  // Mira is the player's name in every party test.
  void BeforeEntering() override { welcome.Name = "Mira"; }
  PartyPage& Page() { return client->View->Hud.Party; }
  // Mira joins a party led by Bram, as member `own`.
  void Join(std::vector<PartyMemberInfo> members, uint32_t own) {
    Deliver(server_kind::kPartyJoined, PartyJoinedPayload({own, std::move(members)}));
  }
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (ZO_PartyMemberControl* row : Page().Rows) {
      if (row->Visible && row->Member != nullptr) names.push_back(row->Member->Name);
    }
    return names;
  }
};

TEST_F(PartyPageTest, JoiningShowsTheMembersAndOnlyTheLeaderRemovesOthers) {
  client->View->Hud.ShowPage(GameHud::kPartyPage);
  Join({{"Bram", 20, 12, 1}, {"Mira", 14, 4, 2}, {"Tomas", 3, 9, 3}}, 2);
  EXPECT_EQ(Information(), "[Information] You joined a party");
  ASSERT_TRUE(State().CurrentParty);
  EXPECT_EQ(State().OwnMemberID, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bram", "Mira", "Tomas"}));
  EXPECT_EQ(Page().CountLabel->Text, "3");
  EXPECT_EQ(State().CurrentParty->Members[0].Role, kPartyLeader);
  // A plain member may remove only itself.
  EXPECT_FALSE(Page().Rows[0]->Removable);
  EXPECT_TRUE(Page().Rows[1]->Removable);
  EXPECT_FALSE(Page().Rows[2]->Removable);
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 300, 640, 180), "party_page"),
      "");
  // Pressing a row that cannot be removed sends nothing.
  ClickCentre(Page().Rows[2]->RemoveButton);
  EXPECT_TRUE(received[client_kind::kRemovePartyMember].empty());
  ClickCentre(Page().Rows[1]->RemoveButton);
  auto removals = Requests(client_kind::kRemovePartyMember, ReadRemoveMemberRequest);
  ASSERT_EQ(removals.size(), 1u);
  // The removal names member number 2, Mira's own.
  EXPECT_EQ(removals[0], 2u);
  // The model changes only with the server's word. The leader leaves: Mira leads and may
  // remove everyone.
  EXPECT_EQ(Shown().size(), 3u);
  // Once Bram is gone, Mira is first in the list and becomes leader.
  Deliver(server_kind::kPartyMemberLeft, PartyMemberLeftPayload(1));
  EXPECT_EQ(Information(), "[Information] Bram left the party");
  EXPECT_EQ(State().CurrentParty->Members[0].Role, kPartyLeader);
  EXPECT_TRUE(Page().Rows[0]->Removable);
  EXPECT_TRUE(Page().Rows[1]->Removable);
  // Someone joins; then Mira herself leaves and the party is gone.
  Deliver(server_kind::kPartyMemberJoined, PartyMemberJoinedPayload({"Ola", 15, 7, 8}));
  EXPECT_EQ(Information(), "[Information] Ola joined the party");
  // Bram has left and Ola joined, so there are three again: Mira, Tomas and Ola.
  EXPECT_EQ(Page().CountLabel->Text, "3");
  // When her own member number leaves, the party is cleared and OwnMemberID goes back to -1.
  Deliver(server_kind::kPartyMemberLeft, PartyMemberLeftPayload(2));
  EXPECT_EQ(Information(), "[Information] You left the party");
  EXPECT_FALSE(State().CurrentParty);
  EXPECT_EQ(State().OwnMemberID, -1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Page().CountLabel->Text, "0");
}

TEST_F(PartyPageTest, HitPointSharesAndNineMembers) {
  std::vector<PartyMemberInfo> members;
  for (uint32_t i = 0; i < 9; ++i) {
    members.push_back({std::string("Member") + static_cast<char>('a' + i), 20, 5, i + 1});
  }
  Join(members, 1);
  // Seven rows show, so nine members scroll by 9 - 7 = 2; scrolled fully, Memberc through Memberi
  // show.
  EXPECT_EQ(Page().Scroll->Maximum, 2);
  Page().Scroll->SetValue(2);
  EXPECT_EQ(Shown().front(), "Memberc");
  EXPECT_EQ(Shown().back(), "Memberi");
  // The leader removes anyone.
  for (ZO_PartyMemberControl* row : Page().Rows) EXPECT_TRUE(row->Removable);
  // One share per member in list order, so the fourth member gets 4.
  Deliver(server_kind::kPartyHp, PartyHpPayload({20, 0, 10, 4, 5, 11, 1, 2, 3}));
  EXPECT_EQ(State().CurrentParty->Members[3].HPShare, 4);
  // Shares for another party size are dropped.
  Deliver(server_kind::kPartyHp, PartyHpPayload({1, 1}));
  EXPECT_EQ(State().CurrentParty->Members[0].HPShare, 20);
}

TEST_F(PartyPageTest, TheHpBarFillsAFifthOfItsWidthPerShare) {
  struct Case {
    int32_t Share;
    uint32_t Colour;
    int32_t FilledTo;  // the first inner column left clear
  };
  // The fill reaches column 5 × share and stops at 99 for a full 20. Its colour is green at 20,
  // olive at 10 and red at 4; 0 leaves the bar empty from column 1.
  const Case cases[] = {
      {20, RGB(0, 128, 0), 99}, {10, RGB(128, 128, 0), 50}, {4, RGB(128, 0, 0), 20}, {0, 0, 1}};
  for (const Case& c : cases) {
    const ZO_Picture picture = PartyHpBar(c.Share);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width, 100);
    ASSERT_EQ(picture->Height, 11);
    TSprite sprite(nullptr);
    sprite.SetBitmap(picture.get(), false);
    const TSprite* bar = &sprite;
    // The corner pixels are key green, and the border is black down to (98, 9).
    EXPECT_EQ(bar->GetPixel(0, 0), kKeyGreen) << c.Share;
    EXPECT_EQ(bar->GetPixel(1, 0), kKeyGreen);
    EXPECT_EQ(bar->GetPixel(2, 0), 0u);
    EXPECT_EQ(bar->GetPixel(1, 1), 0u);
    EXPECT_EQ(bar->GetPixel(98, 9), 0u);
    // A share of 0 has no filled column to check.
    if (c.Share > 0) {
      EXPECT_EQ(bar->GetPixel(c.FilledTo - 1, 5), c.Colour) << c.Share;
    }
    // A full bar has no clear inner column left.
    if (c.FilledTo < 99) {
      EXPECT_EQ(bar->GetPixel(c.FilledTo, 5), kKeyGreen) << c.Share;
    }
  }
}

TEST_F(PartyPageTest, PromptsAnswerOnlyWhenAccepted) {
  struct Case {
    bool Invitation;
    const char* Text;
  };
  const Case cases[] = {{true, "Bram invited you to join his/her party.\nDo you accept?"},
                        {false, "Bram wants to join your party.\nDo you accept?"}};
  for (const Case& c : cases) {
    Deliver(server_kind::kPartyRequest, PartyQuestionPayload({c.Invitation, "Bram"}));
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    ASSERT_NE(prompt, nullptr);
    // A refusal sends nothing; only acceptance answers, with the question's kind and the asker's
    // name.
    prompt->OnResult(prompt, false);
    EXPECT_TRUE(received[client_kind::kPartyAnswer].empty());
    prompt->OnResult(prompt, true);
    Pass();
    auto answers = Requests(client_kind::kPartyAnswer, ReadPartyAnswer);
    ASSERT_EQ(answers.size(), 1u) << c.Text;
    EXPECT_EQ(answers[0].Invitation, c.Invitation);
    EXPECT_EQ(answers[0].Name, "Bram");
    // Each case clears the answers, deletes its prompt and Passes, so the next case counts from
    // zero.
    received[client_kind::kPartyAnswer].clear();
    delete prompt;
    Pass();
  }
  // Code 3 is the member limit.
  Deliver(server_kind::kPartyRefused, PartyRefusalPayload(3));
  EXPECT_EQ(Information(), "[Warning] Party has reached its member limit");
}

}  // namespace
