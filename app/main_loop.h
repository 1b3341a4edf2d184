#pragma once

// The one driver of the running client: 40 passes a second on an accumulating schedule, a
// redraw every fifth pass or on request.

#include <cstdint>

#include "app/config_file.h"
#include "platform/input.h"
#include "platform/platform.h"

// The work of a pass that belongs to the other subsystems, in the order the loop calls it.
class PassStages {
 public:
  virtual ~PassStages() = default;
  // First of all, with the new pass number.
  virtual void BeginPass(int32_t /*frame_counter*/) {}
  // Each queued key event, in order: every control, then the game screen and the selection
  // screen's pad keys.
  virtual void RouteKeyEvent(const KeyEvent& /*event*/) {}
  // The queued mouse events, in order, to the active controls and then the game screen.
  virtual void RouteMouseEvents(const EventQueue<MouseEvent>& /*queue*/) {}
  virtual void ToggleFullscreen() {}
  // The scaling key: the next resizing method, for this run.
  virtual void CycleResizingMethod() {}
  // Polls the server connection and cuts whole frames.
  virtual void Receive() {}
  // Offers every received message to the controls, then dispatches it; frees the batch.
  virtual void RouteMessages() {}
  virtual void UpdateControls() {}
  // The game screen's clock, and every fifth pass the world objects' animation step.
  virtual void UpdateWorld(int32_t /*frame_counter*/) {}
  // Frames, scrambles and sends the outgoing queue (at most one chunk per pass).
  virtual void Send() {}
  // Whether this pass skips its drawing and sleep to catch up with the schedule, and whether
  // it draws, given what the loop found (a replayed session draws where its recording did).
  virtual bool CatchesUp(bool late) { return late; }
  virtual bool DecideDraw(bool decided) { return decided; }
  // Clears the frame buffer, draws the world and the controls, presents the frame.
  virtual void DrawFrame() {}
  // Releases pictures unused for longer than their keep time.
  virtual void PurgeImages() {}
  // Notices that other threads left for the main thread (finished sounds), taken right after
  // the window's events.
  virtual void ProcessNotices() {}
};

struct LoopState {
  int32_t FrameCounter = 0;
  bool QuitRequested = false;
  int32_t AnimTick = 0;
  int32_t AnimFrame = 0;  // 0..3, the frame of animated ground and wall pictures
  double NextPassTime = 0;
  uint64_t LastDrawTime = 0;
  int64_t Draws = 0;
};

constexpr double kFrameInterval = 1000.0 / 40;

class MainLoop {
 public:
  MainLoop(platform::Clock& clock, platform::Window& window, platform::WindowEventSink& sink,
           InputState& input, const Settings& settings, PassStages& stages);

  // Sets the schedule to start now.
  void Start();
  // Runs one pass; returns false when the loop should end.
  bool RunPass();
  // Start, then passes until quit is requested.
  void Run();

  LoopState State;

 private:
  void RouteKeys();

  platform::Clock& clock_;
  platform::Window& window_;
  platform::WindowEventSink& sink_;
  InputState& input_;
  const Settings& settings_;
  PassStages& stages_;
};
