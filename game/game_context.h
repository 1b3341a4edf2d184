#pragma once

// What game code works through. The client owns every subsystem and hands screens, the
// dispatcher, the game view and the feature windows one context by reference, instead of a
// bundle of callbacks per module. What game code asks of the program around it goes through
// the two small interfaces below, which the client and the start screens implement.

#include <cstdint>
#include <string>

class FeatureWindows;
class GameScreen;
class MalformedLog;
class SoundSystem;
class TBitStream;
class TFontGlyphs;
class TPictureTables;
class TServerConnection;
class World;
class ZO_ChatWindow;
class ZO_Toolkit;
struct Settings;
struct StartScreenActions;
namespace platform {
class Clock;
}

// The program around the game.
class GameShell {
 public:
  virtual ~GameShell() = default;
  // Ends the main loop (the exit button).
  virtual void RequestQuit() = 0;
  // The local hour 0..23.
  virtual int32_t LocalHour() const = 0;
  // The local time of day as the HUD's clock shows it, "hh:mm:ss".
  virtual std::string ClockText() const = 0;
  // Opens a web page in the player's browser.
  virtual void OpenWebPage(const std::string& address) = 0;
  // A machine identity the server handed out; stored once at the end of the pass, and only
  // when it differs from the one kept.
  virtual void OfferIdentity(uint32_t identity) = 0;
};

// The screens before the game, as the server's replies move between them.
class ScreenFlow {
 public:
  virtual ~ScreenFlow() = default;
  virtual void ShowStartScreen() = 0;
  // What the hello reply goes on with.
  virtual StartScreenActions HelloActions() = 0;
  virtual void OnLoginRefused(uint32_t code) = 0;
  // Fills the selection screen from a character list and shows it; false (nothing changed)
  // for a list that ends early.
  virtual bool OnLoginAccepted(TBitStream& payload) = 0;
  virtual bool GameScreenVisible() const = 0;
};

struct GameContext {
  TServerConnection& Connection;
  ZO_Toolkit& Interface;
  // Cut from the archives at start-up; none in tests that draw nothing.
  TPictureTables* Pictures = nullptr;
  World& State;
  // The music and sound threads; none in tests that play nothing.
  SoundSystem* Sound = nullptr;
  const Settings& Config;
  platform::Clock& Clock;
  GameShell& Shell;
  MalformedLog& Malformed;
  // The server host shown on the start screen and connected to.
  std::string Host;
  // Set once the screens are built.
  ScreenFlow* Screens = nullptr;
  // The chat panel of the game screen; none while there is none.
  ZO_ChatWindow* Chat = nullptr;
  // The game screen, built at start-up.
  GameScreen* View = nullptr;
  // The feature windows open at a time; set with the game screen.
  FeatureWindows* Windows = nullptr;

  // The 32-bit millisecond tick count of request throttles and time stamps.
  uint32_t TickCount() const;
  void PlayMusic(const std::string& file_name) const;
  void PlaySound(int32_t number) const;
  // The glyphs of the archives' fonts; none before they are read.
  TFontGlyphs* Fonts() const;
};
