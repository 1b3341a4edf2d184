// The way a player goes from the start screen to a chosen character, with the dev server's
// answers scripted: account creation with its checks, logging in, creating and deleting
// characters, changing the password.

#include <algorithm>

#include "library/bit_stream.h"
#include "protocol/field_codecs.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "tests/game/screens_fixture.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/window.h"

namespace {

// The server side of the flow, kept as small as the test needs.
struct ScriptedAccounts {
  std::string Name = "alice";
  std::string Password = "secret1";
  std::vector<ListedCharacter> Characters;
  uint32_t NextRefusal = 99;  // a login refusal code to send once, or 99 for none

  // The handlers capture this, so the object must outlive any frame the server still handles;
  // FlowTest keeps it as a member for that reason.
  void Install(TDevServer& server) {
    server.SetHandler(client_kind::kCreateAccount,
                      [this](TDevServer& s, SessionId id, TBitStream& p) {
                        // Only the name and password are read, so a later login must match them;
                        // the remaining fields are decoded by the test from the recorded request.
                        Name = p.ReadString(4);
                        Password = p.ReadString(4);
                        s.SendFrame(id, server_kind::kAccountCreated, std::vector<uint8_t>{0});
                      });
    server.SetHandler(client_kind::kLogIn, [this](TDevServer& s, SessionId id, TBitStream& p) {
      const std::string name = p.ReadString(4), password = p.ReadString(4);
      // A refusal is sent once, as a single byte of the code ORed with 0xF0, so NextRefusal 1
      // sends 0xF1, the same byte as a wrong password; resetting to 99 lets the next login reach
      // the name check.
      if (NextRefusal != 99) {
        s.SendFrame(id, server_kind::kLoginRefused,
                    std::vector<uint8_t>{uint8_t(NextRefusal | 0xF0)});
        NextRefusal = 99;
      } else if (name == Name && password == Password) {
        s.SendFrame(id, server_kind::kLoginAccepted, CharacterListBytes(Characters));
      } else {
        s.SendFrame(id, server_kind::kLoginRefused, std::vector<uint8_t>{0xF1});
      }
    });
    server.SetHandler(
        client_kind::kCreateCharacter, [this](TDevServer& s, SessionId id, TBitStream& p) {
          ListedCharacter c;
          // Fields are read in the client's write order and widths: name, gender 1 bit, skin 3,
          // hair style 5, hair colour 4. The list is appended without a size check, so the
          // three-character limit rests on the client.
          c.Name = p.ReadString(4);
          c.Look.Gender = static_cast<uint8_t>(p.ReadBits(1));
          c.Look.Skin = static_cast<int32_t>(p.ReadBits(3));
          c.Look.HairStyle = static_cast<int32_t>(p.ReadBits(5));
          c.Look.HairColour = static_cast<int32_t>(p.ReadBits(4));
          Characters.push_back(c);
          s.SendFrame(id, server_kind::kCharacterCreated, CharacterListBytes(Characters));
        });
    server.SetHandler(
        client_kind::kDeleteCharacter, [this](TDevServer& s, SessionId id, TBitStream& p) {
          const std::string name = p.ReadString(4);
          // The slot is 2 bits wide (0 to 3); the entry is erased only when the slot exists and
          // holds that name, and the list goes back either way.
          const uint32_t slot = p.ReadBits(2);
          if (slot < Characters.size() && Characters[slot].Name == name) {
            Characters.erase(Characters.begin() + slot);
          }
          s.SendFrame(id, server_kind::kCharacterDeleted, CharacterListBytes(Characters));
        });
    server.SetHandler(client_kind::kChangePassword,
                      [this](TDevServer& s, SessionId id, TBitStream& p) {
                        const std::string name = p.ReadString(4), current = p.ReadString(4);
                        const std::string replacement = p.ReadString(4);
                        // The password changes only when both name and current password match; the
                        // reply is 0xF0 on success and 0xF2 otherwise.
                        const bool ok = name == Name && current == Password;
                        if (ok) Password = replacement;
                        s.SendFrame(id, server_kind::kPasswordResult,
                                    std::vector<uint8_t>{uint8_t(ok ? 0xF0 : 0xF2)});
                      });
  }
};

class FlowTest : public ScreensTest {
 protected:
  void SetUp() override {
    // One level-12 character with a set look, so the character screen has a slot to check and
    // creation can add up to two more.
    accounts.Characters.push_back({"Borin", 12, {}});
    accounts.Characters[0].Look.Gender = 1;
    accounts.Characters[0].Look.Skin = 2;
    accounts.Characters[0].Look.HairStyle = 7;
    accounts.Characters[0].Look.HairColour = 4;
    accounts.Characters[0].Look.WornItems = {4, 52, 52, 64, 52};  // armour and a weapon
    accounts.Install(*server);
  }

