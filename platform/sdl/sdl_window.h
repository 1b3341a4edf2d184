/*
 * Declares the SDL window back end, which owns the SDL window, the renderer and one streaming
 * texture, and remembers the shape of the latest picture so mouse positions map into it.
 */
#pragma once

#include <SDL.h>

#include "platform/platform.h"
#include "platform/presentation.h"
#include "platform/sdl/key_translation.h"

namespace platform {

class SdlWindow : public Window {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;

  bool Open(const WindowOptions& options) override;
  void SetBorder(WindowBorder border) override;
  bool SetFullscreen(bool on) override;
  bool IsActive() override;
  void ClientSize(int& width, int& height) override;
  void SetScaling(Scaling scaling) override { scaling_ = scaling; }
  void SetKeyBindings(const KeyBindings& bindings) override { keyboard_.SetBindings(bindings); }
  bool Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
               bool smooth) override;
  void ProcessEvents(WindowEventSink& sink) override;
  void ShowMessageBox(MessageIcon icon, const std::string& title, const std::string& text) override;
  void OpenUrl(const std::string& url) override;

 private:
  bool EnsureTexture(int width, int height);
  Rect CurrentPicture() const;
  void MapMouse(int x, int y, int& out_x, int& out_y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Present creates the texture when needed and rebuilds it when the frame size changes;
  // texture_width_ and texture_height_ record its size and are zero when there is none.
  SDL_Texture* texture_ = nullptr;
  SdlKeyboardTranslator keyboard_;
  int texture_width_ = 0;
  int texture_height_ = 0;
  bool fullscreen_ = false;
  Scaling scaling_ = Scaling::kStretch;
  // Starts true, so the window counts as active before any focus event arrives.
  bool focused_ = true;
  // Shape of the latest presented picture, for mapping the mouse back into it.
  int native_width_ = 640;
  int native_height_ = 480;
  int out_width_ = 640;
  int out_height_ = 480;
};

}  // namespace platform
