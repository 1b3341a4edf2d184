// The character selection: three slots with name, level and preview, logging in with a slot,
// deleting with two clicks, and the buttons to create a character or change the password.

#include <memory>
#include <vector>

#include "game/malformed_log.h"
#include "game/screens/screens.h"
#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/field_codecs.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "protocol/welcome.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"

namespace {

// Slot k sits at x 330 and y 40 + 124·k, so at y 40, 164 and 288.
constexpr int32_t kSlotLeft = 330;
constexpr int32_t kSlotTop = 40;
constexpr int32_t kSlotSpacing = 124;
constexpr int32_t kMaxCharacters = 3;

// One entry of the server's list; the whole list is parsed before any slot changes.
struct ListedCharacter {
  std::string Name;
  uint32_t Level = 0;
  VPlayerInformation Look;
};

}  // namespace

// Builds the panel hidden. Each slot's Login and Delete buttons carry the slot index, so one
// callback of each kind serves all three slots. Name, level and preview start hidden;
// ReadCharacterList shows them only for listed characters.
void StartScreens::BuildCharacterScreen() {
  Characters.Panel = new ZO_BlankLabel();
  Characters.Panel->Visible = false;
  ZO_Picture slot_picture = RequirePicture(1, 12);
  for (int32_t k = 0; k < kMaxCharacters; ++k) {
    CharacterSlot& slot = Characters.Slots[static_cast<size_t>(k)];
    const int32_t x = kSlotLeft, y = kSlotTop + kSlotSpacing * k;
    slot.Background = new ZO_Label(slot_picture, x, y);
    slot.Background->Sprite->Opaque = true;
    slot.Background->SetParent(Characters.Panel);
    slot.Name = new ZO_TextLabel(x + 190, y + 30, 0, "", 0xFFFFFF, 60);
    slot.Level = new ZO_TextLabel(x + 30, y + 100, 0, "", 0xFFFFFF, 60);
    slot.Login = MakeStripButton(kStripPlayRow, x + 160, y + 55,
                                 [this](ZO_Button* b) { LoginCharacter(b->SlotIndex()); });
    slot.Delete = MakeStripButton(kStripDeleteRow, x + 160, y + 84,
                                  [this](ZO_Button* b) { DeleteCharacter(b->SlotIndex()); });
    slot.Login->SetSlotIndex(k);
    slot.Delete->SetSlotIndex(k);
    // The preview holds the address of slot.Look, so refilling the look updates it.
    slot.Preview = new ZO_PlayerLabel(x + 45, y + 71, &slot.Look);
    for (ZO_Control* c : std::initializer_list<ZO_Control*>{slot.Name, slot.Level, slot.Login,
                                                            slot.Delete, slot.Preview}) {
      c->SetParent(Characters.Panel);
    }
    slot.Name->Visible = slot.Level->Visible = slot.Preview->Visible = false;
  }
  Characters.Create = MakeLargeStripButton(kLargeCreateRow, 330, 415, [this](ZO_Button*) {
    // A count above 2 means all three slots are full.
    if (CharacterCount > 2) {
      ShowNotice("You can't have more than 3 characters.", "Character limit reached");
    } else {
      ShowCreateCharacter();
    }
  });
  Characters.ChangePassword = MakeLargeStripButton(kLargePasswordRow, 450, 415,
                                                   [this](ZO_Button*) { OpenPasswordChange(); });
  ZO_Picture back = RequirePicture(1, 23);
  // Top-right back button: closes the connection and returns to the start screen.
  Characters.Back = new ZO_Button(CropPicture(back, 2, 64, 34, 85),
                                  CropPicture(back, 2, 11, 34, 32), 591, 11, [this](ZO_Button*) {
                                    Disconnect();
                                    ShowStartScreen();
                                  });
  for (ZO_Control* c : std::initializer_list<ZO_Control*>{
           Characters.Create, Characters.ChangePassword, Characters.Back}) {
    c->SetParent(Characters.Panel);
  }
}

void StartScreens::ShowCharacterScreen() {
  ShowStartScreen();
  Start.Logo->Hide();
  Start.Root->Hide();
  ShowVignette();
  Characters.Panel->Show();
  RequestRedraw();
}

