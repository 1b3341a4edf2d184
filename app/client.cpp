/*
 * Runs the client's whole life: the constructor wires the server connection's hooks to the
 * platform, `Startup` brings up audio, settings, window, graphics and interface in stages, and
 * `Run` drives the main loop through the pass-stage overrides below. Each `Startup` stage has its
 * own catch with its own fatal message, and later stages need what earlier ones built:
 * `BuildInterface` needs `Screen`, `Graphics`, `Pictures`, `Sound` and `ServerConnection`. The
 * pass stages share `Loop->State.FrameCounter` as the pass number. When a `Recorder` exists they
 * log input, traffic and draws; when a `Replayer` exists it takes over receiving, sending and
 * drawing decisions. `HeldClock` is held in `BeginPass` and released in `Send`.
 */
#include "app/client.h"

#include <ctime>

#include "app/key_bindings_file.h"
#include "app/machine_identity.h"
#include "app/pass_clock.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "audio/sound_system.h"
#include "data/item_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/malformed_log.h"
#include "game/screens/screens.h"
#include "game/view/game_screen.h"
#include "game/windows/feature_windows.h"
#include "library/archive.h"
#include "library/bit_stream.h"
#include "library/date_time.h"
#include "library/frame_buffer.h"
#include "library/log.h"
#include "library/sprite_bitmap.h"
#include "protocol/handshake.h"
#include "protocol/kinds.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/character_renderer.h"
#include "world/picture_tables.h"
#include "world/world.h"

Client::Client(platform::Platform platform, ClientFolders folders, ServerAddress server)
    : Platform(std::move(platform)), Folders(std::move(folders)), Server(std::move(server)) {
  // Made first, so `ShowFatalError` and `RequestQuit`, which set `Loop->State.QuitRequested`, work
  // from the very start of `Startup`.
  Loop = std::make_unique<MainLoop>(*Platform.clock, *Platform.window, *this, Input, Config, *this);
  ConnectionHooks hooks;
  // The millisecond clock is cut to 32 bits, so this count wraps after 2^32 ms, about 49.7 days.
  hooks.TickCount = [this] { return static_cast<uint32_t>(Platform.clock->NowMs()); };
  hooks.UtcSeconds = [] { return NowUTC().Total; };
  hooks.MachineIdentity = [this] {
    // A nonzero identity handed out this run wins over the stored one; zero means none, and with
    // no identity store the hook gives 0.
    if (RememberedIdentity != 0) return RememberedIdentity;
    return Platform.identity ? GetZOID(*Platform.identity) : 0;
  };
  hooks.Adapters = [this] {
    return Platform.adapters ? Platform.adapters->Addresses() : std::vector<AdapterAddress>();
  };
  hooks.ShowNotice = [this](const std::string& caption, const std::string& text) {
    // Once the toolkit exists the notice shows inside the game (note the argument order: text
    // first, then caption); before that a platform message box is used.
    if (Interface) {
      ::ShowNotice(text, caption);
    } else {
      Platform.window->ShowMessageBox(platform::MessageIcon::kInformation, caption, text);
    }
  };
  // The hooks are moved into the connection; the session code later swaps single hooks
  // (`UtcSeconds`, `OpenSocket`) through `ServerConnection->Hooks`.
  ServerConnection = std::make_unique<TServerConnection>(std::move(hooks));
  ServerConnection->GamePort = Server.Port;
  // Only the seed is chosen here; `Startup` seeds `Random` from it, so the public `RandomSeed` can
  // still be set between construction and `Startup`.
  RandomSeed = static_cast<uint32_t>(std::time(nullptr));
}

Client::~Client() {
  // Feature windows hold the game context; they go while it still stands.
  if (View != nullptr && Interface != nullptr) {
    ZO_ToolkitScope scope(*Interface);
    View->Windows.CloseAll();
  }
  Sound.reset();  // joins the threads before the device goes
  // Pictures are cut from the archives, so they go first. Members not reset here are destroyed
  // after this body in reverse declaration order, so `Dispatcher`, `View`, `Screens` and `Game` go
  // before `ServerConnection`, `Interface` and `Loop`.
  Pictures.reset();
  Graphics.reset();
  SetBitmapClock({});  // the clock it captured goes with this client
}

