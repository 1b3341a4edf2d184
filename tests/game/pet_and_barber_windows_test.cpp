// The pet window, the pet rename box and the barber in the client against a scripted server:
// rows and scrolling, the summon and dismiss question, the rename's checks and verdicts, the
// barber's choices, price and buying (MORVANE_UPDATE_GOLDEN=1 rewrites the pictures).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/windows/barber_window.h"
#include "game/windows/feature_windows.h"
#include "game/windows/pet_window.h"
#include "library/frame_buffer.h"
#include "protocol/barber_messages.h"
#include "protocol/npc_interaction.h"
#include "protocol/pet_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/scroll_bar.h"
#include "ui/toolkit.h"
#include "world/pc.h"

namespace {

// Drives the client's pet window, pet rename box and barber window by delivering scripted server
// messages, then clicking and typing on the UI and checking both the widgets and the requests the
// client sent back. PetWindowTest gives Mira a level, a look and 300 gold before she enters, and
// the barber's labels, prices and gold check are measured against those values. Pets builds the
// lists that Open delivers, and Summons, Renames and HairRequests decode every request of one kind
// recorded so far. Two tests draw a window and compare the frame with a stored picture.
constexpr uint16_t kGold = 0;

// Builds count pets that cycle through seven names and kinds, so Pets(7) uses each once and
// Pets(8) repeats Rex. Pet i gets i + 1 in its third field and 10 * i in its fourth.
std::vector<PetInfo> Pets(size_t count, bool first_active = false) {
  static const char* kNames[] = {"Rex", "Hoot", "Rusty", "Sir Fluffy", "Ember", "Nib", "Oak"};
  static const uint8_t kKinds[] = {21, 126, 12, 21, 18, 123, 3};
  std::vector<PetInfo> pets;
  for (size_t i = 0; i < count; ++i) {
    pets.push_back({kKinds[i % 7], kNames[i % 7], static_cast<uint8_t>(i + 1),
                    static_cast<uint8_t>(10 * i), false});
  }
  // The emptiness check keeps Pets(0, true) from indexing an empty vector.
  if (first_active && !pets.empty()) pets[0].Active = true;
  return pets;
}

class PetWindowTest : public InWorldTest {
 protected:
  // Level 12 is what the barber prices below are computed from, the 300 gold is what they are
  // checked against, and hair style 3 is shown as "current: 4".
  void BeforeEntering() override {
    welcome.Name = "Mira";
    welcome.Level = 12;
    welcome.Look.HairStyle = 3;
    welcome.Look.HairColour = 3;
    welcome.Look.Skin = 2;
    welcome.Items = {{kGold, 300, 1}};
  }
  ZO_PetWindow* Window() { return client->View->Windows.Pets(); }
  ZO_BarberWindow* Barber() { return client->View->Windows.Barber(); }
  // A failed ASSERT here only leaves Open, so callers that go on to use Window() must not rely on
  // it having opened.
  void Open(const std::vector<PetInfo>& pets) {
    Deliver(server_kind::kPetList, PetListPayload(pets));
    ASSERT_NE(Window(), nullptr);
  }
  // Lists only visible rows that hold a pet, in row order, so rows past the end of the list add
  // nothing.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (ZO_PetItem* row : Window()->Items) {
      if (row->Visible && row->Pet != nullptr) names.push_back(row->NameLabel->Text);
    }
    return names;
  }
  // Returns every summon request recorded so far; a case that needs only its own requests erases
  // the kind from received first.
  std::vector<SummonPetRequest> Summons() {
    return Requests(client_kind::kSummonPet, ReadSummonPet);
  }
  std::vector<std::string> Renames() { return Requests(client_kind::kRenamePet, ReadRenamePet); }
  std::vector<HairChoice> HairRequests() {
    return Requests(client_kind::kBuyHairStyle, ReadHairStyleRequest);
  }
  // A press on the barber window at (dx, dy) of it.
  void PressBarber(int dx, int dy) {
    Click(static_cast<int>(Barber()->X()) + dx, static_cast<int>(Barber()->Y()) + dy);
  }
};

