#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"

namespace {

// Records what the loop asked of the other subsystems.
struct RecordingStages : PassStages {
  void RouteKeyEvent(const KeyEvent& e) override { keys.push_back(e); }
  void RouteMouseEvents(const EventQueue<MouseEvent>& q) override {
    for (const MouseEvent& e : q) mice.push_back(e);
  }
  void ToggleFullscreen() override { ++toggles; }
  void CycleResizingMethod() override { ++cycles; }
  void DrawFrame() override { draw_passes.push_back(*frame_counter); }
  void PurgeImages() override { ++purges; }

  const int32_t* frame_counter = nullptr;
  std::vector<KeyEvent> keys;
  std::vector<MouseEvent> mice;
  std::vector<int32_t> draw_passes;
  int toggles = 0;
  int cycles = 0;
  int purges = 0;
};

// Forwards window events to the input state, as the client does.
struct InputSink : platform::WindowEventSink {
  explicit InputSink(InputState& input) : input(input) {}
  void OnKeyDown(int vk) override { input.PushKeyEvent(vk, true); }
  void OnKeyUp(int vk) override { input.PushKeyEvent(vk, false); }
  void OnMouseDown(platform::MouseButton, int x, int y) override {
    input.PushMouseEvent(kMouseDown, x, y, 1);
  }
  void OnMouseUp(platform::MouseButton, int x, int y) override {
    input.PushMouseEvent(kMouseUp, x, y, 1);
  }
  void OnMouseMove(int, int) override {}
  void OnText(const std::string&, int) override {}
  void OnClose() override { closed = true; }
  void OnResize(int, int) override {}
  InputState& input;
  bool closed = false;
};

class MainLoopTest : public ::testing::Test {
 protected:
  MainLoopTest() : sink(input), loop(clock, window, sink, input, settings, stages) {
    stages.frame_counter = &loop.State.FrameCounter;
    RedrawRequested = false;
    clock.now_ms = 1000;
    loop.Start();
  }
  void Passes(int n) {
    for (int i = 0; i < n; ++i) loop.RunPass();
  }

