#pragma once

// The toolkit state that every control shares: the registry of live controls, the drawing
// layers, focus and modality, and the services controls draw and time themselves with. One
// object holds it all; whoever builds the interface creates it before the first control and
// destroys it after the last, and a test builds a fresh one.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string_view>

#include "library/linked_list.h"
#include "platform/input.h"

class TBitStream;
class TCanvasPort;
class TGraphicsArchives;
struct ServerMessage;
class ZO_Control;
class ZO_InformationBar;
struct VPlayerInformation;
namespace platform {
class Clock;
}

constexpr int32_t Control_Layers = 15;

struct ZO_Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One received message as routing hands it to the controls: the message itself and its kind,
// so the toolkit needs nothing of the protocol to tell a lost-connection notice (kind 1).
struct ZO_RoutedMessage {
  ServerMessage* Message = nullptr;
  uint8_t Kind = 0;
};
constexpr uint8_t kLostConnectionKind = 1;

// Outlives its control while anyone holds it: routing keeps a reference across calls that may
// delete the control, and checks Dead before calling it again.
struct ZO_KillCheck {
  uint32_t RefCount = 0;
  bool Dead = false;
};

// A counted reference on a control's kill check. The control is reachable through Get() only
// while it lives; the kill check is freed by whichever of the control and the last holder ends
// last.
class ZO_KillCheckRef {
 public:
  ZO_KillCheckRef() = default;
  explicit ZO_KillCheckRef(ZO_Control* control);
  ZO_KillCheckRef(ZO_KillCheckRef&& other) noexcept;
  ZO_KillCheckRef& operator=(ZO_KillCheckRef&& other) noexcept;
  ZO_KillCheckRef(const ZO_KillCheckRef&) = delete;
  ZO_KillCheckRef& operator=(const ZO_KillCheckRef&) = delete;
  ~ZO_KillCheckRef() { Release(); }

  // The control, or none once it was deleted (or nothing is held).
  ZO_Control* Get() const;
  bool Held() const { return check_ != nullptr; }
  void Release();

 private:
  ZO_Control* control_ = nullptr;
  ZO_KillCheck* check_ = nullptr;
};

class ZO_Toolkit {
 public:
  // The newest toolkit is the current one (normally the only one); destroying it makes the one
  // before it current again.
  ZO_Toolkit();
  // Controls still alive are deleted first (dialogs left open delete themselves otherwise).
  ~ZO_Toolkit();
  ZO_Toolkit(const ZO_Toolkit&) = delete;
  ZO_Toolkit& operator=(const ZO_Toolkit&) = delete;

  // The current toolkit; asserts that there is one.
  static ZO_Toolkit& Get();
  static bool Exists();

  // Routing, once per main-loop pass in this order. Keys reach every control; mouse events
  // the active ones (only the modal control's tree while one is modal) until one consumes
  // it, then `unconsumed`; messages every control, until `stop` says the batch was dropped.
  void RouteKeyEvent(const KeyEvent& event);
  void RouteMouseEvents(std::span<const MouseEvent> events,
                        const std::function<void(const MouseEvent&)>& unconsumed = {});
  void RouteMessages(std::span<const ZO_RoutedMessage> batch,
                     const std::function<bool()>& stop = {});
  void UpdateControls();
  void DrawControls();

  // Services for the controls.
  int32_t Frame() const { return FrameCounter != nullptr ? *FrameCounter : 0; }
  uint64_t NowMs() const;
  bool IsKeyDown(int key) const { return Input != nullptr && Input->IsKeyDown(key); }
  bool IsMouseButtonDown(int button) const {
    return Input != nullptr && Input->IsMouseButtonDown(button);
  }
  int32_t MouseX() const { return Input != nullptr ? Input->MouseX : 0; }
  int32_t MouseY() const { return Input != nullptr ? Input->MouseY : 0; }
  void PlaySound(int32_t number) const {
    if (SoundPlayer) SoundPlayer(number);
  }
  int32_t RandomBelow(int32_t bound);
  // The chat log when it is open and logging is on; none otherwise.
  TBitStream* ChatLog() const;

  int32_t TextWidth(int32_t font, std::string_view text) const;
  int32_t TextHeight(int32_t font, std::string_view text) const;
  void DrawText(int32_t x, int32_t y, int32_t font, std::string_view text, uint32_t colour,
                uint8_t translucency) const;
  // Writes one pixel of the frame buffer (the carets); ignored outside it.
  void PutPixel(int32_t x, int32_t y, uint32_t colour) const;
  uint32_t PixelAt(int32_t x, int32_t y) const;

  // The state every control shares.
  LinkedList<ZO_Control> AllControls;
  LinkedList<ZO_Control> LayerLists[Control_Layers];
  ZO_Control* FocusedControl = nullptr;
  ZO_Control* ModalControl = nullptr;
  int32_t LastTabFrame = 0;
  int32_t InteractionWindowCount = 0;
  const ZO_Rect GameArea{0, 0, 640, 309};

  // The information bar and the two notification counter pairs.
  ZO_InformationBar* InformationBar = nullptr;
  int32_t FirstPrivNotifyID = 100000, LastPrivNotifyID = 0;
  int32_t FirstGlobNotifyID = 100000, LastGlobNotifyID = 0;

  // What the controls draw on and read; each may stay unset (nothing is drawn, no key is
  // held, the clock stands at 0).
  TCanvasPort* Screen = nullptr;
  TGraphicsArchives* Graphics = nullptr;
  const InputState* Input = nullptr;
  platform::Clock* Clock = nullptr;
  const int32_t* FrameCounter = nullptr;
  // The chat log stream and the setting that turns logging on.
  const std::unique_ptr<TBitStream>* ChatLogStream = nullptr;
  const bool* ChatLogOn = nullptr;
  std::function<void(int32_t)> SoundPlayer;
  // Draws a character preview with its top-left corner at (x, y).
  std::function<void(const VPlayerInformation&, int32_t, int32_t)> DrawCharacterPreview;
  std::mt19937 Random{20240601u};

 private:
  friend class ZO_ToolkitScope;
  static ZO_Toolkit* current_;
  ZO_Toolkit* previous_ = nullptr;
};

// Makes a toolkit the current one until the scope ends, so that several clients in one process
// (tests of players meeting) each run their pass with their own controls.
class ZO_ToolkitScope {
 public:
  explicit ZO_ToolkitScope(ZO_Toolkit& toolkit) : saved_(ZO_Toolkit::current_) {
    ZO_Toolkit::current_ = &toolkit;
  }
  ~ZO_ToolkitScope() { ZO_Toolkit::current_ = saved_; }
  ZO_ToolkitScope(const ZO_ToolkitScope&) = delete;
  ZO_ToolkitScope& operator=(const ZO_ToolkitScope&) = delete;

 private:
  ZO_Toolkit* saved_;
};

inline ZO_Toolkit& Toolkit() {
  return ZO_Toolkit::Get();
}