void Client::ShowFatalError(const std::string& text) {
  // The message box runs first, then quit is requested; each `Startup` path that calls this
  // returns false right after.
  FatalErrorShown = true;
  Platform.window->ShowMessageBox(platform::MessageIcon::kError,
                                  std::string(kApplicationTitle) + " - Fatal error", text);
  Loop->State.QuitRequested = true;
}

static platform::WindowBorder BorderFor(const Settings& s) {
  // Only mode 2 (window) gets a border. Example: `ScreenMode` 2 with `Sizeable` false gives
  // `kFixed`; modes 0 and 1 give `kNone`.
  if (s.ScreenMode != 2) return platform::WindowBorder::kNone;
  return s.Sizeable ? platform::WindowBorder::kResizable : platform::WindowBorder::kFixed;
}

bool Client::OpenWindow() {
  platform::WindowOptions options;
  options.title = kApplicationTitle;
  // The window always opens at the native 640×480. For mode 0, fullscreen is entered afterwards by
  // `Startup`.
  options.width = kScreenWidth;
  options.height = kScreenHeight;
  options.border = BorderFor(Config);
  options.stay_on_top = Config.StayOnTop;
  if (!Platform.window->Open(options)) return false;
  ApplyResizingMethod();
  return true;
}

void Client::ApplyResizingMethod() {
  // Integer mode scales by whole factors, and both other methods stretch. Smoothing goes to the
  // surface only for the high-quality method, and the output size stays as it is.
  Platform.window->SetScaling(Config.ResizingMethod == kResizeInteger
                                  ? platform::Scaling::kWholeFactor
                                  : platform::Scaling::kStretch);
  if (Screen) {
    TDrawingInterface& surface = *Screen->Surface;
    surface.SetOutputSize(surface.OutWidth, surface.OutHeight,
                          Config.ResizingMethod == kResizeHighQuality);
  }
  RequestRedraw();
}

void Client::CycleResizingMethod() {
  // Steps to the next method and wraps back to the first after the last.
  Config.ResizingMethod = (Config.ResizingMethod + 1) % kResizingMethods;
  ApplyResizingMethod();
  // The notice needs the toolkit; before `BuildInterface` only the scaling changes.
  if (!Interface) return;
  static const char* const kNames[kResizingMethods] = {
      "[Information] Scaling: stretched", "[Information] Scaling: stretched and smoothed",
      "[Information] Scaling: whole multiples, sharp pixels"};
  ZO_ToolkitScope scope(*Interface);
  ShowInformation(kNames[Config.ResizingMethod]);
}

void Client::SetFullscreen(bool on) {
  // Does nothing when already in the asked state. `IsFullscreen` changes only when the platform
  // call succeeds.
  if (on == IsFullscreen) return;
  if (on) {
    if (Platform.window->SetFullscreen(true)) IsFullscreen = true;
  } else {
    if (Platform.window->SetFullscreen(false)) IsFullscreen = false;
    // The border is set again even if leaving fullscreen failed. Mode 1 gets no border; any other
    // mode, 0 included, takes its border from `Sizeable`.
    Platform.window->SetBorder(Config.ScreenMode == 1 ? platform::WindowBorder::kNone
                               : Config.Sizeable      ? platform::WindowBorder::kResizable
                                                      : platform::WindowBorder::kFixed);
  }
  RequestRedraw();
}