  platform::HeadlessClock clock;
  platform::HeadlessWindow window;
  InputState input;
  InputSink sink;
  Settings settings;
  RecordingStages stages;
  MainLoop loop;
};

TEST_F(MainLoopTest, IdleLoopDrawsEveryFifthPassAndSleepsTheRest) {
  Passes(100);
  ASSERT_EQ(stages.draw_passes.size(), 20u);
  for (size_t i = 0; i < stages.draw_passes.size(); ++i) {
    EXPECT_EQ(stages.draw_passes[i], static_cast<int32_t>(5 * (i + 1)));
  }
  // 100 passes of 25 ms, all of it spent sleeping.
  EXPECT_EQ(clock.now_ms, 1000u + 2500u);
  EXPECT_EQ(clock.slept_ms, 2500u);
}

TEST_F(MainLoopTest, RedrawRequestDrawsOnTheNextPass) {
  Passes(1);
  RequestRedraw();
  Passes(1);
  EXPECT_EQ(stages.draw_passes, std::vector<int32_t>{2});
  EXPECT_FALSE(RedrawRequested);
}

TEST_F(MainLoopTest, InactiveWindowIsNotRedrawnUnlessConfigured) {
  window.active = false;
  settings.RedrawWhenInactive = false;
  RequestRedraw();
  Passes(10);
  EXPECT_TRUE(stages.draw_passes.empty());
  settings.RedrawWhenInactive = true;
  Passes(5);
  EXPECT_EQ(stages.draw_passes.size(), 2u);  // the pending request and pass 15
}

TEST_F(MainLoopTest, StallIsCaughtUpBackToBackWithADrawOncePerSecond) {
  Passes(10);
  size_t draws_before = stages.draw_passes.size();
  uint64_t slept_before = clock.slept_ms;
  int processed_before = window.process_calls;

  clock.Advance(3000);  // the machine stalls
  // The first late pass finds 3 s gone since the last draw time and goes through drawing.
  Passes(1);
  EXPECT_EQ(clock.slept_ms, slept_before);
  // The schedule is 120 passes behind; those run back to back, without drawing or sleeping.
  int32_t start = loop.State.FrameCounter;
  while (clock.slept_ms == slept_before) loop.RunPass();
  int32_t caught_up_after = loop.State.FrameCounter - start;
  EXPECT_GE(caught_up_after, 118);
  EXPECT_LE(caught_up_after, 121);
  // Only the pass that found the stall and the one that slept again could draw.
  EXPECT_LE(stages.draw_passes.size() - draws_before, 2u);
  // Events are still taken during catch-up.
  EXPECT_GE(window.process_calls - processed_before, caught_up_after);

  uint64_t slept_after = clock.slept_ms;
  Passes(10);
  EXPECT_EQ(clock.slept_ms - slept_after, 250u);
}

TEST_F(MainLoopTest, SlowPassesStillReachTheDrawingStepOnceASecond) {
  // Every pass takes 30 ms: the loop never catches up, but reaches the drawing step (taking
  // window events and stamping the draw time) at least once a second.
  struct SlowStages : RecordingStages {
    platform::HeadlessClock* clock;
    void Send() override { clock->Advance(30); }
  } slow;
  slow.clock = &clock;
  slow.frame_counter = &loop.State.FrameCounter;
  MainLoop slow_loop(clock, window, sink, input, settings, slow);
  slow_loop.Start();
  for (int i = 0; i < 400; ++i) {
    slow_loop.RunPass();
    ASSERT_LT(clock.now_ms - slow_loop.State.LastDrawTime, 1000u + 30u) << "pass " << i;
  }
  EXPECT_FALSE(slow.draw_passes.empty());
}

TEST_F(MainLoopTest, HeldArrowKeysAndCtrlRepeatEveryFifthPass) {
  input.PushKeyEvent(38, true);  // Up
  input.PushKeyEvent(17, true);  // Ctrl
  input.PushKeyEvent(65, true);  // A is not repeated by the loop
  Passes(10);
  std::vector<std::pair<int, int>> got;
  for (const KeyEvent& e : stages.keys) got.push_back({e.Key, e.Kind});
  std::vector<std::pair<int, int>> want = {{38, kKeyPressed}, {17, kKeyPressed}, {65, kKeyPressed},
                                           {38, kKeyHeld},    {17, kKeyHeld},    {38, kKeyHeld},
                                           {17, kKeyHeld}};
  EXPECT_EQ(got, want);
}

TEST_F(MainLoopTest, BurstOfKeysIsDeliveredInOrderInOnePass) {
  for (int i = 0; i < 30; ++i) {
    window.Inject([i](platform::WindowEventSink& s) { s.OnKeyDown(65 + (i % 26)); });
  }
  Passes(1);  // events are taken at the end of the pass
  EXPECT_TRUE(stages.keys.empty());
  Passes(1);
  ASSERT_EQ(stages.keys.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(stages.keys[i].Key, 65 + (i % 26));
  EXPECT_EQ(input.KeyQueue.Count, 0);
}

TEST_F(MainLoopTest, AltEnterTogglesFullScreenButEnterAloneDoesNot) {
  input.PushKeyEvent(13, true);
  input.PushKeyEvent(13, false);
  Passes(1);
  EXPECT_EQ(stages.toggles, 0);
  input.PushKeyEvent(18, true);
  input.PushKeyEvent(13, true);
  Passes(1);
  EXPECT_EQ(stages.toggles, 1);
}

TEST_F(MainLoopTest, F12PressedCyclesTheResizingMethodHeldOrReleasedDoesNot) {
  input.PushKeyEvent(123, true);
  input.PushKeyEvent(123, true);  // auto-repeat
  input.PushKeyEvent(123, false);
  Passes(1);
  EXPECT_EQ(stages.cycles, 1);
  EXPECT_EQ(stages.toggles, 0);
}

// A replayed session draws where its recording did: the stages overrule the loop's catch-up
// and drawing decisions, even while the loop is behind its schedule.
TEST_F(MainLoopTest, TheStagesDecideCatchingUpAndDrawing) {
  struct ReplayingStages : RecordingStages {
    bool CatchesUp(bool) override { return false; }
    bool DecideDraw(bool) override { return *frame_counter % 3 == 0; }
  } replaying;
  MainLoop replay_loop(clock, window, sink, input, settings, replaying);
  replaying.frame_counter = &replay_loop.State.FrameCounter;
  replay_loop.Start();
  clock.Advance(3000);  // far behind: the loop alone would catch up without drawing
  for (int i = 0; i < 12; ++i) replay_loop.RunPass();
  EXPECT_EQ(replaying.draw_passes, (std::vector<int32_t>{3, 6, 9, 12}));
}

TEST_F(MainLoopTest, CloseEndsTheLoopAtTheNextQuitCheck) {
  window.Inject([this](platform::WindowEventSink&) { loop.State.QuitRequested = true; });
  EXPECT_TRUE(loop.RunPass());
  EXPECT_FALSE(loop.RunPass());
}

TEST_F(MainLoopTest, AnimationCountersAndPurge) {
  Passes(20);
  EXPECT_EQ(loop.State.AnimTick, 0);
  EXPECT_EQ(loop.State.AnimFrame, 1);
  Passes(60);
  EXPECT_EQ(loop.State.AnimFrame, 0);  // wraps from 3 to 0
  Passes(512 - 80);
  EXPECT_EQ(stages.purges, 1);
}

}  // namespace

namespace {

TEST(MainLoopDeathTest, ExceptionEscapingAPassEndsTheProcessWithExitCode1) {
  struct Throwing : PassStages {
    void Receive() override { throw std::runtime_error("broken pass"); }
  } stages;
  platform::HeadlessClock clock;
  platform::HeadlessWindow window;
  InputState input;
  InputSink sink(input);
  Settings settings;
  MainLoop loop(clock, window, sink, input, settings, stages);
  EXPECT_EXIT(loop.Run(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
