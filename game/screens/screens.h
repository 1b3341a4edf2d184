#pragma once

// The screens before the game: the start screen, credits, both login variants with the
// password pad, the account form, the character selection with its three slots, character
// creation and the password change. The visible group of controls is the current screen; this
// object only keeps the controls and moves between them. The toolkit owns the controls: they
// go with it, so this object must not outlive it in use, but may be destroyed before or after.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "protocol/handshake.h"
#include "ui/button.h"
#include "ui/pictures.h"
#include "world/character_look.h"

struct ServerMessage;
class TBitStream;
class TServerConnection;
class ZO_BlankLabel;
class ZO_ChangePasswordWindow;
class ZO_Control;
class ZO_Edit;
class ZO_Label;
class ZO_ModalHandler;
class ZO_Password_Window;
class ZO_PlayerLabel;
class ZO_TextLabel;
class ZO_Window;

// Overwrites a secret's characters before dropping them.
void WipeSecret(std::string& secret);

// The pictures of group 1 the screens need at start-up; a missing one fails it.
std::vector<uint16_t> ScreenPictures();

// Graphic g/n, or an exception when the archives lack it (a start-up block fails with it).
ZO_Picture RequirePicture(uint16_t group, uint16_t id);
// A button of the large strip 1/15: 120 x 40 looks, normal on the left, hover on the right.
ZO_Button* MakeLargeStripButton(int32_t row_y, double x, double y,
                                ZO_Button::ButtonCallback on_click);

// Rows of the dialog button strip 1/16 and the large strip 1/15 the screens use.
enum : int32_t {
  kStripLogInRow = 0,
  kStripPlayRow = 58,
  kStripDeleteRow = 87,
  kStripBackRow = 145,
  kLargeCreateRow = 0,
  kLargeCancelRow = 40,
  kLargePasswordRow = 120,
};

// Sound effects of the flow.
enum : int32_t { kSoundLoggedIn = 5, kSoundCharacterDeleted = 6, kSoundBanned = 7 };

struct StartScreenControls {
  ZO_Label* Background = nullptr;
  ZO_Label* Logo = nullptr;
  ZO_Label* Picture = nullptr;  // the vignette beside the account and selection screens
  ZO_BlankLabel* Root = nullptr;
  std::array<ZO_Button*, 4> Buttons{};  // create account, play, credits, exit
  ZO_TextLabel* Version = nullptr;
};

struct LoginControls {
  ZO_Window* Standard = nullptr;
  ZO_Edit* Account = nullptr;
  ZO_Edit* Password = nullptr;
  ZO_Window* PadAccount = nullptr;  // the pad variant's account window
  ZO_Edit* PadAccountField = nullptr;
  ZO_Password_Window* Pad = nullptr;
};

struct AccountControls {
  ZO_BlankLabel* Panel = nullptr;
  std::array<ZO_Edit*, 6> Fields{};  // name, password, again, full name, location, e-mail
};

struct CharacterSlot {
  ZO_Label* Background = nullptr;
  ZO_TextLabel* Name = nullptr;
  ZO_TextLabel* Level = nullptr;
  ZO_Button* Login = nullptr;
  ZO_Button* Delete = nullptr;  // counts the deletion clicks
  ZO_PlayerLabel* Preview = nullptr;
  VPlayerInformation Look;
  std::string CharacterName;
};

struct CharacterScreenControls {
  ZO_BlankLabel* Panel = nullptr;
  ZO_Button* Create = nullptr;
  ZO_Button* ChangePassword = nullptr;
  ZO_Button* Back = nullptr;
  std::array<CharacterSlot, 3> Slots;
};

struct CreationControls {
  ZO_Window* Window = nullptr;
  ZO_Edit* Name = nullptr;
  std::array<ZO_Label*, 4> Pictures{};
  std::array<ZO_Button*, 4> Next{};
  ZO_PlayerLabel* Preview = nullptr;
  VPlayerInformation Look;
};

class StartScreens : public ScreenFlow {
 public:
  explicit StartScreens(GameContext& game);
  StartScreens(const StartScreens&) = delete;
  StartScreens& operator=(const StartScreens&) = delete;

  // Start-up: the start screen (with the graphics), then the other screens in their order.
  // Both throw when a picture is missing.
  void BuildStartScreen();
  void BuildScreens();

  // Moving between the screens.
  void ShowStartScreen() override;
  void ShowCredits();
  void ShowLoginWindow();
  void HideLoginWindows();
  void ShowPasswordPad();
  void ShowAccountWindow();
  void ShowCharacterScreen();
  void ShowCreateCharacter();
  void HideCreateCharacter();
  // What the hello reply goes on with.
  StartScreenActions HelloActions() override;

  // The start screen's buttons.
  void OnCreateAccountButton();
  void OnPlayButton();
  void OnCreditsButton();
  void OnExitButton();

  // Logging in: the request, and the server's answers (kinds 3 and 4).
  void LogIn();
  void LogInWithPad();
  void OnLoginRefused(uint32_t code) override;
  // Fills the three slots from a character list; false (nothing changed) for a list that
  // ends early.
  bool ReadCharacterList(TBitStream& payload);
  bool OnLoginAccepted(TBitStream& payload) override;
  bool GameScreenVisible() const override;
  // Every control of the screens before the game hidden: the game screen takes over.
  void HideStartScreens();

  void CreateAccount();
  void LoginCharacter(int32_t slot);
  void DeleteCharacter(int32_t slot);
  void CreateCharacter();
  void AdvanceSelector(int32_t row);
  void OpenPasswordChange();
  void ChangePassword(ZO_ChangePasswordWindow* form);

  bool CharacterScreenVisible() const;

  GameContext& Game;
  int32_t CharacterCount = 0;
  StartScreenControls Start;
  ZO_BlankLabel* Credits = nullptr;
  LoginControls Login;
  AccountControls Account;
  CharacterScreenControls Characters;
  CreationControls Creation;

 private:
  void BuildCredits();
  void BuildLoginWindows();
  void BuildAccountWindow();
  void BuildCharacterScreen();
  void BuildCreationWindow();
  void RefreshSelectors();
  void Disconnect();
  void ShowVignette();
  // The answers to selecting a character: the refusal or the welcome.
  void OnEnterReply(ZO_ModalHandler* handler, ServerMessage& message, uint8_t kind);
  // The handler that waits for a request's reply; it deletes itself on its answers.
  ZO_ModalHandler* Await(std::function<void(ZO_ModalHandler*, ServerMessage&, uint8_t)> reply);
};