TEST_F(PetWindowTest, RowsShowFivePetsAndAScrollBarBeyond) {
  struct Case {
    size_t Count;
    bool Bar;
    int32_t Scrolled;
    std::vector<std::string> Shown;
  };
  const Case cases[] = {
      {2, false, 0, {"Rex", "Hoot"}},
      {5, false, 0, {"Rex", "Hoot", "Rusty", "Sir Fluffy", "Ember"}},
      {7, true, 2, {"Rusty", "Sir Fluffy", "Ember", "Nib", "Oak"}},
  };
  for (const Case& c : cases) {
    Open(Pets(c.Count));
    ASSERT_EQ(Window()->ScrollBar != nullptr, c.Bar) << c.Count;
    if (c.Bar) {
      // The window shows five rows, so the bar's maximum is the overflow: seven pets give 2, and
      // scrolling to 2 shows the third to the seventh pet.
      EXPECT_EQ(Window()->ScrollBar->Maximum, static_cast<int32_t>(c.Count) - 5);
      Window()->ScrollBar->SetValue(c.Scrolled);
      Pass();
    }
    EXPECT_EQ(Shown(), c.Shown) << c.Count;
    ClickCentre(Window()->OkButton);
    EXPECT_EQ(Window(), nullptr);
  }
  // Closing with OK sends no summon request.
  EXPECT_TRUE(Summons().empty());
}

TEST_F(PetWindowTest, APressOnARowAsksAndTheAnswerIsSent) {
  struct Case {
    const char* What;
    bool FirstActive;
    int Row;
    int Button;
    bool Yes;
    const char* Title;
    std::vector<SummonPetRequest> Sent;
  };
  const Case cases[] = {
      {"an inactive pet, yes", false, 0, 1, true, "Summon pet", {{false, "Rex"}}},
      {"the active pet by the right button", true, 0, 2, true, "Dismiss pet", {{true, "Rex"}}},
      {"another pet, no", true, 1, 1, false, "Summon pet", {}},
      {"below the last pet", false, 2, 1, false, nullptr, {}},
  };
  for (const Case& c : cases) {
    // Clears earlier summons so that each case's Summons() holds only what that case sent.
    received.erase(client_kind::kSummonPet);
    Open(Pets(2, c.FirstActive));
    const int x = static_cast<int>(Window()->X()) + 60;
    // Rows begin 20 pixels below the window's top and are 38 apart, and the extra 10 lands inside
    // a row: row 1 is pressed at Y() + 68, and row 2 lies below the second and last pet.
    const int y = static_cast<int>(Window()->Y()) + 20 + 38 * c.Row + 10;
    if (c.Button == 1) {
      Click(x, y);
    } else {
      RightClick(x, y);
    }
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    if (c.Title == nullptr) {
      EXPECT_EQ(prompt, nullptr) << c.What;
      ClickCentre(Window()->OkButton);
      continue;
    }
    ASSERT_NE(prompt, nullptr) << c.What;
    std::vector<std::string> texts;
    for (auto* node = prompt->Window->Children->First; node != nullptr && node->Data != nullptr;
         node = node->Next) {
      if (auto* label = dynamic_cast<ZO_TextLabel*>(node->Data)) texts.push_back(label->Text);
    }
    const std::string name = Pets(2)[static_cast<size_t>(c.Row)].Name;
    const std::string verb = std::string(c.Title) == "Dismiss pet" ? "dismiss" : "summon";
    EXPECT_EQ(texts, (std::vector<std::string>{c.Title, "Are you sure that you want to " + verb,
                                               name + "?"}))
        << c.What;
    if (c.Yes) {
      ClickCentre(OkButton(prompt));
    } else {
      // The no answer calls the prompt's result callback with false and then deletes the prompt,
      // instead of pressing a button.
      prompt->OnResult(prompt, false);
      delete prompt;
    }
    Pass();
    EXPECT_EQ(Summons(), c.Sent) << c.What;
    // Yes closes the window; no leaves it open.
    EXPECT_EQ(Window() == nullptr, c.Yes) << c.What;
    if (Window() != nullptr) ClickCentre(Window()->OkButton);
  }
}