bool Client::Startup() {
  try {
    // A chat log that cannot be opened is not fatal; the client then runs without one.
    OpenChatLog();

    // Screenshots go here; an existing folder is fine.
    MakeFolder(InFolder(Folders.UserFolder, "\\screen"));

    try {
      // Without an audio device a silent back end is used, so a missing device alone does not
      // reach the sound fatal error.
      if (!Platform.audio) Platform.audio = std::make_unique<platform::SilentAudio>();
      Sound = std::make_unique<SoundSystem>(*Platform.audio, Folders.ProgramFolder, Config.Music,
                                            Config.Sfx);
      // A failed start is turned into a throw, so it takes the same fatal path as a failing
      // constructor.
      if (!Sound->Start()) throw std::runtime_error("sound threads");
    } catch (...) {
      ShowFatalError(kFatalSound);
      return false;
    }

    // A missing or unreadable file leaves the defaults; anything but exactly ten setting
    // lines is rewritten from the settings in force.
    std::string config_path = InFolder(Folders.UserFolder, "\\config.ini");
    int setting_lines = ReadConfig(config_path, Config);
    // A failed write only logs a warning; start-up goes on with the settings that were read.
    if (setting_lines != 10 && !WriteConfig(config_path, Config)) {
      LogWarning("config", "cannot write " + config_path);
    }

    // Key bindings go to the window before it opens.
    Platform.window->SetKeyBindings(LoadKeyBindings(InFolder(Folders.UserFolder, "\\keys.ini")));

    try {
      if (!OpenWindow()) throw std::runtime_error("window");
      // `SetFullscreen` reports no failure, so only a failed window open is fatal here; a refused
      // switch leaves the client windowed with `IsFullscreen` false.
      if (Config.ScreenMode == 0) SetFullscreen(true);
    } catch (...) {
      ShowFatalError(kFatalScreen);
      return false;
    }

    // `BuildInterface` seeds the toolkit's generator from this one's first draw, so a given
    // `RandomSeed` gives the same toolkit sequence.
    Random.seed(RandomSeed);

    try {
      // The canvas must exist before `BuildInterface`, which hands it to the toolkit.
      Screen =
          std::make_unique<TCanvasPort>(0, 0, kScreenWidth, kScreenHeight, Platform.window.get());
      GameServerHost = Server.Host;
      platform::Clock* clock = Platform.clock.get();
      // The lambda keeps a raw pointer to the platform clock; the destructor clears it before the
      // platform goes.
      SetBitmapClock([clock] { return static_cast<uint32_t>(clock->NowMs()); });
      Graphics = std::make_unique<TGraphicsArchives>();
      int32_t result = Graphics->IndexArchives(Folders.ProgramFolder);
      // Any result other than `kArchiveOk` fails the stage; the code only reaches the text of an
      // exception that `catch (...)` does not read.
      if (result != kArchiveOk) throw std::runtime_error("archives: " + std::to_string(result));
      Pictures = std::make_unique<TPictureTables>(*Graphics);
      const std::vector<ZO_PictureRef> missing = Pictures->BuildStartupTables();
      // Even one missing picture is fatal; the log gives the count and the first missing picture.
      if (!missing.empty()) {
        LogError("graphics", std::to_string(missing.size()) + " pictures missing, the first " +
                                 ToString(missing.front()));
        throw std::runtime_error("pictures missing");
      }
      BuildInterface();
    } catch (...) {
      ShowFatalError(kFatalGraphics);
      return false;
    }

    try {
      // Screens and view were created by `BuildInterface`; here their controls are built. This
      // needs the toolkit to exist.
      Screens->BuildScreens();
      View->Build();
      // The map cache: a missing or damaged file is an empty cache, replaced at the next save.
      State->MapCachePath = InFolder(Folders.UserFolder, std::string("\\") + kMapCacheFileName);
      State->MapCache.LoadFile(State->MapCachePath);
      State->NameCachePath = InFolder(Folders.UserFolder, std::string("\\") + kNameCacheFileName);
      State->NameCache.LoadFile(State->NameCachePath);
      Input.ClearKeyState();
    } catch (...) {
      ShowFatalError(kFatalInterface);
      return false;
    }
  } catch (...) {
    ShowFatalError(kFatalUnknown);
    return false;
  }
  // Character previews (selection slots, creation, barber) draw through the renderer; the
  // equipment shows once the loop start has built the world tables.
  Interface->DrawCharacterPreview = MakeCharacterPreview(Interface->Screen, Pictures.get());
  return true;
}

