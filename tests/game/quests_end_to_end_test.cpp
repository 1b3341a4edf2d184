// Quests against the dev server through the client's windows: Mira takes Marla's quest for
// fox pelts, reads the offer page by page, accepts it, hands in the pelts, receives her reward
// and finds the quest among the finished ones of her quest list.

#include <algorithm>

#include "game/windows/feature_windows.h"
#include "game/windows/quest_dialogue_window.h"
#include "game/windows/quest_progress_window.h"
#include "tests/game/two_players_fixture.h"
#include "ui/button.h"
#include "ui/labels.h"

namespace {

constexpr int32_t kGold = 0, kFoxPelt = 14, kPotion = 20;
constexpr uint16_t kTown = 1;

class QuestsEndToEndTest : public TwoPlayersTest {
 protected:
  ZO_QuestDialogueWindow* Dialogue() { return client->View->Windows.QuestDialogue(); }
  ZO_QuestProgressWindow* Progress() { return client->View->Windows.QuestProgress(); }
  // An open tile beside the resident of that name in the town.
  std::optional<std::pair<uint16_t, uint16_t>> Beside(const std::string& name) {
    const ServerMap& town = Town();
    for (const MapResident& r : town.Residents) {
      if (r.Name != name) continue;
      for (int d = 1; d <= 4; ++d) {
        const int x = r.X + kDx[d], y = r.Y + kDy[d];
        if (town.IsWalkable(x, y) && town.ExitAt(x, y) == nullptr) {
          return std::pair<uint16_t, uint16_t>(x, y);
        }
      }
    }
    return std::nullopt;
  }
  // Clicks the answer that reads `text` on the dialogue's last page.
  void PickAnswer(const std::string& text) {
    ZO_QuestDialogueWindow* d = Dialogue();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 8 && !d->OnLastPage(); ++i) ClickCentre(d->NextButton);
    ASSERT_TRUE(d->OnLastPage());
    for (size_t row = 0; row < d->Rows.size(); ++row) {
      if (d->Rows[row]->Underline && d->Rows[row]->Text == text) {
        Click(static_cast<int>(d->X()) + 60,
              static_cast<int>(d->Y()) + 48 + 15 * static_cast<int>(row) + 7);
        return;
      }
    }
    FAIL() << "no answer " << text;
  }
};

TEST_F(QuestsEndToEndTest, AQuestTakenFulfilledAndRewardedShowsAsFinished) {
  const auto tile = Beside("Marla");
  ASSERT_TRUE(tile);
  std::optional<CharacterRecord> record = store->LoadCharacter(character);
  ASSERT_TRUE(record);
  record->Map = kTown;
  record->X = tile->first;
  record->Y = tile->second;
  record->Items = {{kFoxPelt, 3, 1}};
  ASSERT_TRUE(store->SaveCharacter(*record));
  StartFirstClient();
  LogInAndEnter();

  TalkTo("Marla", [&] { return Dialogue() != nullptr; });
  EXPECT_EQ(Dialogue()->TitleLabel->Text, "Pelts for the Winter");
  EXPECT_GT(Dialogue()->Pages.size(), 1u);
  PickAnswer("I will find some pelts.");
  ASSERT_TRUE(PassUntil([&] { return Dialogue() == nullptr; }, 400));
  ASSERT_TRUE(PassUntil([&] { return Information().find("New quest") != std::string::npos; }, 400));

  // She carries the pelts already: Marla takes them.
  TalkTo("Marla", [&] { return Dialogue() != nullptr; });
  PickAnswer("Here are the pelts.");
  ZO_Inventory& inventory = State().Inventory;
  ASSERT_TRUE(PassUntil([&] { return inventory.AmountOf(kPotion) == 2; }, 400));
  EXPECT_EQ(inventory.AmountOf(kFoxPelt), 0u);
  EXPECT_EQ(inventory.AmountOf(kGold), 80u);
  ASSERT_TRUE(PassUntil([&] { return Dialogue() == nullptr; }, 400));

  ClickCentre(client->View->Hud.PageButtons[1]);
  ASSERT_TRUE(PassUntil([&] { return Progress() != nullptr; }, 400));
  ZO_QuestProgressWindow* list = Progress();
  EXPECT_TRUE(list->EmptyLabel->Visible);
  ClickCentre(list->ShowFinishedButton);
  ASSERT_NE(list->Rows[0]->Quest, nullptr);
  EXPECT_TRUE(list->Rows[0]->Visible);
  EXPECT_EQ(list->Rows[0]->Quest->Name, "Pelts for the Winter");
  EXPECT_EQ(list->Rows[0]->Quest->Progress, "3/3");
  EXPECT_FALSE(list->Rows[1]->Visible);
  ClickCentre(list->OkButton);
  EXPECT_EQ(Progress(), nullptr);

  // The hand-in was saved with her.
  world->WaitForStore();
  const std::optional<CharacterRecord> saved = store->LoadCharacter(character);
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->Quests.size(), 1u);
  EXPECT_EQ(saved->Quests[0].State, kQuestFinished);
}

}  // namespace
