/*
 * Implements the headless window, the in-memory identity store and the factory that assembles them
 * into a Platform. The window keeps everything it is given in public fields for tests to inspect.
 * Input reaches the client only through a queue of closures that ProcessEvents drains.
 * CreateHeadlessPlatform hands out raw pointers to the objects before giving them to the Platform,
 * and fills in an adapter list that starts empty and silent audio.
 */
#include "platform/headless/headless_platform.h"

namespace platform {

HeadlessWindow::HeadlessWindow() = default;

bool HeadlessWindow::Open(const WindowOptions& options) {
  // Border and size are copied into the fields that SetBorder, Resize and ClientSize use later;
  // opening never fails.
  this->options = options;
  border = options.border;
  client_width = options.width;
  client_height = options.height;
  opened = true;
  return true;
}

bool HeadlessWindow::SetFullscreen(bool on) {
  // Only switching on can be refused, so a test that sets refuse_fullscreen can still leave full
  // screen.
  if (on && refuse_fullscreen) return false;
  fullscreen = on;
  return true;
}

void HeadlessWindow::ClientSize(int& width, int& height) {
  width = client_width;
  height = client_height;
}

bool HeadlessWindow::Present(const uint8_t* pixels, int width, int height, int out_width,
                             int out_height, bool smooth) {
  // A failed present leaves the counter and the last frame from the previous success untouched.
  if (fail_present) return false;
  ++presents;
  // The byte count is 3 per pixel, computed in size_t; 640x480 copies 921600 bytes.
  last_frame.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
  last_width = width;
  last_height = height;
  last_out_width = out_width;
  last_out_height = out_height;
  last_smooth = smooth;
  return true;
}

void HeadlessWindow::ProcessEvents(WindowEventSink& sink) {
  ++process_calls;
  // Events injected while delivering wait for the next call, as on a real event queue.
  std::deque<std::function<void(WindowEventSink&)>> batch;
  // Swapping empties `pending` before any event runs, so an event that calls Inject adds to the
  // fresh queue.
  batch.swap(pending);
  for (auto& event : batch) event(sink);
}

void HeadlessWindow::ShowMessageBox(MessageIcon icon, const std::string& title,
                                    const std::string& text) {
  message_boxes.push_back({icon, title, text});
}

void HeadlessWindow::InjectKey(int code, bool down) {
  // Translation happens when the key is injected, so bindings set later do not change events
  // already queued; a code that translates to 0 queues nothing.
  const int vk = bindings.Translate(code);
  if (vk == 0) return;
  Inject([vk, down](WindowEventSink& sink) {
    if (down) {
      sink.OnKeyDown(vk);
    } else {
      sink.OnKeyUp(vk);
    }
  });
}

void HeadlessWindow::Resize(int width, int height) {
  // The size changes at once, so ClientSize reports it before the OnResize notice is delivered.
  client_width = width;
  client_height = height;
  Inject([width, height](WindowEventSink& sink) { sink.OnResize(width, height); });
}

bool MemoryIdentityStore::Write(const std::vector<uint8_t>& bytes) {
  // Counted before the failure check; a failed write keeps the previous record.
  ++writes;
  if (fail_writes) return false;
  record = bytes;
  return true;
}

Platform CreateHeadlessPlatform(HeadlessClock** clock, HeadlessWindow** window,
                                MemoryIdentityStore** identity) {
  Platform p;
  auto c = std::make_unique<HeadlessClock>();
  auto w = std::make_unique<HeadlessWindow>();
  auto i = std::make_unique<MemoryIdentityStore>();
  // Moving a unique_ptr keeps the object's address, so these pointers stay valid while the
  // Platform lives.
  if (clock) *clock = c.get();
  if (window) *window = w.get();
  if (identity) *identity = i.get();
  p.clock = std::move(c);
  p.window = std::move(w);
  p.identity = std::move(i);
  p.adapters = std::make_unique<FixedNetworkAdapters>();
  p.audio = std::make_unique<SilentAudio>();
  return p;
}

}  // namespace platform
