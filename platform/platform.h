#pragma once

// The services the client takes from the machine it runs on. Two back ends implement them:
// SDL2 (a real window) and headless (tests and --headless). Nothing outside platform/ talks
// to SDL or the operating system for these services.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/frame_presenter.h"
#include "platform/audio.h"
#include "platform/key_bindings.h"
#include "platform/presentation.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Clock: 64-bit monotonic milliseconds. The headless clock only moves when told (or by Sleep).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

// ---------------------------------------------------------------------------------------------
// Window events, already translated: keys are the client's virtual-key codes (0..255), mouse
// positions are frame-buffer pixels.
enum class MouseButton : int16_t { kNone = 0, kLeft = 1, kOther = 2 };

class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  virtual void OnKeyDown(int vk) = 0;
  virtual void OnKeyUp(int vk) = 0;
  virtual void OnMouseDown(MouseButton button, int x, int y) = 0;
  virtual void OnMouseUp(MouseButton button, int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  // Typed text in the game's 8-bit code page (Windows-1252). `vk` is the virtual key whose press
  // typed it, 0 when the text came from no key the client knows (an unmapped key, an input
  // method).
  virtual void OnText(const std::string& cp1252, int vk) = 0;
  virtual void OnClose() = 0;
  virtual void OnResize(int client_width, int client_height) = 0;
};

enum class WindowBorder { kNone, kFixed, kResizable };

struct WindowOptions {
  std::string title;
  int width = 640;
  int height = 480;
  WindowBorder border = WindowBorder::kNone;
  bool stay_on_top = false;
};

enum class MessageIcon { kError, kWarning, kInformation };

// The one main window: shows the finished 24-bit frame and delivers input.
class Window : public FramePresenter {
 public:
  ~Window() override = default;

  virtual bool Open(const WindowOptions& options) = 0;
  virtual void SetBorder(WindowBorder border) = 0;
  // Desktop full screen with the picture in the largest 4:3 area. Returns false when refused.
  virtual bool SetFullscreen(bool on) = 0;
  virtual bool IsActive() = 0;
  virtual void ClientSize(int& width, int& height) = 0;
  // How the picture fills a client area of another size, in a window and full screen alike
  // for kWholeFactor (whose filter is always nearest).
  virtual void SetScaling(Scaling scaling) = 0;
  // The keys that do the work of other keys from now on.
  virtual void SetKeyBindings(const KeyBindings& bindings) = 0;

  // Shows a picture of width x height pixels (3 bytes each: blue, green, red; rows bottom-up,
  // no padding), stretched to the client area when out_width x out_height differs from it.
  // `smooth` selects linear filtering instead of nearest. Returns false on failure.
  bool Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
               bool smooth) override = 0;

  // Delivers the events that arrived since the last call.
  virtual void ProcessEvents(WindowEventSink& sink) = 0;

  // Blocks until the box is dismissed (the headless back end records it instead).
  virtual void ShowMessageBox(MessageIcon icon, const std::string& title,
                              const std::string& text) = 0;
  void ReportPresentFailure(const std::string& title, const std::string& text) override {
    ShowMessageBox(MessageIcon::kError, title, text);
  }

  virtual void OpenUrl(const std::string& url) = 0;
};

// ---------------------------------------------------------------------------------------------
// Persistent 8-byte machine identity record.
class IdentityStore {
 public:
  virtual ~IdentityStore() = default;
  // The stored bytes, or nothing when no record exists.
  virtual std::optional<std::vector<uint8_t>> Read() = 0;
  // Returns false when the record cannot be written.
  virtual bool Write(const std::vector<uint8_t>& bytes) = 0;
};

using HardwareAddress = std::array<uint8_t, 6>;

class NetworkAdapters {
 public:
  virtual ~NetworkAdapters() = default;
  // Hardware addresses of the machine's non-loopback network interfaces.
  virtual std::vector<HardwareAddress> Addresses() = 0;
};

// ---------------------------------------------------------------------------------------------
// Everything together, as one back end builds it.
struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Window> window;
  std::unique_ptr<IdentityStore> identity;
  std::unique_ptr<NetworkAdapters> adapters;
  // Last, so that it is closed before the window shuts SDL down.
  std::unique_ptr<Audio> audio;
};

}  // namespace platform
