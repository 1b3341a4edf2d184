// Character creation: a name, four appearance selectors with a preview, the request and its
// reply.

#include "game/malformed_log.h"
#include "game/screens/screens.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "protocol/kinds.h"
#include "protocol/login_requests.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/window.h"

namespace {

// Selector rows from top to bottom, also used as the index into Creation.Pictures and
// Creation.Next.
enum : int32_t { kGenderRow = 0, kHairStyleRow = 1, kHairColourRow = 2, kSkinRow = 3 };
// Width of one swatch on sheet 1/21; value v is cut from x = v·kCell.
constexpr int32_t kCell = 23;
// Choice counts; AdvanceSelector wraps at these.
constexpr int32_t kSkins = 6, kHairStyles = 20, kHairColours = 10;

}  // namespace

// Builds the window hidden. Every position is an offset from the window's top-left corner, read
// after Center(), so centring must come before the offsets are taken.
void StartScreens::BuildCreationWindow() {
  ZO_Picture background = RequirePicture(1, 19);
  ZO_Picture sheet = RequirePicture(1, 21);
  Creation.Window = new ZO_Window(background, 0, 0);
  Creation.Window->Center();
  Creation.Window->Sprite->Opaque = true;
  // w and h hold the window's x and y position, not its size.
  const double w = Creation.Window->X(), h = Creation.Window->Y();
  Creation.Name = new ZO_Edit(w + 82, h + 56, 135, 20);
  Creation.Name->NoBackground = true;
  Creation.Name->TextColour = 0xFFFFFF;
  Creation.Name->Allowed = kAllowLower | kAllowCapitalise;  // 68
  Creation.Name->MaxLength = 13;
  Creation.Name->SetParent(Creation.Window);
  // Rows are 27 pixels apart: y = h + 84, 111, 138, 165. Each picture starts from a placeholder
  // crop that RefreshSelectors replaces.
  for (int32_t r = 0; r < 4; ++r) {
    const double y = h + 84 + 27 * r;
    auto* picture = new ZO_Label(CropPicture(sheet, 0, 38, 23, 57), w + 170, y);
    picture->Sprite->Opaque = true;
    picture->SetParent(Creation.Window);
    // r is captured by value, so each button advances its own row.
    auto* next =
        new ZO_Button(CropPicture(sheet, 205, 38, 226, 57), CropPicture(sheet, 184, 38, 205, 57),
                      w + 195, y, [this, r](ZO_Button*) { AdvanceSelector(r); });
    next->Sprite->Opaque = true;
    next->SetParent(Creation.Window);
    Creation.Pictures[static_cast<size_t>(r)] = picture;
    Creation.Next[static_cast<size_t>(r)] = next;
  }
  // The preview holds the address of Creation.Look, so changes to the look reach it without a
  // rebuild.
  Creation.Preview = new ZO_PlayerLabel(w + 253, h + 127, &Creation.Look);
  Creation.Preview->SetParent(Creation.Window);
  MakeStripButton(kStripOkRow, w + 157, h + 195, [this](ZO_Button*) {
    CreateCharacter();
  })->SetParent(Creation.Window);
  MakeStripButton(kStripCancelRow, w + 250, h + 195, [this](ZO_Button*) {
    HideCreateCharacter();
  })->SetParent(Creation.Window);
  Creation.Window->Visible = false;
}

// Recrops each row's picture from the current look. Hair colours come from y 0 to 19, hair styles
// from 19 to 38, and gender and skin from 38 to 57. Gender 1 uses x 0 and any other value x 23.
// Skin starts after the two gender swatches at x 46, so skin 2 spans x 92 to 115.
void StartScreens::RefreshSelectors() {
  ZO_Picture sheet = ArchivePicture(1, 21);
  const VPlayerInformation& look = Creation.Look;
  const int32_t gender_left = look.Gender == 1 ? 0 : kCell;
  Creation.Pictures[kGenderRow]->SetLook(
      CropPicture(sheet, gender_left, 38, gender_left + kCell, 57));
  const int32_t style = look.HairStyle * kCell, colour = look.HairColour * kCell;
  const int32_t skin = look.Skin * kCell + 46;
  Creation.Pictures[kHairStyleRow]->SetLook(CropPicture(sheet, style, 19, style + kCell, 38));
  Creation.Pictures[kHairColourRow]->SetLook(CropPicture(sheet, colour, 0, colour + kCell, 19));
  Creation.Pictures[kSkinRow]->SetLook(CropPicture(sheet, skin, 38, skin + kCell, 57));
  RequestRedraw();
}

// Steps one row to its next value and wraps: hair style 19 becomes 0 and skin 5 becomes 0. Gender
// toggles between 1 and 0. An unknown row changes nothing and skips the refresh.
void StartScreens::AdvanceSelector(int32_t row) {
  VPlayerInformation& look = Creation.Look;
  switch (row) {
    case kGenderRow:
      look.Gender = look.Gender == 1 ? 0 : 1;
      break;
    case kHairStyleRow:
      look.HairStyle = static_cast<uint8_t>((look.HairStyle + 1) % kHairStyles);
      break;
    case kHairColourRow:
      look.HairColour = static_cast<uint8_t>((look.HairColour + 1) % kHairColours);
      break;
    case kSkinRow:
      look.Skin = static_cast<uint8_t>((look.Skin + 1) % kSkins);
      break;
    default:
      return;
  }
  RefreshSelectors();
}

// Each opening resets the look to defaults with gender 1, direction 1 and frame 0, and clears the
// name. The window is made the toolkit's modal control.
void StartScreens::ShowCreateCharacter() {
  Creation.Look = VPlayerInformation{};
  Creation.Look.Gender = 1;
  Creation.Look.Direction = 1;
  Creation.Look.Frame = 0;
  RefreshSelectors();
  Creation.Name->Text.clear();
  Creation.Window->Show();
  Toolkit().ModalControl = Creation.Window;
  Creation.Name->SetFocus();
  Characters.Create->ShowNormal();
  RequestRedraw();
}

void StartScreens::HideCreateCharacter() {
  Creation.Window->Hide();
  RequestRedraw();
}

void StartScreens::CreateCharacter() {
  const std::string& name = Creation.Name->Text;
  // Only the length is checked here: a name of 3 characters or fewer is refused. The characters
  // are limited by the field's Allowed mask.
  if (name.size() <= 3) {
    ShowNotice("The name must be at least 4 characters\nlong.", "Name too short");
    return;
  }
  const VPlayerInformation& look = Creation.Look;
  Game.Connection.SendMessage(
      client_kind::kCreateCharacter,
      CreateCharacterPayload({name, look.Gender, look.Skin, look.HairStyle, look.HairColour}));
  Await([this](ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind) {
    // Success carries the whole updated character list, which refills the slots. A list that ends
    // early is reported, and the window stays open.
    if (kind == server_kind::kCharacterCreated) {
      delete handler;
      if (!ReadCharacterList(*message.Payload)) {
        Game.Malformed.Report(message);
        return;
      }
      HideCreateCharacter();
      ShowNotice("You can now login with your character.", "Character accepted");
    } else if (kind == server_kind::kCharacterRefused) {
      // The code is read before the handler goes. Code 1 means the name is taken; every other code
      // gets the general message.
      const uint32_t code = message.Payload->ReadBits(8);
      delete handler;
      ShowNotice(code == 1 ? "The character name is already in use."
                           : "The server rejected your character\ncreation request.",
                 "Character rejected");
    } else if (kind == kLostConnectionKind) {
      // A lost connection closes the window without a notice from here.
      HideCreateCharacter();
      delete handler;
    }
  });
}
