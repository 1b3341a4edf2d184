// The character's own services in the client against a scripted server: the rename box and its
// verdicts, reputation prompts and verdicts, the registration office's pages, boxes and
// answers, the wedding question, marriage news, the experience details and the server's
// tables.

#include <gtest/gtest.h>

#include "game/view/player_menu.h"
#include "game/windows/experience_window.h"
#include "game/windows/feature_windows.h"
#include "protocol/character_services.h"
#include "protocol/npc_interaction.h"
#include "protocol/player_requests.h"
#include "tests/game/interaction_fixture.h"
#include "ui/list_box.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

// The reference number carried by the office's interaction payloads.
constexpr uint32_t kOfficeRef = 321;

// Adds helpers to the interaction fixture that search the client's control list for labels, boxes
// and buttons.
class CharacterServicesTest : public InteractionPagesTest {
 protected:
  void BeforeEntering() override { welcome.Name = "Mira"; }
  // Gives "" while no information bar exists, so tests can compare before any message arrives.
  std::string Information() {
    ZO_InformationBar* bar = client->Interface->InformationBar;
    return bar != nullptr ? bar->Text : "";
  }
  // The texts of a dialog's window, in the order they were made.
  std::vector<std::string> TextsOf(const ZO_Dialog* dialog) {
    std::vector<std::string> texts;
    // Walks AllControls until a node is null or has no data. Keeps labels whose parent is the
    // dialog's window, so the title comes first, then the lines in the order they were made.
    for (auto* node = client->Interface->AllControls.First; node && node->Data; node = node->Next) {
      auto* label = dynamic_cast<ZO_TextLabel*>(node->Data);
      if (label != nullptr && label->Parent == dialog->Window) texts.push_back(label->Text);
    }
    return texts;
  }
  ZO_InputBox* Box() { return Newest<ZO_InputBox>(*client); }
  // Counts every text label, so a test can tell whether closing a window took its labels with it.
  size_t Labels() {
    size_t count = 0;
    for (auto* node = client->Interface->AllControls.First; node && node->Data; node = node->Next)
      count += dynamic_cast<ZO_TextLabel*>(node->Data) != nullptr;
    return count;
  }
  // Keeps the last button in list order whose parent is the window.
  ZO_Button* OkButtonOf(const ZO_Control* window) {
    ZO_Button* found = nullptr;
    for (auto* node = client->Interface->AllControls.First; node && node->Data; node = node->Next) {
      auto* button = dynamic_cast<ZO_Button*>(node->Data);
      if (button != nullptr && button->Parent == window) found = button;
    }
    return found;
  }
  // Opens the office and steps into the marriage (row 0) or divorce (row 1) page. It then follows
  // the page's link to the name box. A failed ASSERT ends only this helper.
  void OpenOfficeAt(size_t service_row) {
    Deliver(
        server_kind::kNpcInteraction,
        TitledInteractionPayload(npc_service::kRegistration, kOfficeRef, "Registration office"));
    ASSERT_NE(Window(), nullptr);
    PressRow(0);
    PressRow(service_row);
    PressLink();
    ASSERT_NE(Box(), nullptr);
  }
};

// "Ode" has three letters and sends nothing. "odaly" is sent as "Odaly", with a capital first
// letter. "Name taken" keeps the same box open; only "renamed" closes it.
TEST_F(CharacterServicesTest, TheRenameBoxWantsFourLettersAndStaysOpenUntilTheNameIsTaken) {
  Deliver(server_kind::kCharacterRename, ServiceCodePayload(rename_code::kAsk));
  ZO_InputBox* box = Box();
  ASSERT_NE(box, nullptr);
  FillAndConfirm(box, {"Ode"});
  EXPECT_EQ(NoticeTitle(), "Name too short");
  EXPECT_TRUE(Requests(client_kind::kRenameCharacter, ReadRenameRequest).empty());
  CloseNotice();

  FillAndConfirm(box, {"odaly"});
  EXPECT_EQ(Requests(client_kind::kRenameCharacter, ReadRenameRequest),
            (std::vector<std::string>{"Odaly"}));
  Deliver(server_kind::kCharacterRename, ServiceCodePayload(rename_code::kNameTaken));
  EXPECT_EQ(NoticeText(), "This name is already in use.");
  CloseNotice();
  ASSERT_EQ(Box(), box);

  FillAndConfirm(box, {"Odalys"});
  Deliver(server_kind::kCharacterRename, ServiceCodePayload(rename_code::kRenamed));
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(NoticeTitle(), "Changed name");
  EXPECT_EQ(NoticeText(), "Your name has been changed.\nYou may relog now.");
}

