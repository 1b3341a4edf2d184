#pragma once

// A fresh toolkit per test, with its own input, clock and frame counter; optionally the
// frame buffer and the archives the build generated, for tests that measure or draw text.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/archive.h"
#include "library/frame_buffer.h"
#include "platform/headless/headless_platform.h"
#include "platform/input.h"
#include "ui/control.h"
#include "ui/toolkit.h"

class ToolkitTest : public ::testing::Test {
 public:
  explicit ToolkitTest(bool with_graphics = false) {
    toolkit = std::make_unique<ZO_Toolkit>();
    toolkit->Input = &input;
    toolkit->Clock = &clock;
    toolkit->FrameCounter = &frame;
    if (with_graphics) {
      screen = std::make_unique<TCanvasPort>(0, 0, 640, 480, nullptr);
      graphics = std::make_unique<TGraphicsArchives>();
      EXPECT_EQ(graphics->IndexArchives(MORVANE_BUILT_ARCHIVES), kArchiveOk);
      toolkit->Screen = screen.get();
      toolkit->Graphics = graphics.get();
    }
  }
  ~ToolkitTest() override { toolkit.reset(); }

  // One pass of routing as the main loop runs it: keys, mouse, update.
  void Pass() {
    ++frame;
    for (const KeyEvent& e : input.KeyQueue) toolkit->RouteKeyEvent(e);
    input.KeyQueue.Clear();
    toolkit->RouteMouseEvents({input.MouseQueue.begin(), input.MouseQueue.end()},
                              [this](const MouseEvent& e) { unconsumed.push_back(e); });
    input.MouseQueue.Clear();
    toolkit->UpdateControls();
  }
  void Click(int x, int y, int16_t button = 1) {
    input.PushMouseEvent(kMouseDown, x, y, button);
    input.PushMouseEvent(kMouseUp, x, y, button);
  }
  // A key press and release; with `c`, the character the press types comes in between.
  void Press(int key, uint8_t c = 0) {
    input.PushKeyEvent(key, true);
    if (c != 0) input.PushTypedChar(c, key);
    input.PushKeyEvent(key, false);
  }
  // Letters, digits and the space come from their keys; other characters as from a key with no
  // code of its own.
  void Type(const std::string& text) {
    for (char ch : text) {
      const uint8_t c = static_cast<uint8_t>(ch);
      const int key = TypingKey(c);
      if (key != 0) {
        Press(key, c);
      } else {
        input.PushTypedChar(c, 0);
      }
    }
    Pass();
  }
  static int TypingKey(uint8_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    return 0;
  }

  InputState input;
  platform::HeadlessClock clock;
  int32_t frame = 0;
  std::unique_ptr<TCanvasPort> screen;
  std::unique_ptr<TGraphicsArchives> graphics;
  std::vector<MouseEvent> unconsumed;
  // Declared last: destroyed first, with every control still alive.
  std::unique_ptr<ZO_Toolkit> toolkit;
};

class DrawingToolkitTest : public ToolkitTest {
 protected:
  DrawingToolkitTest() : ToolkitTest(true) {}
};
