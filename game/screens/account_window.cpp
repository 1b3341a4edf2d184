// The account form: six captioned fields, their checks, the request and its reply.

#include "game/screens/screens.h"
#include "game/screens/validation.h"
#include "library/frame_buffer.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"

namespace {

// Settings copied onto each ZO_Edit in BuildAccountWindow: the Allowed mask, the length cap, and
// whether the text is shown masked.
struct FieldSpec {
  uint8_t Allowed;
  int32_t MaxLength;
  bool Password;
};

// Indexed in the same order as Account.Fields and the AccountForm built in CreateAccount, so the
// rows must keep that order.
constexpr FieldSpec kFields[6] = {
    {12, 15, false},  // account name
    {6, 15, true},    // password
    {6, 15, true},    // password again
    {28, 30, false},  // full name
    {28, 15, false},  // location
    {46, 30, false},  // e-mail address
};
// Offset of each row from the first row, with a wider gap between the passwords and the personal
// fields. Row 3's caption sits at y 50 + 200 = 250 and its field at 68 + 200 = 268.
constexpr int32_t kRowOffsets[6] = {0, 50, 100, 200, 250, 300};

// Handles replies to the create-account request. Each handled branch deletes the handler, which
// ends the wait. Any other kind leaves the handler alive and still waiting.
void OnAccountReply(StartScreens& screens, ZO_ModalHandler* handler, ServerMessage& message,
                    uint8_t kind) {
  TBitStream& payload = *message.Payload;
  if (kind == server_kind::kAccountCreated) {
    // Code 0 means accepted and 1 means waiting for activation. Any other code shows no notice,
    // but the start screen still returns.
    const uint32_t code = payload.ReadBits(8);
    // The handler goes first, so that it gives back the modal state before a box takes it.
    delete handler;
    screens.ShowStartScreen();
    // The connection is closed after creation, whatever the code.
    screens.Game.Connection.Disconnect(false);
    if (code == 0) ShowNotice("You may now login to your new account.", "Account accepted");
    if (code == 1) {
      ShowNotice("Please wait for a staff member to activate\nyour account.", "Account created");
    }
  } else if (kind == server_kind::kAccountRefused) {
    static const char* const kReasons[5] = {
        "The server rejected your account\ncreation request.",
        "The account name is already in use.",
        "Sign-ups have been temporarily closed.",
        "Sign-ups have been temporarily closed.\nThere may be exceptions, try to talk with\nan "
        "existing member.",
        "You may not create any more accounts\nfor now.",
    };
    // A code of 5 or more shows no notice. Codes 2 and 3 share their first line.
    const uint32_t code = payload.ReadBits(8);
    delete handler;
    if (code < 5) ShowNotice(kReasons[code], "Account rejected");
  } else if (kind == kLostConnectionKind) {
    delete handler;
  }
}

}  // namespace

// Creates the form panel hidden; ShowAccountWindow reveals it. Captions are 120 x 15 strips of one
// picture: row i uses y 15·i to 15·i + 15, so the caption order in the picture must match kFields.
void StartScreens::BuildAccountWindow() {
  Account.Panel = new ZO_BlankLabel();
  Account.Panel->Visible = false;
  ZO_Picture captions = RequirePicture(1, 13);
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t d = kRowOffsets[i];
    auto* caption = new ZO_Label(CropPicture(captions, 0, 15 * i, 120, 15 * i + 15), 360, 50 + d);
    caption->SetParent(Account.Panel);
    auto* field = new ZO_Edit(360, 68 + d, 240, 20);
    field->Allowed = kFields[i].Allowed;
    field->MaxLength = kFields[i].MaxLength;
    field->Password = kFields[i].Password;
    field->SetParent(Account.Panel);
    Account.Fields[static_cast<size_t>(i)] = field;
  }
  MakeLargeStripButton(kLargeCreateRow, 360, 415, [this](ZO_Button*) {
    CreateAccount();
  })->SetParent(Account.Panel);
  MakeLargeStripButton(kLargeCancelRow, 480, 415, [this](ZO_Button*) {
    Disconnect();
    ShowStartScreen();
  })->SetParent(Account.Panel);
}

// All six fields, passwords included, are wiped before showing, so nothing typed on an earlier
// visit remains.
void StartScreens::ShowAccountWindow() {
  // ShowStartScreen hides every other screen first; the logo and root it shows are hidden again
  // below.
  ShowStartScreen();
  for (ZO_Edit* field : Account.Fields) WipeSecret(field->Text);
  Account.Panel->Show();
  Start.Logo->Hide();
  Account.Fields[0]->SetFocus();
  Start.Root->Hide();
  ShowVignette();
  RequestRedraw();
}

void StartScreens::CreateAccount() {
  // The check works on copies of the texts, and both password copies are wiped right after it,
  // whether it passes or not.
  AccountForm form{Account.Fields[0]->Text, Account.Fields[1]->Text, Account.Fields[2]->Text,
                   Account.Fields[3]->Text, Account.Fields[4]->Text, Account.Fields[5]->Text};
  const std::string message = CheckAccountForm(form);
  WipeSecret(form.Password);
  WipeSecret(form.PasswordAgain);
  if (!message.empty()) {
    ShowNotice(message, kInvalidDataTitle);
    return;
  }
  // The second password field is not sent; it serves only the match check.
  Game.Connection.SendMessage(
      client_kind::kCreateAccount,
      CreateAccountPayload({Account.Fields[0]->Text, Account.Fields[1]->Text,
                            Account.Fields[3]->Text, Account.Fields[4]->Text,
                            Account.Fields[5]->Text}));
  // Both password fields are wiped once sent, so a new attempt needs them typed again.
  WipeSecret(Account.Fields[1]->Text);
  WipeSecret(Account.Fields[2]->Text);
  Await([this](ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
    OnAccountReply(*this, handler, message, kind);
  });
  RequestRedraw();
}
