/*
 * A platform::Window for tests. Every call succeeds and does nothing, and ClientSize always
 * reports 640x480. The two exceptions are Present, which copies each frame into `frames` unless
 * `refuse` is set, and ShowMessageBox, which appends to `boxes`. Tests drive code against it and
 * then inspect those two vectors.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// A window that records what it was asked to show and can be told to refuse frames.
class FakeWindow : public platform::Window {
 public:
  struct Frame {
    std::vector<uint8_t> pixels;
    int width, height, out_width, out_height;
    bool smooth;
  };
  struct Box {
    platform::MessageIcon icon;
    std::string title, text;
  };

  bool Open(const platform::WindowOptions&) override { return true; }
  void SetBorder(platform::WindowBorder) override {}
  bool SetFullscreen(bool) override { return true; }
  bool IsActive() override { return true; }
  void ClientSize(int& width, int& height) override {
    width = 640;
    height = 480;
  }
  bool Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
               bool smooth) override {
    // A refused frame is not recorded, so `frames` holds only the frames the window accepted.
    if (refuse) return false;
    // Copies three bytes per pixel, with the product widened to size_t first. For example, 640x480
    // copies 921600 bytes.
    frames.push_back(
        {std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 3), width,
         height, out_width, out_height, smooth});
    return true;
  }
  void SetScaling(platform::Scaling) override {}
  void SetKeyBindings(const platform::KeyBindings&) override {}
  void ProcessEvents(platform::WindowEventSink&) override {}
  void ShowMessageBox(platform::MessageIcon icon, const std::string& title,
                      const std::string& text) override {
    boxes.push_back({icon, title, text});
  }
  void OpenUrl(const std::string&) override {}

  bool refuse = false;
  std::vector<Frame> frames;
  std::vector<Box> boxes;
};