// A list delivered while the window is open keeps the same window and its two pets.
TEST_F(PetWindowTest, ASecondListWhileTheWindowIsOpenIsDropped) {
  Open(Pets(2));
  ZO_PetWindow* first = Window();
  Deliver(server_kind::kPetList, PetListPayload(Pets(4)));
  EXPECT_EQ(Window(), first);
  EXPECT_EQ(Window()->Pets.size(), 2u);
  // A pet of a kind past the table drops the list.
  ClickCentre(Window()->OkButton);
  std::vector<PetInfo> odd = Pets(1);
  odd[0].NpcType = 250;
  // The window was closed first, so it is the kind alone that makes this list open nothing.
  Deliver(server_kind::kPetList, PetListPayload(odd));
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(PetWindowTest, TheRenameBoxChecksTheLengthAndFollowsTheVerdicts) {
  Deliver(server_kind::kPetRename, ServiceCodePayload(rename_code::kAsk));
  auto* box = Newest<ZO_InputBox>(*client);
  ASSERT_NE(box, nullptr);
  // A second question while the box is open opens nothing more.
  Deliver(server_kind::kPetRename, ServiceCodePayload(rename_code::kAsk));
  // Asking again while the box is open returns the same box.
  EXPECT_EQ(Newest<ZO_InputBox>(*client), box);
  {
    ZO_ToolkitScope scope(*client->Interface);
    box->Field->SetFocus();
  }
  // Two letters fail the client's own check, so a notice is shown and no request goes out.
  Type("Ab");
  ClickCentre(OkButton(box));
  EXPECT_EQ(NoticeTitle(), "Name too short");
  EXPECT_EQ(NoticeText(), "A pet name must be\nat least 3 characters long.");
  CloseNotice();
  EXPECT_TRUE(Renames().empty());

  struct Verdict {
    uint8_t Code;
    const char* Title;
    const char* Text;
    bool BoxStays;
  };
  const Verdict verdicts[] = {
      {rename_code::kNameTaken, "Not changed", "This name is already in use.", true},
      {rename_code::kNameRefused, "Not changed", "This name is not approved of.", true},
      {rename_code::kCannotRename, "Not changed", "Can't change name.", true},
      {9, nullptr, nullptr, true},
      {rename_code::kRenamed, "Changed name", "Your pet's name has been changed.", false},
  };
  // "by" is appended to the "Ab" still in the field, so each of the five presses sends "Abby", as
  // the final check expects. An unknown code such as 9 shows no notice and keeps the box, and only
  // kRenamed closes it.
  Type("by");
  for (const Verdict& v : verdicts) {
    ClickCentre(OkButton(box));
    Deliver(server_kind::kPetRename, ServiceCodePayload(v.Code));
    if (v.Title != nullptr) {
      EXPECT_EQ(NoticeTitle(), v.Title) << int(v.Code);
      EXPECT_EQ(NoticeText(), v.Text) << int(v.Code);
      CloseNotice();
    } else {
      EXPECT_EQ(OpenNotice(), nullptr) << int(v.Code);
    }
    EXPECT_EQ(Newest<ZO_InputBox>(*client) != nullptr, v.BoxStays) << int(v.Code);
  }
  EXPECT_EQ(Renames(), std::vector<std::string>(5, "Abby"));
}

TEST_F(PetWindowTest, TheBarberStepsThroughChoicesAndPricesThem) {
  // The barber opens as the modal control, and its labels start from Mira's look at no cost.
  Deliver(server_kind::kNpcInteraction, PlainInteractionPayload(npc_service::kBarber, 7));
  ASSERT_NE(Barber(), nullptr);
  EXPECT_EQ(client->Interface->ModalControl, Barber());
  EXPECT_EQ(Barber()->Labels[1]->Text, "current: 4");
  EXPECT_EQ(Barber()->Labels[3]->Text, "current: red");
  EXPECT_EQ(Barber()->Labels[5]->Text, "current: 0 gold");
  // Nothing chosen: the buy row does nothing.
  PressBarber(100, 110);
  EXPECT_EQ(Newest<ZO_PromptWindow>(*client), nullptr);
  EXPECT_EQ(OpenNotice(), nullptr);

  struct Press {
    int Dx, Dy;
    const char* Style;
    const char* Colour;
    const char* Price;
  };
  const Press presses[] = {
      {100, 29, "current: 4", "current: red", "current: 0 gold"},   // above the rows
      {100, 131, "current: 4", "current: red", "current: 0 gold"},  // below them
      {171, 40, "current: 4", "current: red", "current: 0 gold"},   // between rows and preview
      {239, 40, "current: 4", "current: red", "current: 0 gold"},
      {80, 30, "current: 5", "current: red", "current: 200 gold"},      // 12 / 5 * 50 + 100
      {170, 67, "current: 5", "current: blond", "current: 300 gold"},   // + 100
      {260, 100, "current: 5", "current: blond", "current: 610 gold"},  // + 12 / 6 * 80 + 150
  };
  // Presses outside the rows leave all three labels unchanged. The style price uses integer
  // division on level 12, so 12 / 5 * 50 + 100 gives 200, the colour adds 100, and the skin adds
  // 12 / 6 * 80 + 150, which is 310, for 610 in all.
  for (const Press& p : presses) {
    PressBarber(p.Dx, p.Dy);
    EXPECT_EQ(Barber()->Labels[1]->Text, p.Style) << p.Dx << "," << p.Dy;
    EXPECT_EQ(Barber()->Labels[3]->Text, p.Colour) << p.Dx << "," << p.Dy;
    EXPECT_EQ(Barber()->Labels[5]->Text, p.Price) << p.Dx << "," << p.Dy;
  }
  EXPECT_EQ(Barber()->Preview.HairStyle, 4);
  EXPECT_EQ(Barber()->Preview.HairColour, 4);
  EXPECT_EQ(Barber()->Preview.Skin, 3);
  // CompareWithGolden returns an empty string when the 640 by 309 capture matches the stored
  // picture.
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "barber"),
            "");

  // 610 gold against 300: the notice, no question.
  PressBarber(100, 110);
  EXPECT_EQ(NoticeTitle(), "Not enough gold");
  EXPECT_EQ(NoticeText(), "You don't have enough gold to buy\nthe requested hair style.");
  EXPECT_EQ(Newest<ZO_PromptWindow>(*client), nullptr);
  CloseNotice();

  // Styles wrap from 20 to 1; the skin back to the player's costs nothing for it.
  for (int i = 0; i < 16; ++i) PressBarber(100, 40);
  EXPECT_EQ(Barber()->Labels[1]->Text, "current: 1");
  for (int i = 0; i < 5; ++i) PressBarber(260, 100);
  EXPECT_EQ(Barber()->SkinChoice, 2);
  EXPECT_EQ(Barber()->Labels[5]->Text, "current: 300 gold");
  PressBarber(100, 110);
  auto* prompt = Newest<ZO_PromptWindow>(*client);
  ASSERT_NE(prompt, nullptr);
  ClickCentre(OkButton(prompt));
  // The request carries the chosen style 0, shown as "current: 1", with colour 4 and skin 2.
  EXPECT_EQ(HairRequests(), (std::vector<HairChoice>{{0, 4, 2}}));

  // The new look arrives: the choices stay and cost nothing now.
  Deliver(server_kind::kAppearanceChanges, AppearanceChangePayload({0, 2, 0, 4, -1}));
  EXPECT_EQ(State().MainChar->Look.HairStyle, 0);
  EXPECT_EQ(Barber()->StyleChoice, 0);
  EXPECT_EQ(Barber()->Price(), 0u);
  EXPECT_EQ(Barber()->Labels[5]->Text, "current: 0 gold");
  ClickCentre(Barber()->CloseButton);
  EXPECT_EQ(Barber(), nullptr);
  EXPECT_EQ(client->Interface->ModalControl, nullptr);
}

TEST_F(PetWindowTest, ThePetWindowDrawsItsRows) {
  // Seven pets with the first active fill the five rows and need a scroll bar, and the drawn frame
  // is compared with the "pets" picture.
  Open(Pets(7, true));
  Draw();
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 309), "pets"), "");
}

}  // namespace