  // Each field is clicked, then cleared before typing, so text left by the previous bad form does
  // not prefix the new value; fewer values than fields leave the rest untouched.
  void FillAccountForm(const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      ZO_Edit* field = Screens().Account.Fields[i];
      ClickCentre(field);
      field->Text.clear();
      Type(values[i]);
    }
  }
  void ClickCreateAccount() { Click(420, 435); }
  // The second start button opens the login window; the name is typed where focus lands, then the
  // password field is clicked and Enter submits.
  void LogInAs(const std::string& name, const std::string& password) {
    ClickCentre(Screens().Start.Buttons[1]);
    ASSERT_TRUE(PassUntil([&] { return Screens().Login.Standard->Visible; }));
    Type(name);
    ClickCentre(Screens().Login.Password);
    Type(password);
    PressKey(kVkEnter);
  }
  // Only visible slot names count, so empty slots do not appear in the result.
  std::vector<std::string> SlotNames() {
    std::vector<std::string> names;
    for (const CharacterSlot& slot : Screens().Characters.Slots) {
      if (slot.Name->Visible) names.push_back(slot.Name->Text);
    }
    return names;
  }

  ScriptedAccounts accounts;
};

TEST_F(FlowTest, FromTheStartScreenToAccountCharactersAndANewPassword) {
  ASSERT_TRUE(StartClient());
  StartScreens& screens = Screens();
  EXPECT_TRUE(screens.Start.Root->Visible);
  EXPECT_EQ(screens.Start.Version->Text, "0.036.001 - 127.0.0.1");

  // Create account: the hello reply opens the form.
  ClickCentre(screens.Start.Buttons[0]);
  // The form opens only after the server answers the hello, so the test waits for it.
  ASSERT_TRUE(PassUntil([&] { return screens.Account.Panel->Visible; }));
  EXPECT_FALSE(screens.Start.Root->Visible);
  EXPECT_TRUE(screens.Start.Picture->Visible);

  struct BadForm {
    std::vector<std::string> Values;
    const char* Message;
  };
  const BadForm bad[] = {
      {{"", "", "", "", "", ""}, "Please fill out all fields."},
      // Short name, short password and no e-mail: the last failing check wins.
      {{"ab", "abc", "abc", "Al Doe", "Home", ""}, "Please fill out all fields."},
      {{"ab", "secret1", "secret1", "Al Doe", "Home", "al@ex.org"},
       "Your account name must be\nbetween 3 and 15 characters long."},
      {{"alice", "secret1", "secret2", "Al Doe", "Home", "al@ex.org"},
       "The passwords do not match."},
      {{"alice", "secret1", "secret1", "Al Doe", "Home", "a@b.c"},
       "Your e-mail address doesn't seem\nto be valid."},
  };
  // Each bad form must produce the "Invalid data" notice on the client alone; the check after the
  // loop proves no create request reached the server.
  for (const BadForm& form : bad) {
    SCOPED_TRACE(form.Message);
    FillAccountForm(form.Values);
    ClickCreateAccount();
    EXPECT_EQ(NoticeText(), form.Message);
    EXPECT_EQ(NoticeTitle(), "Invalid data");
    CloseNotice();
  }
  EXPECT_TRUE(received[client_kind::kCreateAccount].empty());

  FillAccountForm({"alice", "secret1", "secret1", "Alice Doe", "Springfield", "al@ex.org"});
  ClickCreateAccount();
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  ASSERT_EQ(received[client_kind::kCreateAccount].size(), 1u);
  {
    TBitStream p;
    p.WriteBlock(received[client_kind::kCreateAccount][0].data(),
                 received[client_kind::kCreateAccount][0].size());
    p.Seek(0);
    EXPECT_EQ(p.ReadString(4), "alice");
    EXPECT_EQ(p.ReadString(4), "secret1");
    EXPECT_EQ(p.ReadString(5), "Alice Doe");
    EXPECT_EQ(p.ReadString(4), "Springfield");
    EXPECT_EQ(p.ReadString(5), "al@ex.org");
    EXPECT_FALSE(p.Exhausted());
  }
  EXPECT_EQ(NoticeText(), "You may now login to your new account.");
  EXPECT_EQ(NoticeTitle(), "Account accepted");
  // After the account is accepted the client is disconnected, so logging in opens a new
  // connection.
  EXPECT_EQ(client->ServerConnection->State, kStateDisconnected);
  EXPECT_TRUE(screens.Account.Fields[1]->Text.empty());  // the password went with the request
  CloseNotice();
  EXPECT_TRUE(screens.Start.Root->Visible);

  // A refused login keeps the window; the password is gone once sent.
  accounts.NextRefusal = 1;
  LogInAs("alice", "secret1");
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  EXPECT_EQ(NoticeText(), "Wrong password or username.");
  EXPECT_TRUE(screens.Login.Password->Text.empty());
  CloseNotice();
  EXPECT_TRUE(screens.Login.Standard->Visible);
  ClickCentre(screens.Login.Password);
  Type("secret1");
  PressKey(kVkEnter);
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterScreenVisible(); }));
  EXPECT_EQ(SlotNames(), std::vector<std::string>{"Borin"});
  const CharacterSlot& first = screens.Characters.Slots[0];
  EXPECT_EQ(first.Level->Text, "12");
  EXPECT_EQ(first.Look.Gender, 1);
  EXPECT_EQ(first.Look.Skin, 2);
  EXPECT_EQ(first.Look.HairStyle, 7);
  EXPECT_EQ(first.Look.HairColour, 4);
  EXPECT_EQ(first.Look.Equipment[0], 4);
  EXPECT_EQ(first.Look.Equipment[3], 64);
  // Direction 1 is not in the listed look, so the slot sets it itself.
  EXPECT_EQ(first.Look.Direction, 1);

  // Two new characters; the name field capitalises and admits only lower-case letters.
  struct NewCharacter {
    std::string Typed, Name;
    int Gender, Hair, Colour, Skin;  // clicks on each selector
  };
  // "tova9" shows the filter: the digit is dropped and the first letter raised. Gender follows the
  // click count's parity (Mira 1 click gives 0, Tova 0 gives 1), and skin wraps at 6, so 5 clicks
  // stay 5.
  const NewCharacter made[] = {{"mira", "Mira", 1, 2, 0, 1}, {"tova9", "Tova", 0, 0, 3, 5}};
  for (const NewCharacter& m : made) {
    SCOPED_TRACE(m.Name);
    Click(390, 435);
    ASSERT_TRUE(screens.Creation.Window->Visible);
    Type(m.Typed);
    EXPECT_EQ(screens.Creation.Name->Text, m.Name);
    const int clicks[4] = {m.Gender, m.Hair, m.Colour, m.Skin};
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < clicks[row]; ++i) ClickCentre(screens.Creation.Next[row]);
    }
    // The create button is placed relative to the creation window, so the click is offset from its
    // position.
    Click(static_cast<int>(screens.Creation.Window->X()) + 200,
          static_cast<int>(screens.Creation.Window->Y()) + 208);
    ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
    EXPECT_EQ(NoticeText(), "You can now login with your character.");
    CloseNotice();
    EXPECT_FALSE(screens.Creation.Window->Visible);
    const ListedCharacter& stored = accounts.Characters.back();
    EXPECT_EQ(stored.Name, m.Name);
    EXPECT_EQ(stored.Look.Gender, m.Gender % 2 == 1 ? 0 : 1);
    EXPECT_EQ(stored.Look.HairStyle, m.Hair);
    EXPECT_EQ(stored.Look.HairColour, m.Colour);
    EXPECT_EQ(stored.Look.Skin, m.Skin % 6);
  }
  EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Borin", "Mira", "Tova"}));
  EXPECT_EQ(screens.CharacterCount, 3);
  // With three characters the same click shows the limit notice instead of opening the creation
  // window.
  Click(390, 435);
  EXPECT_EQ(NoticeText(), "You can't have more than 3 characters.");
  CloseNotice();

  // Deleting takes two clicks on the same slot.
  ClickCentre(screens.Characters.Slots[1].Delete);
  EXPECT_EQ(NoticeText(), "Character 'Mira' will be deleted.\nDelete again to confirm.");
  CloseNotice();
  EXPECT_TRUE(received[client_kind::kDeleteCharacter].empty());
  ClickCentre(screens.Characters.Slots[1].Delete);
  // The slots change only after the server returns the shortened list.
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterCount == 2; }));
  EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Borin", "Tova"}));
  ASSERT_EQ(received[client_kind::kDeleteCharacter].size(), 1u);

  // Numeric pad 3 with two characters does nothing; the password form changes the password.
  PressKey(99);
  EXPECT_TRUE(received[client_kind::kSelectCharacter].empty());
  Click(510, 435);
  // The password form is found as the parent of the modal control; the cast gives null if another
  // kind of window is modal.
  auto* form = dynamic_cast<ZO_ChangePasswordWindow*>(client->Interface->ModalControl != nullptr
                                                          ? client->Interface->ModalControl->Parent
                                                          : nullptr);
  ASSERT_NE(form, nullptr);
  const char* values[4] = {"alice", "secret1", "newpass", "newpass"};
  for (int i = 0; i < 4; ++i) {
    ClickCentre(form->Fields[i]);
    Type(values[i]);
  }
  Click(static_cast<int>(form->Window->X()) + 157 + 45, static_cast<int>(form->Window->Y()) + 209);
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  EXPECT_EQ(NoticeTitle(), "Password changed");
  // The server changed its password only because the name and current password matched.
  EXPECT_EQ(accounts.Password, "newpass");
  CloseNotice();

  // Numeric pad 2 logs in with the second character.
  PressKey(98);
  ASSERT_EQ(received[client_kind::kSelectCharacter].size(), 1u);
  EXPECT_EQ(received[client_kind::kSelectCharacter][0],
            std::vector<uint8_t>{0xFD});  // slot 1, padded
  // No log line may appear anywhere in the flow.
  EXPECT_TRUE(log.empty());
}