namespace {
// Pad keys 97 to 99 map to selection slots 0 to 2 in `RouteKeyEvent`.
constexpr int16_t kVkNumPad1 = 97, kVkNumPad3 = 99;
// Where the time of day starts in "dd.mm.yyyy hh:mm:ss".
constexpr size_t kClockStart = 11;
}  // namespace

// The toolkit and the start screen, with the graphics.
void Client::BuildInterface() {
  Interface = std::make_unique<ZO_Toolkit>();
  Interface->Screen = Screen.get();
  Interface->Graphics = Graphics.get();
  Interface->Input = &Input;
  Interface->Clock = Platform.clock.get();
  // The toolkit keeps a pointer into `Loop`. `Loop` is declared before `Interface`, so it is
  // destroyed after it.
  Interface->FrameCounter = &Loop->State.FrameCounter;
  // A pointer to the owning pointer, so the toolkit sees the log vanish when `Run` resets it.
  Interface->ChatLogStream = &ChatLogStream;
  // A pointer to the setting, so a change to `Config.ChatLog` applies at once.
  Interface->ChatLogOn = &Config.ChatLog;
  Interface->Random.seed(Random());
  // `Sound` is checked on every call, so sounds asked for after it is reset are dropped.
  Interface->SoundPlayer = [this](int32_t number) {
    if (Sound) Sound->PlaySound(number);
  };

  State = std::make_unique<World>();
  Malformed = std::make_unique<MalformedLog>(*Platform.clock);
  // The context holds references to members built before it. `Host` refers to `GameServerHost`,
  // which `Startup` sets before calling this.
  Game = std::make_unique<GameContext>(GameContext{.Connection = *ServerConnection,
                                                   .Interface = *Interface,
                                                   .Pictures = Pictures.get(),
                                                   .State = *State,
                                                   .Sound = Sound.get(),
                                                   .Config = Config,
                                                   .Clock = *Platform.clock,
                                                   .Shell = *this,
                                                   .Malformed = *Malformed,
                                                   .Host = GameServerHost});
  // Screens and view are given the context, and their pointers are stored back into it. Only then
  // is the start screen built, and the dispatcher comes last.
  Screens = std::make_unique<StartScreens>(*Game);
  Game->Screens = Screens.get();
  View = std::make_unique<GameScreen>(*Game);
  View->ScreenFolder = InFolder(Folders.UserFolder, "\\screen");
  Game->View = View.get();
  Screens->BuildStartScreen();
  Dispatcher = std::make_unique<TDispatcher>(*Game);
}

