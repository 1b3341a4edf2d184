/*
 * Shows the game's frame buffer in an SDL window and turns SDL events into the sink's calls. Each
 * Present uploads a frame into a streaming texture, records its native and output sizes, and draws
 * it into the rectangle CurrentPicture derives from them, the client size, the full-screen state
 * and the scaling mode; mouse positions are later mapped back through that same rectangle.
 */
#include "platform/sdl/sdl_window.h"

#include <cstdio>
#include <cstring>

#include "library/log.h"
#include "platform/sdl/key_translation.h"
#include "platform/text_encoding.h"

namespace platform {

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL_Quit shuts down every SDL subsystem; it runs after the texture, renderer and window are
  // released in reverse order of creation.
  SDL_Quit();
}

bool SdlWindow::Open(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.border == WindowBorder::kNone) flags |= SDL_WINDOW_BORDERLESS;
  if (options.border == WindowBorder::kResizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.stay_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // SDL expects UTF-8, so the code-page title is converted first.
  window_ = SDL_CreateWindow(Cp1252ToUtf8(options.title).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!window_) return false;
  // No vsync: the main loop paces itself and must not block in presentation.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // When no default renderer can be made, a software renderer is tried before giving up.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  // Until the first Present, mouse mapping assumes a picture of the window's requested size.
  native_width_ = out_width_ = options.width;
  native_height_ = out_height_ = options.height;
  // Text input is switched on so that SDL sends the text events the keyboard translator credits to
  // keys.
  SDL_StartTextInput();
  return true;
}

void SdlWindow::SetBorder(WindowBorder border) {
  if (!window_) return;
  SDL_SetWindowBordered(window_, border == WindowBorder::kNone ? SDL_FALSE : SDL_TRUE);
  // kNone gives a borderless fixed window, kResizable a bordered resizable one, and any other
  // value a bordered fixed one.
  SDL_SetWindowResizable(window_, border == WindowBorder::kResizable ? SDL_TRUE : SDL_FALSE);
}

bool SdlWindow::SetFullscreen(bool on) {
  if (!window_) return false;
  // Desktop full screen keeps the display mode; fullscreen_ changes only when SDL accepts the
  // switch, and it decides whether CurrentPicture letterboxes.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullscreen_ = on;
  return true;
}

bool SdlWindow::IsActive() {
  // Focus starts true and changes only inside ProcessEvents, so this reflects the last event pump.
  return focused_;
}

void SdlWindow::ClientSize(int& width, int& height) {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

bool SdlWindow::EnsureTexture(int width, int height) {
  // The texture is rebuilt only when the frame size changes; after a failed creation the stored
  // size is zero, so the next call tries again.
  if (texture_ && texture_width_ == width && texture_height_ == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, width,
                               height);
  texture_width_ = texture_ ? width : 0;
  texture_height_ = texture_ ? height : 0;
  return texture_ != nullptr;
}

Rect SdlWindow::CurrentPicture() const {
  int cw = 0, ch = 0;
  if (window_) SDL_GetWindowSize(window_, &cw, &ch);
  // Example: a 1920x1080 client and a 640x480 picture. Whole-factor takes min(3, 2) = 2 and draws
  // 1280x960 at (320, 60). Full-screen stretch finds 1920*480 > 1080*640 and draws 1440x1080 at
  // (240, 0).
  if (scaling_ == Scaling::kWholeFactor) {
    return WholeScaledRect(cw, ch, native_width_, native_height_);
  }
  return PictureRect(cw, ch, out_width_, out_height_, native_width_, native_height_, fullscreen_);
}

bool SdlWindow::Present(const uint8_t* pixels, int width, int height, int out_width, int out_height,
                        bool smooth) {
  if (!renderer_ || width <= 0 || height <= 0 || !EnsureTexture(width, height)) return false;
  native_width_ = width;
  native_height_ = height;
  out_width_ = out_width;
  out_height_ = out_height;

  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return false;
  // The frame buffer's rows run bottom-up; the texture's top-down.
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  auto* dst = static_cast<uint8_t*>(target);
  // Source rows lie width * 3 bytes apart, while destination rows lie pitch bytes apart, which can
  // be more; destination row 0 takes source row height - 1.
  for (int y = 0; y < height; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * pitch,
                pixels + static_cast<size_t>(height - 1 - y) * row_bytes, row_bytes);
  }
  SDL_UnlockTexture(texture_);

  Rect r = CurrentPicture();
  const bool native = !fullscreen_ && out_width == width && out_height == height;
  // Nearest-neighbour sampling serves a one-to-one windowed picture, unsmoothed output and
  // whole-factor scaling; only smooth stretched output is filtered linearly.
  const bool nearest = native || !smooth || scaling_ == Scaling::kWholeFactor;
  SDL_SetTextureScaleMode(texture_, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (SDL_RenderClear(renderer_) != 0) return false;
  SDL_Rect dest{r.x, r.y, r.w, r.h};
  if (SDL_RenderCopy(renderer_, texture_, nullptr, &dest) != 0) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlWindow::MapMouse(int x, int y, int& out_x, int& out_y) const {
  MapToPicture(CurrentPicture(), native_width_, native_height_, x, y, out_x, out_y);
}

void SdlWindow::ProcessEvents(WindowEventSink& sink) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (keyboard_.Translate(e, sink)) continue;
    switch (e.type) {
      case SDL_QUIT:
        sink.OnClose();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            sink.OnClose();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            sink.OnResize(e.window.data1, e.window.data2);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int x, y;
        // Client positions become frame-buffer pixels, clamped to the picture's edge when they
        // fall on a bar.
        MapMouse(e.button.x, e.button.y, x, y);
        // Only the left button is told apart; every other button reports as kOther.
        MouseButton b =
            e.button.button == SDL_BUTTON_LEFT ? MouseButton::kLeft : MouseButton::kOther;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          sink.OnMouseDown(b, x, y);
        } else {
          sink.OnMouseUp(b, x, y);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        int x, y;
        MapMouse(e.motion.x, e.motion.y, x, y);
        sink.OnMouseMove(x, y);
        break;
      }
      default:
        break;
    }
  }
}

void SdlWindow::ShowMessageBox(MessageIcon icon, const std::string& title,
                               const std::string& text) {
  Uint32 flags = icon == MessageIcon::kError     ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageIcon::kWarning ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
  std::string utf8_title = Cp1252ToUtf8(title);
  std::string utf8_text = Cp1252ToUtf8(text);
  // The message is logged first, so it is recorded even when SDL cannot show the box.
  LogInfo("message box", utf8_title + ": " + utf8_text);
  if (SDL_ShowSimpleMessageBox(flags, utf8_title.c_str(), utf8_text.c_str(), window_) != 0) {
    LogWarning("message box", SDL_GetError());
  }
}

void SdlWindow::OpenUrl(const std::string& url) {
  SDL_OpenURL(url.c_str());
}

}  // namespace platform
