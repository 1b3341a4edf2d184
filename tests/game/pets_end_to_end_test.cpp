// Pets and the barber on the dev server, through two clients: Mira gets a pet from Fenna,
// names it, summons it from the pet window so that Bram sees it beside her, and dismisses it;
// then she buys a new hair style from Sela, and both clients show it.

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/windows/barber_window.h"
#include "game/windows/feature_windows.h"
#include "game/windows/pet_window.h"
#include "tests/game/two_players_fixture.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/toolkit.h"
#include "world/npc.h"
#include "world/pc.h"

namespace {

constexpr int32_t kGold = 0;
constexpr uint32_t kMiraGold = 1000;

class PetsEndToEndTest : public TwoPlayersTest {
 protected:
  // Mira stands beside `role`'s resident with her gold; Bram stands by.
  void StartBeside(const std::string& role) {
    const std::vector<std::pair<uint16_t, uint16_t>> tiles = TilesNear(role, 2);
    ASSERT_EQ(tiles.size(), 2u);
    EnterMiraAndBram(tiles[0], {{kGold, kMiraGold, 1}}, tiles[1]);
  }

  ZO_PetWindow* PetWindow() { return client->View->Windows.Pets(); }
  ZO_BarberWindow* Barber() { return client->View->Windows.Barber(); }
  void OpenPetWindow() {
    ClickCentre(client->View->Hud.PageButtons[8]);
    ASSERT_TRUE(PassUntil([&] { return PetWindow() != nullptr; }, 400));
  }
  // Bram's client knows an NPC of that name.
  bool BramSees(const std::string& name) {
    for (const ZO_Object* object : other.client->State->AwarenessList) {
      const auto* npc = dynamic_cast<const ZO_NPC*>(object);
      if (npc != nullptr && npc->Name == name) return true;
    }
    return false;
  }
  void PressRow(int32_t row) {
    ZO_PetItem* item = PetWindow()->Items[static_cast<size_t>(row)];
    Click(static_cast<int>(item->X()) + 30, static_cast<int>(item->Y()) + 16);
  }
};

TEST_F(PetsEndToEndTest, APetIsGivenNamedSummonedAndDismissed) {
  StartBeside("pets");
  TalkTo("Fenna", [&] { return Newest<ZO_InputBox>(*client) != nullptr; });
  auto* box = Newest<ZO_InputBox>(*client);
  ASSERT_NE(box, nullptr);
  {
    ZO_ToolkitScope scope(*client->Interface);
    box->Field->SetFocus();
  }
  Type("Ab");
  ClickCentre(OkButton(box));
  EXPECT_EQ(NoticeTitle(), "Name too short");
  CloseNotice();
  Type("by");
  ClickCentre(OkButton(box));
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }, 400));
  EXPECT_EQ(NoticeTitle(), "Changed name");
  CloseNotice();
  EXPECT_EQ(Newest<ZO_InputBox>(*client), nullptr);

  // The pet window lists Abby; a press on her row summons her.
  OpenPetWindow();
  ASSERT_EQ(PetWindow()->Pets.size(), 1u);
  EXPECT_EQ(PetWindow()->Items[0]->NameLabel->Text, "Abby");
  EXPECT_EQ(PetWindow()->Items[0]->LevelLabel->Text, "Level 1");
  PressRow(0);
  EXPECT_EQ(AnswerYes(), (std::vector<std::string>{
                             "Summon pet", "Are you sure that you want to summon", "Abby?"}));
  EXPECT_EQ(PetWindow(), nullptr);
  ASSERT_TRUE(PassUntil([&] { return BramSees("Abby"); }, 400));
  // Summoning and dismissing wait a moment between them.
  clock->Advance(1500);

  // Listed again she is the active one: the same press dismisses her.
  OpenPetWindow();
  ASSERT_EQ(PetWindow()->Pets.size(), 1u);
  EXPECT_TRUE(PetWindow()->Pets[0].Active);
  PressRow(0);
  EXPECT_EQ(AnswerYes(), (std::vector<std::string>{
                             "Dismiss pet", "Are you sure that you want to dismiss", "Abby?"}));
  ASSERT_TRUE(PassUntil([&] { return !BramSees("Abby"); }, 400));
  world->WaitForStore();
  const std::optional<CharacterRecord> stored = store->LoadCharacter(character);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->Pets.size(), 1u);
  EXPECT_EQ(stored->Pets[0].Name, "Abby");
}

TEST_F(PetsEndToEndTest, ANewHairStyleIsBoughtAndBothClientsShowIt) {
  StartBeside("barber");
  const VPlayerInformation before = State().MainChar->Look;
  TalkTo("Sela", [&] { return Barber() != nullptr; });
  EXPECT_EQ(Barber()->Labels[5]->Text, "current: 0 gold");
  // The style row once: the next style, for its price.
  const int x = static_cast<int>(Barber()->X()), y = static_cast<int>(Barber()->Y());
  Click(x + 100, y + 40);
  const int32_t style = (before.HairStyle + 1) % kBarberStyles;
  EXPECT_EQ(Barber()->StyleChoice, style);
  const uint64_t price = Barber()->Price();
  ASSERT_GT(price, 0u);
  EXPECT_EQ(Barber()->Labels[5]->Text, "current: " + std::to_string(price) + " gold");
  Click(x + 100, y + 110);
  EXPECT_EQ(AnswerYes(),
            (std::vector<std::string>{"Change hair style", "Buy requested hair style for " +
                                                               std::to_string(price) + " gold?"}));
  ASSERT_TRUE(PassUntil([&] { return State().MainChar->Look.HairStyle == style; }, 400));
  EXPECT_EQ(State().Inventory.AmountOf(kGold), kMiraGold - price);
  // The window keeps its choice; against the new look it costs nothing.
  ASSERT_NE(Barber(), nullptr);
  EXPECT_EQ(Barber()->Price(), 0u);
  EXPECT_TRUE(PassUntil([&] { return Barber()->Labels[5]->Text == "current: 0 gold"; }, 10));
  ClickCentre(Barber()->CloseButton);
  EXPECT_EQ(Barber(), nullptr);
  ASSERT_TRUE(PassUntil(
      [&] {
        const ZO_PC* mira = PcNamed(*other.client->State, State().MainChar->Name);
        return mira != nullptr && mira->Look.HairStyle == style;
      },
      400));
  world->WaitForStore();
  const std::optional<CharacterRecord> stored = store->LoadCharacter(character);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Look.HairStyle, style);
}

}  // namespace
