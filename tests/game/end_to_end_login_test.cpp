// A player's whole way through the screens before the game against the dev server's real
// accounts and characters (SQLite in memory, Argon2id at its smallest cost): the client is
// driven only by clicks and typed keys, and what it shows is read back from its controls.

#include <memory>
#include <string>
#include <vector>

#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "server/login/login_flow.h"
#include "server/login/password_hash.h"
#include "server/store/account_store.h"
#include "tests/game/screens_fixture.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/window.h"

namespace {

// A character as the selection screen should show it.
struct ShownCharacter {
  std::string Name;
  std::string Level;
  int Gender, Skin, HairStyle, HairColour;
};

class EndToEndLoginTest : public ScreensTest {
 protected:
  void SetUp() override {
    std::string error;
    store = TAccountStore::Open(":memory:", &error);
    ASSERT_NE(store, nullptr) << error;
    LoginFlowOptions options;
    options.HashCost = PasswordHashCost::Minimum();
    flow = std::make_unique<TLoginFlow>(*server, *store, options);
    ASSERT_TRUE(StartClient());
  }

  // Empties a field with backspaces, as a player would, then types the text; the field shows
  // `shown` (the text itself unless given).
  void Retype(ZO_Edit* field, const std::string& text, const std::string& shown = "") {
    ClickCentre(field);
    const size_t length = field->Text.size();
    window->Inject([length](platform::WindowEventSink& sink) {
      for (size_t i = 0; i < length; ++i) {
        sink.OnKeyDown(kVkBack);
        sink.OnKeyUp(kVkBack);
      }
    });
    Type(text);
    EXPECT_EQ(field->Text, shown.empty() ? text : shown);
  }

  void FillAccountForm(const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) Retype(Screens().Account.Fields[i], values[i]);
  }

  // The notice that must be open now, closed after its text and title are checked.
  void ExpectNotice(const std::string& text, const std::string& title) {
    ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; })) << text;
    EXPECT_EQ(NoticeText(), text);
    EXPECT_EQ(NoticeTitle(), title);
    CloseNotice();
  }

  void OpenLoginWindow() {
    ClickCentre(Screens().Start.Buttons[1]);
    ASSERT_TRUE(PassUntil([&] { return Screens().Login.Standard->Visible; }));
  }

  void EnterLogin(const std::string& name, const std::string& password) {
    Retype(Screens().Login.Account, name);
    Retype(Screens().Login.Password, password);
    PressKey(kVkEnter);
  }

  // Opens creation, names the character and clicks each selector's "next" that often.
  void CreateCharacter(const std::string& typed, const std::string& shown, const int (&clicks)[4]) {
    StartScreens& screens = Screens();
    Click(390, 435);
    ASSERT_TRUE(screens.Creation.Window->Visible);
    Retype(screens.Creation.Name, typed, shown);
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < clicks[row]; ++i) ClickCentre(screens.Creation.Next[row]);
    }
    ClickCreationOk();
  }

  void ClickCreationOk() {
    const ZO_Window* w = Screens().Creation.Window;
    Click(static_cast<int>(w->X()) + 157 + 45, static_cast<int>(w->Y()) + 195 + 14);
  }

  ZO_ChangePasswordWindow* PasswordForm() {
    ZO_Control* modal = client->Interface->ModalControl;
    return dynamic_cast<ZO_ChangePasswordWindow*>(modal != nullptr ? modal->Parent : nullptr);
  }

  void ExpectSlots(const std::vector<ShownCharacter>& expected) {
    StartScreens& screens = Screens();
    EXPECT_EQ(screens.CharacterCount, static_cast<int32_t>(expected.size()));
    for (size_t k = 0; k < screens.Characters.Slots.size(); ++k) {
      SCOPED_TRACE("slot " + std::to_string(k));
      const CharacterSlot& slot = screens.Characters.Slots[k];
      if (k >= expected.size()) {
        EXPECT_FALSE(slot.Name->Visible || slot.Level->Visible || slot.Preview->Visible);
        continue;
      }
      const ShownCharacter& c = expected[k];
      EXPECT_TRUE(slot.Name->Visible && slot.Level->Visible && slot.Preview->Visible);
      EXPECT_EQ(slot.Name->Text, c.Name);
      EXPECT_EQ(slot.Level->Text, c.Level);
      EXPECT_EQ(slot.Look.Gender, c.Gender);
      EXPECT_EQ(slot.Look.Skin, c.Skin);
      EXPECT_EQ(slot.Look.HairStyle, c.HairStyle);
      EXPECT_EQ(slot.Look.HairColour, c.HairColour);
      EXPECT_EQ(slot.Look.Direction, 1);
      EXPECT_EQ(slot.Look.Frame, 0);
      // A new character wears nothing.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(slot.Look.Equipment[i], 52) << i;
      EXPECT_EQ(slot.Look.ArmourGraphic, kNoWornGraphic);
    }
  }

  std::unique_ptr<TAccountStore> store;
  std::unique_ptr<TLoginFlow> flow;
};

