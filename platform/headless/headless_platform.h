#pragma once

// The headless back end: no window and no devices. Tests step its clock, inject input and
// inspect what was presented and which message boxes were shown.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// A clock that only moves when told to; SleepMs moves it by the time slept.
class HeadlessClock : public Clock {
 public:
  uint64_t NowMs() override { return now_ms; }
  void SleepMs(uint32_t ms) override {
    now_ms += ms;
    slept_ms += ms;
  }
  void Advance(uint64_t ms) { now_ms += ms; }

  uint64_t now_ms = 0;
  uint64_t slept_ms = 0;
};

struct RecordedMessageBox {
  MessageIcon icon;
  std::string title;
  std::string text;
};

class HeadlessWindow : public Window {
 public:
  HeadlessWindow();

  bool Open(const WindowOptions& options) override;
  void SetBorder(WindowBorder border) override { this->border = border; }
  bool SetFullscreen(bool on) override;
  bool IsActive() override { return active; }
  void ClientSize(int& width, int& height) override;
  void SetScaling(Scaling scaling) override { this->scaling = scaling; }
  void SetKeyBindings(const KeyBindings& bindings) override { this->bindings = bindings; }
  bool Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
               bool smooth) override;
  void ProcessEvents(WindowEventSink& sink) override;
  void ShowMessageBox(MessageIcon icon, const std::string& title, const std::string& text) override;
  void OpenUrl(const std::string& url) override { opened_urls.push_back(url); }

  // Queues an event for the next ProcessEvents; it is delivered to the sink then.
  void Inject(std::function<void(WindowEventSink&)> event) { pending.push_back(std::move(event)); }
  // Queues typed text (Windows-1252) as typed by the key `vk`, 0 for no key the client knows.
  void InjectText(const std::string& cp1252, int vk = 0) {
    Inject([cp1252, vk](WindowEventSink& sink) { sink.OnText(cp1252, vk); });
  }
  // Queues a key going down or up as the keyboard's key `code` would, through the bindings.
  void InjectKey(int code, bool down);
  // Changes the client size and queues the resize notice, as a user dragging the border.
  void Resize(int width, int height);

  bool opened = false;
  WindowOptions options;
  WindowBorder border = WindowBorder::kNone;
  bool fullscreen = false;
  Scaling scaling = Scaling::kStretch;
  KeyBindings bindings;
  bool refuse_fullscreen = false;
  bool active = true;
  bool fail_present = false;
  int client_width = 0;
  int client_height = 0;
  int process_calls = 0;

  // The latest presented picture and how it was shown.
  int presents = 0;
  std::vector<uint8_t> last_frame;
  int last_width = 0, last_height = 0, last_out_width = 0, last_out_height = 0;
  bool last_smooth = false;

  std::vector<RecordedMessageBox> message_boxes;
  std::vector<std::string> opened_urls;

 private:
  std::deque<std::function<void(WindowEventSink&)>> pending;
};

class MemoryIdentityStore : public IdentityStore {
 public:
  std::optional<std::vector<uint8_t>> Read() override { return record; }
  bool Write(const std::vector<uint8_t>& bytes) override;

  std::optional<std::vector<uint8_t>> record;
  bool fail_writes = false;
  int writes = 0;  // attempts, failed ones included
};

class FixedNetworkAdapters : public NetworkAdapters {
 public:
  std::vector<HardwareAddress> Addresses() override { return addresses; }
  std::vector<HardwareAddress> addresses;
};

// A complete headless platform. The returned pointers of the out-parameters, when given,
// let a test reach the concrete back-end objects that the Platform owns.
Platform CreateHeadlessPlatform(HeadlessClock** clock = nullptr, HeadlessWindow** window = nullptr,
                                MemoryIdentityStore** identity = nullptr);

}  // namespace platform
