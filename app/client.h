#pragma once

// The client as one object: the platform it runs on, the application shell's state (settings,
// input, folders, the frame buffer) and the start-up sequence and main loop over them. Tests
// build a fresh one on the headless platform.

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/config_file.h"
#include "app/main_loop.h"
#include "app/paths.h"
#include "app/server_address.h"
#include "app/session_file.h"
#include "game/game_context.h"
#include "platform/input.h"
#include "platform/platform.h"

class TCanvasPort;
class TGraphicsArchives;
class TPictureTables;
class TBitStream;
class ZO_Toolkit;
class SoundSystem;
class TServerConnection;
class StartScreens;
class GameScreen;
class TDispatcher;
class World;
class MalformedLog;
class PassClock;
class SessionRecorder;
class SessionReplayer;
namespace platform {
class HeadlessClock;
class HeadlessWindow;
}  // namespace platform

constexpr const char* kApplicationTitle = "Morvane";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

constexpr const char* kFatalSound = "Failed to initialize sound.";
constexpr const char* kFatalScreen = "Failed to change screen settings.";
constexpr const char* kFatalGraphics =
    "Failed to initialize graphical engine and interface.\nCheck the integrity of the graphics "
    "resource files.";
constexpr const char* kFatalInterface = "Failed to initialize interface.";
constexpr const char* kFatalUnknown = "Unknown startup error.";

class Client : public platform::WindowEventSink, public PassStages, public GameShell {
 public:
  Client(platform::Platform platform, ClientFolders folders, ServerAddress server);
  ~Client() override;

  // The start-up sequence. Returns false after a fatal error (already shown).
  bool Startup();
  // The NPC, item, effect and emote pictures, cut once the loop is about to start.
  void BuildWorldPictures();
  // The main loop, until the window is closed or quit is requested.
  // The main loop, until the window is closed or quit is requested; closes the chat log.
  void Run();

  void SetFullscreen(bool on);
  void ShowFatalError(const std::string& text);

  // Window events (the form's handlers).
  void OnKeyDown(int vk) override;
  void OnKeyUp(int vk) override;
  void OnMouseDown(platform::MouseButton button, int x, int y) override;
  void OnMouseUp(platform::MouseButton button, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnText(const std::string& cp1252, int vk) override;
  void OnClose() override;
  void OnResize(int client_width, int client_height) override;

  // Recorded sessions. Recording starts once start-up is done: false when the file cannot
  // be created. A replay plays into this client, which runs on the headless back end whose
  // clock and window are given.
  bool StartRecording(const std::string& path);
  void StartReplay(const Session& session, platform::HeadlessClock& clock,
                   platform::HeadlessWindow& window);
  // What the session's header keeps of this client and its machine now.
  SessionHeader SessionHeaderNow();

  // Pass stages owned by the shell.
  void BeginPass(int32_t frame_counter) override;
  void ToggleFullscreen() override { SetFullscreen(!IsFullscreen); }
  void CycleResizingMethod() override;
  bool CatchesUp(bool late) override;
  bool DecideDraw(bool decided) override;
  void DrawFrame() override;
  // Input and updates for the interface toolkit's controls.
  void RouteKeyEvent(const KeyEvent& event) override;
  void RouteMouseEvents(const EventQueue<MouseEvent>& queue) override;
  void UpdateControls() override;
  void PurgeImages() override;
  // Finished sounds free their wave threads.
  void ProcessNotices() override;
  // The server connection's steps of a pass.
  void Receive() override;
  void RouteMessages() override;
  void UpdateWorld(int32_t frame_counter) override;
  void Send() override;

  // What game code asks of the client.
  void RequestQuit() override { Loop->State.QuitRequested = true; }
  int32_t LocalHour() const override;
  std::string ClockText() const override;
  void OpenWebPage(const std::string& address) override;
  void OfferIdentity(uint32_t identity) override { OfferedIdentity = identity; }

  platform::Platform Platform;
  ClientFolders Folders;
  ServerAddress Server;
  std::string GameServerHost;
  Settings Config;
  InputState Input;
  bool IsFullscreen = false;
  bool LoopStarted = false;
  bool FatalErrorShown = false;
  std::mt19937 Random;
  std::unique_ptr<TCanvasPort> Screen;
  std::unique_ptr<TGraphicsArchives> Graphics;
  std::unique_ptr<TPictureTables> Pictures;  // cut from Graphics, so reset before it
  // The chat log, positioned at its end; none when it cannot be opened.
  std::unique_ptr<TBitStream> ChatLogStream;
  std::unique_ptr<MainLoop> Loop;
  // The interface toolkit, made at start-up; its controls go with it, before the pictures.
  std::unique_ptr<ZO_Toolkit> Interface;
  // The music and sound threads; they use Platform.audio until they are joined.
  std::unique_ptr<SoundSystem> Sound;
  std::unique_ptr<TServerConnection> ServerConnection;
  // The world's state, the malformed-message log and the context game code works through.
  std::unique_ptr<World> State;
  std::unique_ptr<MalformedLog> Malformed;
  std::unique_ptr<GameContext> Game;
  // The screens before the game and the dispatcher; the toolkit owns their controls.
  std::unique_ptr<StartScreens> Screens;
  std::unique_ptr<GameScreen> View;
  std::unique_ptr<TDispatcher> Dispatcher;
  // The identity the server handed out this run, kept when the store cannot take it.
  uint32_t RememberedIdentity = 0;
  // Tests fix the hour the screens show; the local clock's otherwise.
  std::optional<int32_t> FixedHour;
  // What the HUD's clock shows instead of the time (tests).
  std::optional<std::string> FixedClock;
  // The newest identity the server offered this pass; stored at the end of the pass.
  std::optional<uint32_t> OfferedIdentity;
  // Seeds the random generator at start-up; a replay sets the recorded one.
  uint32_t RandomSeed = 0;
  // A session being recorded or played back; none otherwise.
  std::unique_ptr<SessionRecorder> Recorder;
  std::unique_ptr<SessionReplayer> Replayer;
  // While recording from main, the clock that holds still through a pass's work.
  PassClock* HeldClock = nullptr;

 private:
  bool OpenWindow();
  // Hands the resizing method to the window and the frame buffer.
  void ApplyResizingMethod();
  void OpenChatLog();
  void BuildInterface();
  void StoreIdentity(uint32_t identity);
  // The time in seconds a session's client sends, counted on from its header by the clock.
  void CountUtcFrom(const SessionHeader& header);
  void RecordInput(SessionRecord record);
};