// Parses into a temporary vector first, so a list that ends early leaves CharacterCount and the
// slots unchanged. The count is 2 bits wide (0 to 3, matching the three slots). Each entry holds a
// name, a 7-bit level (0 to 127) and a look.
bool StartScreens::ReadCharacterList(TBitStream& payload) {
  const uint32_t count = payload.ReadBits(2);
  std::vector<ListedCharacter> listed(count);
  for (ListedCharacter& character : listed) {
    character.Name = ReadName(payload);
    character.Level = payload.ReadBits(7);
    ReadLook(payload, character.Look);
    character.Look.Direction = 1;
    character.Look.Frame = 0;
  }
  // Exhausted after all reads means the list ended early, so everything parsed is dropped.
  if (payload.Exhausted()) return false;

  CharacterCount = static_cast<int32_t>(count);
  // Every slot is cleared first, including an armed delete, so slots past the new count stay
  // empty.
  for (CharacterSlot& slot : Characters.Slots) {
    slot.Preview->Visible = slot.Name->Visible = slot.Level->Visible = false;
    slot.Delete->SetClickCount(0);
    slot.CharacterName.clear();
  }
  for (size_t k = 0; k < listed.size(); ++k) {
    CharacterSlot& slot = Characters.Slots[k];
    slot.CharacterName = listed[k].Name;
    slot.Name->Text = listed[k].Name;
    // Centres the name on x = 536: a name 60 pixels wide starts at 506.
    const int32_t x = kSlotLeft + 206 - Toolkit().TextWidth(0, listed[k].Name) / 2;
    slot.Name->MoveTo(x, slot.Name->Y());
    slot.Level->Text = std::to_string(listed[k].Level);
    slot.Look = listed[k].Look;
    slot.Preview->Visible = slot.Name->Visible = slot.Level->Visible = true;
  }
  RequestRedraw();
  return true;
}

void StartScreens::LoginCharacter(int32_t slot) {
  // Slots at or past CharacterCount are empty and ignored.
  if (slot < 0 || slot >= CharacterCount) return;
  Game.Connection.SendMessage(client_kind::kSelectCharacter,
                              SelectCharacterPayload(static_cast<uint32_t>(slot)));
  Await([this](ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
    OnEnterReply(handler, message, kind);
  });
}

// Two-step delete: the first click on a slot's button arms it and warns, and the second click
// sends the request. Arming one slot leaves the others as they are; reloading the list disarms all
// of them.
void StartScreens::DeleteCharacter(int32_t k) {
  if (k < 0 || k >= CharacterCount) return;
  CharacterSlot& slot = Characters.Slots[static_cast<size_t>(k)];
  if (slot.Delete->ClickCount() == 0) {
    ShowNotice("Character '" + slot.CharacterName + "' will be deleted.\nDelete again to confirm.",
               "Confirm deletion");
    slot.Delete->SetClickCount(1);
    return;
  }
  slot.Delete->SetClickCount(0);
  Game.Connection.SendMessage(client_kind::kDeleteCharacter,
                              DeleteCharacterPayload(slot.CharacterName, static_cast<uint32_t>(k)));
  Await([this](ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
    // Success carries the updated list, which refills the slots.
    if (kind == server_kind::kCharacterDeleted) {
      delete handler;
      if (ReadCharacterList(*message.Payload)) {
        Toolkit().PlaySound(kSoundCharacterDeleted);
      } else {
        Game.Malformed.Report(message);
      }
    } else if (kind == kLostConnectionKind) {
      delete handler;
    }
  });
}

void StartScreens::OnEnterReply(ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
  if (kind == server_kind::kEnterRefused) {
    // The refusal code is 4 bits wide; codes 3 to 15 show nothing.
    const uint32_t code = message.Payload->ReadBits(4);
    delete handler;
    static const char* const kReasons[3] = {"The server refused your login request.",
                                            "The server is busy, try again later.",
                                            "This character has been blocked."};
    if (code < 3) ShowNotice(kReasons[code], "Login refused");
  } else if (kind == server_kind::kEnterGame) {
    delete handler;
    const std::optional<WelcomeMessage> welcome = ReadWelcome(*message.Payload);
    if (!welcome) {
      // The server counts the character as in the world, the client cannot show it.
      Game.Malformed.Report(message);
      Game.Connection.Disconnect(false);
      ShowNotice("The connection with the game server\nhas been lost.", "Lost connection");
      return;
    }
    // Every start control is hidden before the game view takes over; the view is entered only if
    // one is set.
    HideStartScreens();
    if (Game.View != nullptr) Game.View->Enter(*welcome);
  } else if (kind == kLostConnectionKind) {
    delete handler;
  }
}
