// The start screen: backdrop, logo, the four buttons and the version label.

#include "game/screens/screens.h"
#include "library/sprite.h"
#include "library/wire_constants.h"
#include "protocol/server_connection.h"
#include "ui/labels.h"
#include "ui/window.h"

namespace {

// Buttons stand in one column at x 20, 41 pixels apart, so the four tops are 280, 321, 362 and
// 403.
constexpr int32_t kButtonX = 20;
constexpr int32_t kFirstButtonY = 280;
constexpr int32_t kButtonSpacing = 41;
constexpr int32_t kVersionFont = 1;

}  // namespace

void StartScreens::BuildStartScreen() {
  // The backdrop is placed at the origin and marked opaque.
  Start.Background = new ZO_Label(RequirePicture(1, 26), 0, 0);
  Start.Background->Sprite->Opaque = true;

  ZO_Picture logo = RequirePicture(1, 33);
  Start.Logo = new ZO_Label(logo, 0, 0);
  // The logo sits 10 pixels in from the bottom-right corner of a 640 by 480 area: a logo 200 wide
  // and 100 high lands at (430, 370).
  Start.Logo->MoveTo(640 - Start.Logo->Width() - 10, 480 - Start.Logo->Height() - 10);

  for (uint16_t id = 37; id <= 44; ++id) RequirePicture(1, id);  // shown by the hour later
  // One of the pictures loaded above is chosen by adding RandomBelow(8) to 37, and it starts
  // hidden.
  Start.Picture =
      new ZO_Label(RequirePicture(1, static_cast<uint16_t>(37 + Toolkit().RandomBelow(8))), 40, 0);
  Start.Picture->MoveTo(40, 480 - 10 - Start.Picture->Height());
  Start.Picture->Visible = false;

  Start.Root = new ZO_BlankLabel();
  // Index i pairs the action at i with pictures 8 + i and 4 + i and with the i-th row, so this
  // order is also the top-to-bottom order of the buttons.
  const std::array<void (StartScreens::*)(), 4> actions = {
      &StartScreens::OnCreateAccountButton, &StartScreens::OnPlayButton,
      &StartScreens::OnCreditsButton, &StartScreens::OnExitButton};
  for (int32_t i = 0; i < 4; ++i) {
    auto action = actions[static_cast<size_t>(i)];
    ZO_Button* button = new ZO_Button(RequirePicture(1, static_cast<uint16_t>(8 + i)),
                                      RequirePicture(1, static_cast<uint16_t>(4 + i)), kButtonX,
                                      kFirstButtonY + kButtonSpacing * i,
                                      [this, action](ZO_Button*) { (this->*action)(); });
    button->SetParent(Start.Root);
    Start.Buttons[static_cast<size_t>(i)] = button;
  }
  const std::string version =
      VersionText(kVersionMajor, kVersionMinor, kVersionPatch) + " - " + Game.Host;
  Start.Version = new ZO_TextLabel(25, 450, kVersionFont, version, 0xFFFFFF, 0);
  Start.Version->SetParent(Start.Root);
}

void StartScreens::OnCreateAccountButton() {
  TServerConnection& connection = Game.Connection;
  // When disconnected, this starts a connect and leaves kConnectToCreateAccount as the
  // connection's pending action. When connected with the login pad showing, it switches windows.
  // Otherwise the click does nothing.
  if (connection.State == kStateDisconnected) {
    connection.Connect(Game.Host);
    connection.PendingConnectAction = kConnectToCreateAccount;
  } else if (Login.PadAccount != nullptr && Login.PadAccount->Visible) {
    HideLoginWindows();
    ShowAccountWindow();  // the open connection is reused
  }
}

void StartScreens::OnPlayButton() {
  TServerConnection& connection = Game.Connection;
  // Any state but disconnected ignores the click.
  if (connection.State != kStateDisconnected) return;
  connection.Connect(Game.Host);
  connection.PendingConnectAction = kConnectToPlay;
}

void StartScreens::OnCreditsButton() {
  Disconnect();
  ShowCredits();
}

void StartScreens::OnExitButton() {
  // The quit is requested before disconnecting.
  Game.Shell.RequestQuit();
  Disconnect();
}