TEST_F(EndToEndLoginTest, AccountCharactersAndPasswordAgainstTheRealServer) {
  StartScreens& screens = Screens();

  // The account form: its checks answer before anything is sent.
  ClickCentre(screens.Start.Buttons[0]);
  ASSERT_TRUE(PassUntil([&] { return screens.Account.Panel->Visible; }));
  Click(420, 435);
  ExpectNotice("Please fill out all fields.", "Invalid data");
  FillAccountForm({"al", "secret1", "secret1", "Alice Doe", "Springfield", "alice@example.org"});
  Click(420, 435);
  ExpectNotice("Your account name must be\nbetween 3 and 15 characters long.", "Invalid data");
  Retype(screens.Account.Fields[0], "alice");
  Retype(screens.Account.Fields[2], "secret2");
  Click(420, 435);
  ExpectNotice("The passwords do not match.", "Invalid data");
  EXPECT_TRUE(received[client_kind::kCreateAccount].empty());

  Retype(screens.Account.Fields[1], "secret1");
  Retype(screens.Account.Fields[2], "secret1");
  Click(420, 435);
  ExpectNotice("You may now login to your new account.", "Account accepted");
  EXPECT_EQ(received[client_kind::kCreateAccount].size(), 1u);
  EXPECT_TRUE(screens.Start.Root->Visible);
  EXPECT_EQ(client->ServerConnection->State, kStateDisconnected);
  ASSERT_TRUE(store->FindAccount("alice").has_value());

  // The same name again, in other letters' case, is the server's to refuse.
  ClickCentre(screens.Start.Buttons[0]);
  ASSERT_TRUE(PassUntil([&] { return screens.Account.Panel->Visible; }));
  FillAccountForm({"Alice", "other12", "other12", "Alice Roe", "Elsewhere", "roe@example.org"});
  Click(420, 435);
  ExpectNotice("The account name is already in use.", "Account rejected");
  EXPECT_TRUE(screens.Account.Panel->Visible);
  Click(540, 435);  // cancel
  ASSERT_TRUE(screens.Start.Root->Visible);

  // Log in to the empty account.
  OpenLoginWindow();
  EnterLogin("alice", "secret1");
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterScreenVisible(); }));
  ExpectSlots({});

  // A name of three letters is refused by the window itself.
  Click(390, 435);
  ASSERT_TRUE(screens.Creation.Window->Visible);
  Retype(screens.Creation.Name, "kai", "Kai");
  ClickCreationOk();
  ExpectNotice("The name must be at least 4 characters\nlong.", "Name too short");
  EXPECT_TRUE(received[client_kind::kCreateCharacter].empty());
  Click(static_cast<int>(screens.Creation.Window->X()) + 250 + 45,
        static_cast<int>(screens.Creation.Window->Y()) + 195 + 14);  // cancel
  ASSERT_FALSE(screens.Creation.Window->Visible);

  // Two characters: gender, hair style, hair colour and skin clicks.
  CreateCharacter("mira", "Mira", {1, 2, 0, 1});
  ExpectNotice("You can now login with your character.", "Character accepted");
  EXPECT_FALSE(screens.Creation.Window->Visible);
  CreateCharacter("tova", "Tova", {0, 19, 3, 5});
  ExpectNotice("You can now login with your character.", "Character accepted");
  const ShownCharacter mira{"Mira", "1", 0, 1, 2, 0}, tova{"Tova", "1", 1, 5, 19, 3};
  ExpectSlots({mira, tova});
  // A name already taken is refused by the server; the window stays for another try.
  CreateCharacter("mira", "Mira", {0, 0, 0, 0});
  ExpectNotice("The character name is already in use.", "Character rejected");
  EXPECT_TRUE(screens.Creation.Window->Visible);
  Click(static_cast<int>(screens.Creation.Window->X()) + 250 + 45,
        static_cast<int>(screens.Creation.Window->Y()) + 195 + 14);  // cancel
  ExpectSlots({mira, tova});

  // Deleting the first moves the second up.
  ClickCentre(screens.Characters.Slots[0].Delete);
  ExpectNotice("Character 'Mira' will be deleted.\nDelete again to confirm.", "Confirm deletion");
  EXPECT_TRUE(received[client_kind::kDeleteCharacter].empty());
  ClickCentre(screens.Characters.Slots[0].Delete);
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterCount == 1; }));
  ExpectSlots({tova});

  // The password form: differing new passwords are caught before sending.
  Click(510, 435);
  ZO_ChangePasswordWindow* form = PasswordForm();
  ASSERT_NE(form, nullptr);
  const char* const mismatched[4] = {"alice", "secret1", "newpass1", "newpass2"};
  for (int i = 0; i < 4; ++i) Retype(form->Fields[i], mismatched[i]);
  Click(static_cast<int>(form->Window->X()) + 157 + 45,
        static_cast<int>(form->Window->Y()) + 195 + 14);
  ExpectNotice("The passwords do not match.", "Different passwords");
  EXPECT_TRUE(received[client_kind::kChangePassword].empty());
  ASSERT_EQ(PasswordForm(), form);
  EXPECT_TRUE(form->Fields[2]->Text.empty() && form->Fields[3]->Text.empty());
  Retype(form->Fields[2], "newpass1");
  Retype(form->Fields[3], "newpass1");
  Click(static_cast<int>(form->Window->X()) + 157 + 45,
        static_cast<int>(form->Window->Y()) + 195 + 14);
  ExpectNotice(
      "Your password was successfully changed.\nUse the new password the next time "
      "you\nlogin.",
      "Password changed");
  EXPECT_EQ(PasswordForm(), nullptr);

  // Back to the start; the old password no longer opens the account, the new one does.
  ClickCentre(screens.Characters.Back);
  ASSERT_TRUE(screens.Start.Root->Visible);
  EXPECT_EQ(client->ServerConnection->State, kStateDisconnected);
  OpenLoginWindow();
  EnterLogin("alice", "secret1");
  ExpectNotice("Wrong password or username.", "Wrong password");
  EXPECT_TRUE(screens.Login.Standard->Visible);
  EXPECT_FALSE(screens.CharacterScreenVisible());
  EnterLogin("alice", "newpass1");
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterScreenVisible(); }));
  ExpectSlots({tova});
  EXPECT_TRUE(log.empty());
}

}  // namespace
