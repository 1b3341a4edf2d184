/*
 * Holds helpers shared by the start screens (wiping secrets, required pictures, large strip
 * buttons) and the StartScreens methods that build the screens and move between them. BuildScreens
 * must run before the Show methods, which reach the controls it creates without always checking
 * them. ShowStartScreen is the common reset: it leaves the game view, hides every screen and shows
 * the start controls, and the other Show methods call it first and then hide what they do not
 * need. Requests wait through Await, whose modal handler is deleted by the reply callback.
 */
#include "game/screens/screens.h"

#include <stdexcept>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/labels.h"
#include "ui/overlays.h"
#include "ui/window.h"

// Zeros are written through a volatile pointer so the stores are not dropped as dead writes; the
// string is emptied afterwards.
void WipeSecret(std::string& secret) {
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

// 13 listed ids plus 4 to 11 and 37 to 44, so 29 in all. Ids 37 to 44 are the eight vignettes
// ShowVignette picks from.
std::vector<uint16_t> ScreenPictures() {
  std::vector<uint16_t> ids = {3, 12, 13, 15, 16, 19, 21, 23, 26, 33, 45, 46, 47};
  for (uint16_t id = 4; id <= 11; ++id) ids.push_back(id);
  for (uint16_t id = 37; id <= 44; ++id) ids.push_back(id);
  return ids;
}

// ArchivePicture gives null for a missing picture; this turns that into an exception naming the
// group and id.
ZO_Picture RequirePicture(uint16_t group, uint16_t id) {
  ZO_Picture picture = ArchivePicture(group, id);
  if (picture == nullptr) {
    throw std::runtime_error("picture " + std::to_string(group) + "/" + std::to_string(id) +
                             " is missing");
  }
  return picture;
}

// row_y is the top of a 40-pixel row. The right half (x 120 to 240) is passed as the first look
// and the left half as the second.
ZO_Button* MakeLargeStripButton(int32_t row_y, double x, double y,
                                ZO_Button::ButtonCallback on_click) {
  ZO_Picture strip = RequirePicture(1, 15);
  return new ZO_Button(CropPicture(strip, 120, row_y, 240, row_y + 40),
                       CropPicture(strip, 0, row_y, 120, row_y + 40), x, y, std::move(on_click));
}

StartScreens::StartScreens(GameContext& game) : Game(game) {}

void StartScreens::BuildScreens() {
  // These are loaded only to fail early when absent; the pictures returned are dropped.
  for (uint16_t id : {16, 46, 47}) RequirePicture(1, id);  // strip and keypad, cut later
  BuildCredits();
  BuildLoginWindows();
  BuildAccountWindow();
  BuildCharacterScreen();
  BuildCreationWindow();
}

StartScreenActions StartScreens::HelloActions() {
  return {[this] { ShowLoginWindow(); }, [this] { ShowAccountWindow(); }};
}

void StartScreens::Disconnect() {
  Game.Connection.Disconnect(false);
}

ZO_ModalHandler* StartScreens::Await(
    std::function<void(ZO_ModalHandler*, ServerMessage&, uint8_t)> reply) {
  // The reply deletes the handler, and with it the handler's copy of this callback: the
  // callback runs from a reference of its own.
  auto shared = std::make_shared<std::function<void(ZO_ModalHandler*, ServerMessage&, uint8_t)>>(
      std::move(reply));
  auto* handler =
      new ZO_ModalHandler([shared](ZO_ModalHandler* h, ServerMessage& message, uint8_t kind) {
        const auto keep = shared;
        (*keep)(h, message, kind);
      });
  // The handler takes focus at once; callers may ignore the returned pointer, since the reply
  // callback deletes the handler.
  handler->SetFocus();
  return handler;
}

bool StartScreens::GameScreenVisible() const {
  return Game.View != nullptr && Game.View->Visible();
}

// Null checks let this run before every screen is built.
void StartScreens::HideStartScreens() {
  for (ZO_Control* c : std::initializer_list<ZO_Control*>{Credits, Creation.Window, Account.Panel,
                                                          Characters.Panel, Start.Logo, Start.Root,
                                                          Start.Picture, Start.Background}) {
    if (c != nullptr) c->Hide();
  }
  HideLoginWindows();
}

void StartScreens::ShowStartScreen() {
  // The game view is left before any start control is shown.
  if (GameScreenVisible()) Game.View->Leave();
  Game.Connection.PendingConnectAction = 0;
  if (Credits != nullptr) Credits->Hide();
  HideLoginWindows();
  if (Creation.Window != nullptr) Creation.Window->Hide();
  if (Account.Panel != nullptr) Account.Panel->Hide();
  if (Characters.Panel != nullptr) Characters.Panel->Hide();
  if (Start.Logo != nullptr) Start.Logo->Show();
  if (Start.Root != nullptr) Start.Root->Show();
  if (Start.Background != nullptr) Start.Background->Show();
  if (Start.Picture != nullptr) Start.Picture->Hide();
  ZO_Toolkit& toolkit = Toolkit();
  // The toolkit's information bar is deleted on every return to the start screen.
  delete toolkit.InformationBar;
  RequestRedraw();
}

void StartScreens::HideLoginWindows() {
  if (Login.Standard != nullptr) Login.Standard->Hide();
  if (Login.PadAccount != nullptr) Login.PadAccount->Hide();
  if (Login.Pad != nullptr) Login.Pad->Hide();
}

void StartScreens::ShowVignette() {
  if (Start.Picture == nullptr) return;
  const int32_t hour = Game.Shell.LocalHour();
  // The hour mod 8, kept non-negative, picks one of pictures 37 to 44: hour 13 gives 37 + 5 = 42,
  // and hour -3 also gives 42. The picture is placed 40 pixels from the left with its bottom at y
  // 470. If the picture is missing, the old look stays and is still shown.
  ZO_Picture picture = ArchivePicture(1, static_cast<uint16_t>(37 + ((hour % 8) + 8) % 8));
  if (picture != nullptr) {
    Start.Picture->SetLook(picture);
    Start.Picture->MoveTo(40, 480 - 10 - Start.Picture->Height());
  }
  Start.Picture->Show();
}

void StartScreens::ShowCredits() {
  HideLoginWindows();
  ShowStartScreen();
  if (Start.Logo != nullptr) Start.Logo->Hide();
  if (Credits != nullptr) Credits->Show();
}

bool StartScreens::CharacterScreenVisible() const {
  return Characters.Panel != nullptr && Characters.Panel->Visible;
}