TEST_F(CharacterServicesTest, ReputationPromptsNameThePlayerAndSendTheRatingOnYes) {
  struct Case {
    std::string Name;
    int32_t Rating;
    std::string Title, Text;
  };
  // Rating 2 raises, 0 lowers and 1 is neutral. A name ending in s takes only an apostrophe
  // ("Charles'"), others take "'s".
  for (const Case& c : {Case{"Charles", 2, "Raise Reputation",
                             "Are you sure that you want to\nincrease Charles' reputation?"},
                        Case{"Mary", 0, "Lower Reputation",
                             "Are you sure that you want to\ndecrease Mary's reputation?"},
                        Case{"Mary", 1, "Neutral Reputation",
                             "Are you sure that you want to give\nMary a neutral reputation "
                             "rating?"}}) {
    {
      ZO_ToolkitScope scope(*client->Interface);
      AskReputation(*client->Game, c.Name, c.Rating);
    }
    auto* prompt = Newest<ZO_PromptWindow>(*client);
    ASSERT_NE(prompt, nullptr);
    const std::vector<std::string> texts = TextsOf(prompt);
    std::string joined;
    // texts[0] is the title. The remaining labels are joined with newlines so a prompt spread over
    // several labels compares as one string.
    for (size_t i = 1; i < texts.size(); ++i) joined += (i > 1 ? "\n" : "") + texts[i];
    EXPECT_EQ(texts.front(), c.Title);
    EXPECT_EQ(joined, c.Text);
    ClickCentre(OkButton(prompt));
  }
  // Each of the three prompts was confirmed with OK, so three ratings go out in order.
  const auto sent = Requests(client_kind::kRateReputation, ReadReputationRating);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].Name, "Charles");
  EXPECT_EQ(sent[0].Rating, 2);
  EXPECT_EQ(sent[2].Rating, 1);

  // Each result code sets the information bar's whole text, replacing the one before.
  for (const auto& [code, text] : std::vector<std::pair<uint8_t, std::string>>{
           {0, "[Information] Reputation adjustment has been successful."},
           {1, "[Warning] Please wait before you attempt to do another reputation adjustment."},
           {2, "[Warning] Reputation adjustment request ignored."},
           {3, "[Warning] Reputation adjustment failed."}}) {
    Deliver(server_kind::kReputationResult, ServiceCodePayload(code));
    EXPECT_EQ(Information(), text);
  }
}

TEST_F(CharacterServicesTest, TheOfficeLeadsToTheMarriageAndDivorcePages) {
  Deliver(server_kind::kNpcInteraction,
          TitledInteractionPayload(npc_service::kRegistration, kOfficeRef, "Registration office"));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Registration service | Request marriage or divorce"}));
  PressRow(0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Marriage | Request wedding approval",
                                               "Divorce | Break up with partner"}));
  PressRow(1);
  const std::vector<std::string> divorce = Shown();
  // Ten page lines plus the link.
  ASSERT_EQ(divorce.size(), 11u);  // and the link
  EXPECT_EQ(divorce[0], "Divorce");
  EXPECT_EQ(divorce[6], "The fee for the divorce request is 7,500 gold");
  Window()->GoBack();
  PressRow(0);
  PressRow(0);
  EXPECT_EQ(Shown()[6], "The fee for the marriage approval is 500 gold.");
  PressLink();
  ASSERT_NE(Box(), nullptr);
  // Too short and too long names stay in the box.
  FillAndConfirm(Box(), {"Bob"});
  EXPECT_EQ(NoticeTitle(), "Invalid character name");
  CloseNotice();
  EXPECT_TRUE(received[client_kind::kRegistration].empty());
  FillAndConfirm(Box(), {"Tomas"});
  const auto sent = Requests(client_kind::kRegistration, ReadRegistrationRequest);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Mode, registration::kMarriage);
  EXPECT_EQ(sent[0].Partner, "Tomas");
}

TEST_F(CharacterServicesTest, TheOfficesAnswersCloseWhatTheirCodeSays) {
  struct Case {
    uint8_t Mode, Code;
    std::string Title, Text;
    bool BoxStays, WindowStays;
  };
  // Mode is the service row, 0 for marriage and 1 for divorce. Success closes both the box and the
  // window, and lack of gold closes only the box. Every other code leaves both open. Divorce code
  // 5 and unknown code 9 show no notice at all.
  const Case cases[] = {
      {0, 0, "Registration successful", "You received a marriage approval.", false, false},
      {1, 0, "Divorce successful", "You have been divorced from your partner.", false, false},
      {0, 4, "Not enough gold", "You do not have enough gold.", false, true},
      {0, 1, "Invalid character", "This character does not exist.", true, true},
      {0, 2, "Not permitted", "You may not marry this player.", true, true},
      {1, 2, "Not permitted", "You may not divorce your partner.", true, true},
      {0, 3, "Not permitted", "You may not marry any player.", true, true},
      {1, 3, "Not permitted", "You are not married to this player.", true, true},
      {0, 5, "Not permitted", "You are already married.", true, true},
      {1, 5, "", "", true, true},
      {0, 9, "", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Mode) + "/" + std::to_string(c.Code));
    OpenOfficeAt(c.Mode);
    FillAndConfirm(Box(), {"Tomas"});
    Deliver(server_kind::kRegistrationResult, RegistrationResultPayload({c.Mode, c.Code}));
    EXPECT_EQ(NoticeTitle(), c.Title);
    EXPECT_EQ(NoticeText(), c.Text);
    if (!c.Title.empty()) CloseNotice();
    EXPECT_EQ(Box() != nullptr, c.BoxStays);
    EXPECT_EQ(Window() != nullptr, c.WindowStays);
    // Deleting a null pointer does nothing, so this also holds when the answer already closed the
    // box.
    delete Box();
    if (Window() != nullptr) Window()->Close();
    Pass();
  }
  // An answer to the other kind of request leaves the box waiting for nothing more.
  OpenOfficeAt(0);
  FillAndConfirm(Box(), {"Tomas"});
  Deliver(server_kind::kRegistrationResult, RegistrationResultPayload({1, 0}));
  EXPECT_EQ(OpenNotice(), nullptr);
  EXPECT_NE(Box(), nullptr);
  EXPECT_NE(Window(), nullptr);
}

