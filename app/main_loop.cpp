#include "app/main_loop.h"

#include "app/fatal_exit.h"
#include "library/frame_buffer.h"

namespace {

constexpr int kHeldKeys[] = {37, 38, 39, 40, 17};  // arrows, then Ctrl
constexpr int kKeyEnter = 13;
constexpr int kKeyAlt = 18;
constexpr int kKeyScaling = 123;  // F12
constexpr uint64_t kMaxTimeWithoutDraw = 1000;
constexpr int32_t kPurgeEvery = 512;

}  // namespace

MainLoop::MainLoop(platform::Clock& clock, platform::Window& window,
                   platform::WindowEventSink& sink, InputState& input, const Settings& settings,
                   PassStages& stages)
    : clock_(clock),
      window_(window),
      sink_(sink),
      input_(input),
      settings_(settings),
      stages_(stages) {}

void MainLoop::Start() {
  uint64_t now = clock_.NowMs();
  State.NextPassTime = static_cast<double>(now);
  State.LastDrawTime = now;
}

void MainLoop::Run() {
  Start();
  try {
    while (RunPass()) {
    }
  } catch (...) {
    // Nothing a pass leaves half done can be trusted; end at once.
    FatalExit(__LINE__);
  }
}

void MainLoop::RouteKeys() {
  for (const KeyEvent& e : input_.KeyQueue) {
    stages_.RouteKeyEvent(e);
    if (e.Key == kKeyEnter && e.Kind == kKeyPressed && input_.IsKeyDown(kKeyAlt)) {
      stages_.ToggleFullscreen();
    }
    if (e.Key == kKeyScaling && e.Kind == kKeyPressed) stages_.CycleResizingMethod();
  }
  input_.KeyQueue.Clear();
}

bool MainLoop::RunPass() {
  ++State.FrameCounter;
  stages_.BeginPass(State.FrameCounter);

  if (State.FrameCounter % 5 == 0) {
    for (int key : kHeldKeys) input_.PushHeldKey(key);
  }
  RouteKeys();

  stages_.RouteMouseEvents(input_.MouseQueue);
  input_.MouseQueue.Clear();

  stages_.Receive();
  stages_.RouteMessages();
  stages_.UpdateControls();
  stages_.UpdateWorld(State.FrameCounter);
  stages_.Send();

  if (++State.AnimTick > 19) {
    State.AnimTick = 0;
    State.AnimFrame = (State.AnimFrame + 1) % 4;
  }

  if (State.FrameCounter % kPurgeEvery == 0) stages_.PurgeImages();

  // Accumulating schedule: a late pass leaves the schedule where it was, so the following
  // passes run back to back without drawing, but a draw still happens once a second.
  State.NextPassTime += kFrameInterval;
  uint64_t now = clock_.NowMs();
  const bool late = static_cast<double>(now) > State.NextPassTime &&
                    now - State.LastDrawTime < kMaxTimeWithoutDraw;
  if (stages_.CatchesUp(late)) {
    window_.ProcessEvents(sink_);
    stages_.ProcessNotices();
    return true;
  }

  if (State.QuitRequested) return false;

  window_.ProcessEvents(sink_);
  stages_.ProcessNotices();
  State.LastDrawTime = clock_.NowMs();

  bool draw = State.FrameCounter % 5 == 0 || RedrawRequested;
  if (!settings_.RedrawWhenInactive && !window_.IsActive()) draw = false;
  if (stages_.DecideDraw(draw)) {
    RedrawRequested = false;
    ++State.Draws;
    stages_.DrawFrame();
  }

  now = clock_.NowMs();
  if (static_cast<double>(now) < State.NextPassTime) {
    clock_.SleepMs(static_cast<uint32_t>(State.NextPassTime - static_cast<double>(now)));
  }
  // A close seen while processing events ends the loop at the next pass's quit check.
  return true;
}
