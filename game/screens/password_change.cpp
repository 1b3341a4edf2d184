// The password change form opened from the character selection, its checks and its reply.

#include <memory>

#include "game/screens/screens.h"
#include "game/screens/validation.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"

// The window is created and not kept. Its OK callback finds the form two parents above the button,
// so the button must sit in a control whose parent is the form.
void StartScreens::OpenPasswordChange() {
  new ZO_ChangePasswordWindow([this](ZO_Button* ok) {
    if (ok->Parent == nullptr) return;
    if (auto* form = dynamic_cast<ZO_ChangePasswordWindow*>(ok->Parent->Parent)) {
      ChangePassword(form);
    }
  });
}

// The four texts are checked as copies, which are wiped at once. On a mismatch only fields 2 and 3
// are cleared and focus returns to field 2, so fields 0 and 1 keep what was typed.
void StartScreens::ChangePassword(ZO_ChangePasswordWindow* form) {
  ZO_Edit* const* f = form->Fields;
  PasswordForm entered{f[0]->Text, f[1]->Text, f[2]->Text, f[3]->Text};
  const PasswordCheck check = CheckPasswordForm(entered);
  WipeSecret(entered.Current);
  WipeSecret(entered.Replacement);
  WipeSecret(entered.Again);
  if (!check.Text.empty()) {
    if (check.Mismatch) {
      WipeSecret(f[2]->Text);
      WipeSecret(f[3]->Text);
      f[2]->SetFocus();
    }
    ShowNotice(check.Text, check.Title);
    return;
  }
  Game.Connection.SendMessage(client_kind::kChangePassword,
                              ChangePasswordPayload(f[0]->Text, f[1]->Text, f[2]->Text));
  // Fields 1 to 3 are wiped after sending; field 0 is kept.
  for (int i = 1; i < 4; ++i) WipeSecret(f[i]->Text);
  // The form may go before the reply comes; the handler only reaches it while it lives.
  auto remembered = std::make_shared<ZO_KillCheckRef>(form);
  Await([remembered](ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
    if (kind == server_kind::kPasswordResult) {
      const uint32_t code = message.Payload->ReadBits(4);
      delete handler;
      switch (code) {
        case 0:
          // Only success closes the form. Codes 1 to 3 keep it open for another try, and codes of
          // 4 or more show nothing.
          delete remembered->Get();
          ShowNotice(
              "Your password was successfully changed.\nUse the new password the next time "
              "you\nlogin.",
              "Password changed");
          break;
        case 1:
          ShowNotice("The account name is incorrect.", "Invalid account name");
          break;
        case 2:
          ShowNotice("The current password you specified\nis incorrect.", "Invalid password");
          break;
        case 3:
          ShowNotice("Couldn't change password.", "Not changed");
          break;
        default:
          break;
      }
    } else if (kind == kLostConnectionKind) {
      // A lost connection closes the form as well as ending the wait.
      delete remembered->Get();
      delete handler;
    }
  });
}