TEST_F(CharacterServicesTest, ThePriestAsksBeforeTheWeddingAndMarriagesChangeTheSpouse) {
  // The first pass declines by deleting the prompt, and the second accepts. Only the acceptance
  // sends the priest's reference 4242.
  for (bool yes : {false, true}) {
    Deliver(server_kind::kNpcInteraction, PlainInteractionPayload(npc_service::kPriest, 4242));
    auto* prompt = Newest<ZO_LargePromptWindow>(*client);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(TextsOf(prompt).front(), "Wedding ceremony");
    if (yes) {
      ClickCentre(OkButton(prompt));
    } else {
      delete prompt;
    }
    Pass();
  }
  EXPECT_EQ(Requests(client_kind::kWedding, ReadWeddingRequest), (std::vector<uint32_t>{4242}));

  // News with false and a name sets the spouse; news with true clears it.
  Deliver(server_kind::kMarriage, MarriageNewsPayload({false, "Tomas"}));
  EXPECT_EQ(State().Player.SpouseName, "Tomas");
  EXPECT_EQ(Information(), "[Information] You are now married to Tomas");
  Deliver(server_kind::kMarriage, MarriageNewsPayload({true, ""}));
  EXPECT_EQ(State().Player.SpouseName, "");
  EXPECT_EQ(Information(), "[Information] You have been divorced");
}

TEST_F(CharacterServicesTest, ANewSetOfFiguresReplacesTheWindowWhereThePlayerLeftIt) {
  // Counted before any detail window exists, for the comparison once it is closed.
  const size_t labels_before = Labels();
  ExperienceDetails details;
  details.Figures = {1200, 1500, 300, 40, 50, 60, 70, 8};
  Deliver(server_kind::kExperienceDetails, ExperienceDetailsPayload(details));
  ZO_DetailExpWindow* first = client->Game->Windows->ExperienceDetails();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Values[0]->Text, "1200");
  EXPECT_EQ(first->Values[7]->Text, "8");
  // Drags from a point 40 by 8 inside the window to one 10 by 30 inside it, which moves the window
  // 30 left and 22 down. The new position is then recorded.
  DragTo(static_cast<int>(first->X()) + 40, static_cast<int>(first->Y()) + 8,
         static_cast<int>(first->X()) + 10, static_cast<int>(first->Y()) + 30);
  const double x = first->X(), y = first->Y();

  details.Figures[7] = 99;
  Deliver(server_kind::kExperienceDetails, ExperienceDetailsPayload(details));
  // The new figures must land in the registered window, keep its dragged position, and leave only
  // one such window.
  EXPECT_EQ(Newest<ZO_DetailExpWindow>(*client), client->Game->Windows->ExperienceDetails());
  ZO_DetailExpWindow* second = client->Game->Windows->ExperienceDetails();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->X(), x);
  EXPECT_EQ(second->Y(), y);
  EXPECT_EQ(second->Values[7]->Text, "99");
  int windows = 0;
  for (auto* node = client->Interface->AllControls.First; node && node->Data; node = node->Next)
    windows += dynamic_cast<ZO_DetailExpWindow*>(node->Data) != nullptr;
  EXPECT_EQ(windows, 1);
  // Its OK button takes the window away with everything on it.
  ClickCentre(OkButtonOf(second));
  EXPECT_EQ(client->Game->Windows->ExperienceDetails(), nullptr);
  EXPECT_EQ(Labels(), labels_before);
}

TEST_F(CharacterServicesTest, TheServersTableOpensAsAListBox) {
  // Three columns and three rows, the last of which carries its own colour value.
  Deliver(server_kind::kListWindow,
          ListWindowPayload({{0, 0}, {22, 0}, {60, 100}},
                            {{0, "Adventurers in the world", 0, std::nullopt},
                             {1, "1.", 30, std::nullopt},
                             {2, "Mira", 0, 0x80FFFF}}));
  auto* list = Newest<ZO_ListBox>(*client);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Entries.size(), 3u);
  EXPECT_EQ(list->Entries[2].Text, "Mira");
}

}  // namespace
