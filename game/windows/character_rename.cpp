/*
 * Opens a name input box. Pressing OK checks the length, sends the rename request and awaits the
 * server's rename reply, which ShowRenameVerdict turns into a notice. A renamed character closes
 * the box, a refusal hands modal control back to it so the name can be retyped, and a lost
 * connection deletes the box.
 */
#include "game/windows/character_rename.h"

#include <memory>
#include <optional>

#include "game/windows/await_reply.h"
#include "game/windows/menu_pages.h"
#include "protocol/character_services.h"
#include "protocol/kinds.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/toolkit.h"

namespace {

constexpr size_t kMinName = 4;
// Passed to the box as its typing limit, together with the allowed letter cases.
constexpr int32_t kMaxTyped = 13;

}  // namespace

void OpenCharacterRename(GameContext& game) {
  new ZO_InputBox(
      "", "Please enter your new name:",
      [&game](ZO_Button* ok) {
        auto* box = DialogOf<ZO_InputBox>(ok);
        if (box == nullptr) return;
        const std::string& name = box->Field->Text;
        // For example, a three-letter name is refused here, before anything is sent, and the box
        // stays open.
        if (name.size() < kMinName) {
          ShowNotice("A character name must be\nat least 4 characters long.", "Name too short");
          return;
        }
        std::unique_ptr<TBitStream> payload = RenameRequestPayload(name);
        if (!payload) return;
        SendRequest(game, client_kind::kRenameCharacter, std::move(payload));
        // The reply may arrive after the box is gone. Both handlers read the box through this
        // shared reference when they run.
        const auto box_ref = std::make_shared<ZO_KillCheckRef>(box);
        AwaitReply(
            server_kind::kCharacterRename,
            [box_ref](ServerMessage& message) {
              const std::optional<uint8_t> code = ReadServiceCode(*message.Payload);
              // If no code can be read, nothing is shown and the box stays as it is.
              if (code) {
                ShowRenameVerdict(*code, box_ref->Get(),
                                  "Your name has been changed.\nYou may relog now.");
              }
            },
            [box_ref] { delete box_ref->Get(); });
      },
      nullptr, kAllowCapitalise | kAllowLower, kMaxTyped);
}

void ShowRenameVerdict(uint8_t code, ZO_Control* box, const char* renamed) {
  // Only a successful rename deletes the box before its notice.
  if (code == rename_code::kRenamed) {
    delete box;
    ShowNotice(renamed, "Changed name");
    return;
  }
  // Any other code hands the modal role back to the box, even a code that shows no notice.
  if (box != nullptr) Toolkit().ModalControl = box;
  switch (code) {
    case rename_code::kNameTaken:
      ShowNotice("This name is already in use.", "Not changed");
      break;
    case rename_code::kNameRefused:
      ShowNotice("This name is not approved of.", "Not changed");
      break;
    case rename_code::kCannotRename:
      ShowNotice("Can't change name.", "Not changed");
      break;
    default:
      break;
  }
}
