// Logging in: the standard window, the pad variant's account window with the password pad,
// the login request and the server's refusal.

#include "game/screens/screens.h"
#include "game/settings.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/window.h"

namespace {

// Masks combined from the library's character flags; the password field also allows digits.
constexpr uint8_t kLetters = kAllowLower | kAllowUpper;                          // 12
constexpr uint8_t kLettersAndDigits = kAllowDigits | kAllowLower | kAllowUpper;  // 14

// Makes a 20-pixel-high edit field at an absolute position and attaches it to parent.
ZO_Edit* Field(ZO_Control* parent, double x, double y, int32_t width, uint8_t allowed,
               int32_t max_length) {
  auto* field = new ZO_Edit(x, y, width, 20);
  field->Allowed = allowed;
  field->MaxLength = max_length;
  field->SetParent(parent);
  return field;
}

}  // namespace

// Builds three hidden windows: the standard window, and for the pad variant an account window
// followed by the password pad. ShowLoginWindow picks which one opens.
void StartScreens::BuildLoginWindows() {
  Login.Standard = new ZO_Window(RequirePicture(1, 3), 250, 280);
  Login.Standard->Sprite->Opaque = true;
  Login.Standard->Visible = false;
  Login.Account = Field(Login.Standard, 390, 315, 140, kLetters, 15);
  Login.Password = Field(Login.Standard, 390, 350, 140, kLettersAndDigits, 15);
  Login.Password->Password = true;
  // Enter in the password field logs in like the button; no Enter action is set on the account
  // field.
  Login.Password->OnEnter = [this](ZO_Edit*) { LogIn(); };
  MakeStripButton(kStripLogInRow, 355, 390, [this](ZO_Button*) {
    LogIn();
  })->SetParent(Login.Standard);
  MakeStripButton(kStripCancelRow, 450, 390, [this](ZO_Button*) {
    Disconnect();
    HideLoginWindows();
  })->SetParent(Login.Standard);

  Login.PadAccount = new ZO_Window(RequirePicture(1, 45), 250, 280);
  Login.PadAccount->Sprite->Opaque = true;
  Login.PadAccount->Visible = false;
  // Shared by Enter and OK: refuses an empty name, otherwise moves to the pad and shows the name
  // as its caption. ShowPasswordPad hides this window but keeps the field's text, which
  // LogInWithPad later sends.
  auto go_on = [this] {
    if (Login.PadAccountField->Text.empty()) {
      ShowNotice("Enter your account name.", "Account");
      return;
    }
    ShowPasswordPad();
    Login.Pad->Caption = Login.PadAccountField->Text;
  };
  Login.PadAccountField = Field(Login.PadAccount, 380, 348, 160, kLetters, 15);
  Login.PadAccountField->OnEnter = [go_on](ZO_Edit*) { go_on(); };
  MakeStripButton(kStripOkRow, 355, 390, [go_on](ZO_Button*) {
    go_on();
  })->SetParent(Login.PadAccount);
  MakeStripButton(kStripCancelRow, 450, 390, [this](ZO_Button*) {
    Disconnect();
    HideLoginWindows();
  })->SetParent(Login.PadAccount);

  Login.Pad = new ZO_Password_Window(RequirePicture(1, 46), 250, 180);
  Login.Pad->Sprite->Opaque = true;
  Login.Pad->Visible = false;
  MakeStripButton(kStripPlayRow, 355, 390, [this](ZO_Button*) {
    LogInWithPad();
  })->SetParent(Login.Pad);
  MakeStripButton(kStripBackRow, 450, 390, [this](ZO_Button*) {
    // Back to the account window with the name typed before.
    const std::string name = Login.PadAccountField->Text;
    // ShowLoginWindow clears the field, so the name is saved first and put back after.
    ShowLoginWindow();
    Login.PadAccountField->Text = name;
  })->SetParent(Login.Pad);
}

// Game.Config.SoftPad picks the variant. Fields are emptied on every opening, and the password is
// wiped rather than just cleared.
void StartScreens::ShowLoginWindow() {
  ShowStartScreen();
  if (Game.Config.SoftPad) {
    Login.PadAccount->Show();
    Login.PadAccountField->Text.clear();
    Login.PadAccountField->SetFocus();
  } else {
    Login.Standard->Show();
    Login.Account->Text.clear();
    WipeSecret(Login.Password->Text);
    Login.Account->SetFocus();
  }
  RequestRedraw();
}

void StartScreens::ShowPasswordPad() {
  ShowStartScreen();
  Login.Pad->Show();
  Login.Pad->SetFocus();
  // Wipes anything entered on an earlier visit.
  WipeSecret(Login.Pad->Entered);
  RequestRedraw();
}

// Needs a non-empty account name and a password of at least 4 characters. Unlike the other
// requests, no Await handler is set up; LoginPending records that a login was sent.
void StartScreens::LogIn() {
  if (Login.Password->Text.size() < 4 || Login.Account->Text.empty()) {
    ShowNotice("Please enter your account name\nand password.", "Account info");
    return;
  }
  Game.Connection.SendMessage(client_kind::kLogIn,
                              LogInPayload(Login.Account->Text, Login.Password->Text));
  Game.Connection.LoginPending = true;
  // Only the password is wiped, so after a refusal the account name stays and the password must be
  // typed again.
  WipeSecret(Login.Password->Text);
  RequestRedraw();
}

void StartScreens::LogInWithPad() {
  // Only the pad's entry is checked here; go_on refused an empty account name before the pad
  // opened.
  if (Login.Pad->Entered.size() < 4) {
    ShowNotice("Use the arrow keys and Enter to enter\nyour password.", "Password");
    return;
  }
  Game.Connection.SendMessage(client_kind::kLogIn,
                              LogInPayload(Login.PadAccountField->Text, Login.Pad->Entered));
  Game.Connection.LoginPending = true;
  WipeSecret(Login.Pad->Entered);
  RequestRedraw();
}

// Codes 0 to 4 each have a message; codes of 5 or more are ignored. Only the ban plays a sound.
void StartScreens::OnLoginRefused(uint32_t code) {
  switch (code) {
    case 0:
      ShowNotice("Account is already logged in.", "Account in use");
      break;
    case 1:
      ShowNotice("Wrong password or username.", "Wrong password");
      break;
    case 2:
      ShowNotice("You are banned from this server.", "Banned");
      Toolkit().PlaySound(kSoundBanned);
      break;
    case 3:
      ShowNotice("Too many login attempts.", "Request refused");
      break;
    case 4:
      ShowNotice("This account has not been activated yet.", "Request refused");
      break;
    default:
      break;
  }
}

// A list that ends early leaves the screens as they are and returns false to the caller.
bool StartScreens::OnLoginAccepted(TBitStream& payload) {
  if (!ReadCharacterList(payload)) return false;
  ShowCharacterScreen();
  Toolkit().PlaySound(kSoundLoggedIn);
  return true;
}