int32_t Client::LocalHour() const {
  // A fixed hour (tests) replaces the local clock.
  if (FixedHour) return *FixedHour;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

std::string Client::ClockText() const {
  if (FixedClock) return *FixedClock;
  const std::string text = NowLocal().DateTimeText();
  // Drops the date part: a 19-character "dd.mm.yyyy hh:mm:ss" keeps its last 8, "hh:mm:ss". A text
  // of 11 characters or fewer is returned whole.
  return text.size() > kClockStart ? text.substr(kClockStart) : text;
}

void Client::OpenWebPage(const std::string& address) {
  if (Platform.window) Platform.window->OpenUrl(address);
}

void Client::StoreIdentity(uint32_t identity) {
  // A server may repeat the identity thousands of times a pass; the file is written only
  // when the value changes.
  if (identity == RememberedIdentity) return;
  // Remembered before the store is tried, so the `MachineIdentity` hook gives the new value for
  // this run even if storing fails.
  RememberedIdentity = identity;
  // A nonzero result from `SetZOID` counts as failure, as does having no identity store.
  if (!Platform.identity || SetZOID(*Platform.identity, identity) != 0) {
    LogWarning("identity", "the machine identity cannot be stored; it is kept for this run");
  }
}

void Client::OpenChatLog() {
  try {
    auto log = std::make_unique<TBitStream>(InFolder(Folders.UserFolder, "\\chatlog.txt"),
                                            kOpenSharedLogFlags, 0, 0);
    // A stream not in file mode leaves `ChatLogStream` empty, which is the same as having no log.
    if (!log->FileMode()) return;
    // New lines are appended after what earlier runs wrote.
    log->Seek(log->Length());
    ChatLogStream = std::move(log);
  } catch (...) {
    ChatLogStream.reset();
  }
}

void Client::BuildWorldPictures() {
  if (!Pictures) return;
  std::vector<ZO_ItemGraphics> items;
  // One entry per `ItemTable` row, in table order.
  for (const ZO_ItemData& item : ItemTable) items.push_back({item.GroundGraphic, item.IconGraphic});
  Pictures->BuildWorldTables(items);
}

void Client::Run() {
  // Set first, so `OnResize` starts scaling the output once the loop runs.
  LoopStarted = true;
  BuildWorldPictures();
  if (Sound) Sound->PlayMusic(kTitleMusic);
  Loop->Run();
  // Closes the chat log once the loop has ended.
  ChatLogStream.reset();
}

bool Client::CatchesUp(bool late) {
  // A pass the recording drew in is drawn again, however the replay's clock runs.
  if (Replayer) return late && !Replayer->DrawsAt(Loop->State.FrameCounter);
  return late;
}

bool Client::DecideDraw(bool decided) {
  // During replay the recording alone decides, and the loop's decision is ignored.
  if (Replayer) return Replayer->Draws(Loop->State.FrameCounter);
  if (Recorder && decided) {
    // Only drawn passes are logged, and the recorder is flushed at once.
    Recorder->Add({.Event = SessionEvent::kDraw, .Pass = Loop->State.FrameCounter});
    Recorder->Flush();
  }
  return decided;
}

void Client::DrawFrame() {
  // Layer order: clear, then the world with its tile overlay and tints when the view is visible,
  // then the controls on top, then present.
  Screen->Surface->Clear();
  if (View && View->Visible()) {
    View->RenderWorld();
    View->DrawTileOverlay();
    View->ApplyTints();
  }
  if (Interface) Interface->DrawControls();
  Screen->Surface->Present();
}

void Client::RouteKeyEvent(const KeyEvent& event) {
  // Both the toolkit and a visible view get every key event.
  if (Interface) Interface->RouteKeyEvent(event);
  if (View && View->Visible()) View->HandleKey(event);
  // Numeric pad 1, 2, 3 log in with a slot of the selection screen; not behind a box or
  // while a request waits for its reply.
  if (Screens && Screens->CharacterScreenVisible() && event.Kind == kKeyPressed &&
      event.Key >= kVkNumPad1 && event.Key <= kVkNumPad3 && Interface->ModalControl == nullptr) {
    // Example: pad 3 (99) minus 97 gives slot 2.
    Screens->LoginCharacter(event.Key - kVkNumPad1);
  }
}

void Client::RouteMouseEvents(const EventQueue<MouseEvent>& queue) {
  if (!Interface) return;
  // The toolkit routes the queue; the lambda passes to a visible view the events the toolkit hands
  // back.
  Interface->RouteMouseEvents({queue.begin(), queue.end()}, [this](const MouseEvent& event) {
    if (View && View->Visible()) View->HandleMouse(event);
  });
}

void Client::UpdateControls() {
  if (Interface) Interface->UpdateControls();
}

void Client::ProcessNotices() {
  if (Sound) Sound->DeliverNotices();
}

void Client::PurgeImages() {
  // The purge is given the current millisecond clock cut to 32 bits.
  if (Graphics) Graphics->PurgeUnused(static_cast<uint32_t>(Platform.clock->NowMs()));
}

void Client::RecordInput(SessionRecord record) {
  if (!Recorder) return;
  // Each record is stamped with the pass in which the input arrived.
  record.Pass = Loop->State.FrameCounter;
  Recorder->Add(std::move(record));
}

void Client::OnKeyDown(int vk) {
  // Codes outside 0..255 are dropped completely, neither recorded nor queued, since a record keeps
  // the code as one byte.
  if (vk < 0 || vk > 255) return;
  RecordInput({.Event = SessionEvent::kKeyDown, .Code = static_cast<uint8_t>(vk)});
  Input.PushKeyEvent(vk, true);
}

void Client::OnKeyUp(int vk) {
  if (vk < 0 || vk > 255) return;
  RecordInput({.Event = SessionEvent::kKeyUp, .Code = static_cast<uint8_t>(vk)});
  Input.PushKeyEvent(vk, false);
}

static int16_t ButtonCode(platform::MouseButton b) {
  // Left gives 1; any other button gives 2.
  return b == platform::MouseButton::kLeft ? 1 : 2;
}

static SessionRecord MouseRecord(SessionEvent event, int16_t button, int x, int y) {
  // `Code` keeps the button: 0 for moves, 1 left, 2 otherwise. Coordinates are narrowed to 16
  // bits.
  return {.Event = event,
          .Code = static_cast<uint8_t>(button),
          .X = static_cast<int16_t>(x),
          .Y = static_cast<int16_t>(y)};
}

void Client::OnMouseDown(platform::MouseButton button, int x, int y) {
  RecordInput(MouseRecord(SessionEvent::kMouseDown, ButtonCode(button), x, y));
  Input.PushMouseEvent(kMouseDown, x, y, ButtonCode(button));
}

void Client::OnMouseUp(platform::MouseButton button, int x, int y) {
  RecordInput(MouseRecord(SessionEvent::kMouseUp, ButtonCode(button), x, y));
  Input.PushMouseEvent(kMouseUp, x, y, ButtonCode(button));
}

void Client::OnMouseMove(int x, int y) {
  // Moves carry button 0.
  RecordInput(MouseRecord(SessionEvent::kMouseMove, 0, x, y));
  Input.PushMouseEvent(kMouseMove, x, y, 0);
}

void Client::OnText(const std::string& cp1252, int vk) {
  // A text longer than a record holds is kept in pieces, in order.
  for (size_t at = 0; Recorder && at < cp1252.size(); at += kMaxSessionText) {
    // Example: a text of 2·`kMaxSessionText`+1 bytes gives three records, each with the same key
    // code.
    const std::string piece = cp1252.substr(at, kMaxSessionText);
    RecordInput({.Event = SessionEvent::kText,
                 .Code = static_cast<uint8_t>(vk >= 0 && vk <= 255 ? vk : 0),
                 .Bytes = {piece.begin(), piece.end()}});
  }
  // Each byte is queued with the raw `vk`; only the recorded copy maps codes outside 0..255 to 0.
  for (char c : cp1252) Input.PushTypedChar(static_cast<uint8_t>(c), vk);
}

void Client::OnClose() {
  Loop->State.QuitRequested = true;
}

void Client::OnResize(int client_width, int client_height) {
  // Before the loop runs the window keeps the native output size.
  if (!LoopStarted || !Screen) return;
  Screen->Surface->SetOutputSize(static_cast<int16_t>(client_width),
                                 static_cast<int16_t>(client_height),
                                 Config.ResizingMethod == kResizeHighQuality);
}

void Client::BeginPass(int32_t frame_counter) {
  // Paired with the release at the end of `Send`, so the clock stands still through the pass.
  if (HeldClock) HeldClock->Hold();
  if (Recorder) Recorder->BeginPass(frame_counter, Platform.clock->NowMs());
  // A replayer that refuses the pass ends the run.
  if (Replayer && !Replayer->BeginPass(frame_counter)) RequestQuit();
}

void Client::Receive() {
  const int32_t pass = Loop->State.FrameCounter;
  if (Replayer) {
    // During replay the recording feeds the connection and nothing is polled.
    Replayer->Receive(*ServerConnection, pass);
    return;
  }
  // Snapshots taken before polling, so only messages that arrived in this poll get recorded.
  const size_t before = ServerConnection->Incoming.size();
  const uint32_t disconnects = ServerConnection->DisconnectCount;
  ServerConnection->Poll();
  if (!Recorder) return;
  // On a disconnect only a closed event is recorded, and none of this poll's messages are.
  if (ServerConnection->DisconnectCount != disconnects) {
    // The stream ended or broke; whatever it held before that was dropped with it.
    Recorder->Add({.Event = SessionEvent::kClosed, .Pass = pass});
    return;
  }
  for (size_t i = before; i < ServerConnection->Incoming.size(); ++i) {
    ServerMessage& message = *ServerConnection->Incoming[i];
    std::vector<uint8_t> payload = message.Payload->ReadAll();
    message.Payload->Seek(0);  // where the dispatcher starts reading
    Recorder->Add({.Event = SessionEvent::kReceived,
                   .Pass = pass,
                   .Code = message.Type,
                   .Bytes = std::move(payload)});
  }
}

void Client::RouteMessages() {
  // Every control sees the whole batch before the dispatcher; a disconnect made by a control
  // drops the rest of the batch for both.
  ServerMessageBatch batch = ServerConnection->TakeIncoming();
  const uint32_t disconnects = ServerConnection->DisconnectCount;
  auto disconnected = [&] { return ServerConnection->DisconnectCount != disconnects; };
  if (Interface) {
    std::vector<ZO_RoutedMessage> routed;
    routed.reserve(batch.size());
    // The toolkit gets raw pointers; `batch` owns the messages until this function returns.
    for (auto& message : batch) routed.push_back({message.get(), message->Type});
    Interface->RouteMessages(routed, disconnected);
  }
  for (auto& message : batch) {
    // Checked before each message, so a disconnect made by the dispatcher stops the rest too.
    if (disconnected()) break;
    if (Dispatcher) Dispatcher->Dispatch(*message);
  }
  // What a disconnect queued (its notice) goes with the rest of the batch.
  if (disconnected()) ServerConnection->Incoming.clear();
  // Runs even after a disconnect.
  if (Dispatcher) Dispatcher->EndPass();
  if (OfferedIdentity) {
    // Stored once per pass, after dispatch; an offer made later in the pass replaces an earlier
    // one, so only the newest reaches the store.
    StoreIdentity(*OfferedIdentity);
    OfferedIdentity.reset();
  }
  // A connection the dispatcher broke tells the waiting handlers and the player next pass.
  if (Dispatcher && Dispatcher->TakeNoticeForNextPass()) {
    // The notice has no payload; it is queued for the next pass's batch.
    ServerConnection->Incoming.push_back(
        std::make_unique<ServerMessage>(server_kind::kLostConnection, nullptr));
  }
}

void Client::UpdateWorld(int32_t frame_counter) {
  if (State) State->AnimFrame = Loop->State.AnimFrame;
  // World updates run on every fifth pass: 0, 5, 10, and so on. The animation frame is copied on
  // every pass.
  if (View && frame_counter % 5 == 0) View->UpdateWorld();
}

void Client::Send() {
  const int32_t pass = Loop->State.FrameCounter;
  if (Replayer) {
    // During replay the replayer takes the outgoing messages and the real connection is not
    // flushed.
    Replayer->Send(*ServerConnection, pass);
  } else {
    // Outgoing messages are recorded before `Flush`, and only while connected.
    if (Recorder && ServerConnection->IsConnected()) {
      for (const auto& message : ServerConnection->Outgoing) {
        Recorder->Add({.Event = SessionEvent::kSent,
                       .Pass = pass,
                       .Code = message->Type,
                       .Bytes = message->Payload->ReadAll()});
      }
    }
    ServerConnection->Flush();
  }
  // The recorder is flushed every pass, and the held clock is let go last.
  if (Recorder) Recorder->Flush();
  if (HeldClock) HeldClock->Release();
}