TEST_F(FlowTest, PadVariantLogsInWithTheKeypad) {
  // True starts the keypad variant, which asks for the account name before showing the pad.
  ASSERT_TRUE(StartClient(true));
  StartScreens& screens = Screens();
  ClickCentre(screens.Start.Buttons[1]);
  ASSERT_TRUE(PassUntil([&] { return screens.Login.PadAccount->Visible; }));
  EXPECT_FALSE(screens.Login.Standard->Visible);
  PressKey(kVkEnter);
  EXPECT_EQ(NoticeText(), "Enter your account name.");
  CloseNotice();
  ClickCentre(screens.Login.PadAccountField);
  Type("alice");
  PressKey(kVkEnter);
  ASSERT_TRUE(screens.Login.Pad->Visible);
  EXPECT_EQ(screens.Login.Pad->Caption, "alice");
  Click(400, 404);  // log in with nothing entered
  EXPECT_EQ(NoticeText(), "Use the arrow keys and Enter to enter\nyour password.");
  CloseNotice();
  // The password is set on the pad directly instead of through arrow keys and Enter.
  screens.Login.Pad->Entered = "secret1";
  Click(400, 404);
  ASSERT_EQ(received[client_kind::kLogIn].size(), 1u);
  ASSERT_TRUE(PassUntil([&] { return screens.CharacterScreenVisible(); }));
  // The entered password is cleared once the login has been sent.
  EXPECT_TRUE(screens.Login.Pad->Entered.empty());
  EXPECT_EQ(SlotNames(), std::vector<std::string>{"Borin"});
}

TEST_F(FlowTest, PlayTwiceSendsOneHelloAndALostConnectionReturnsToTheStart) {
  ASSERT_TRUE(StartClient());
  StartScreens& screens = Screens();
  // Both clicks are injected before any pass, so a single session proves the second click sent no
  // second hello.
  window->Inject([&](platform::WindowEventSink& sink) {
    for (int i = 0; i < 2; ++i) {
      sink.OnMouseDown(platform::MouseButton::kLeft, 100, 340);
      sink.OnMouseUp(platform::MouseButton::kLeft, 100, 340);
    }
  });
  ASSERT_TRUE(PassUntil([&] { return screens.Login.Standard->Visible; }));
  EXPECT_EQ(server->Sessions().size(), 1u);
  // Dropping the session must close the login window and bring back the start screen after the
  // notice.
  server->Drop(Session());
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  EXPECT_EQ(NoticeTitle(), "Lost connection");
  CloseNotice();
  EXPECT_FALSE(screens.Login.Standard->Visible);
  EXPECT_TRUE(screens.Start.Root->Visible);
}

}  // namespace
