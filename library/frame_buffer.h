#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class FramePresenter;

// Pixels everywhere in the engine: 3 bytes each (blue, green, red), rows bottom-up, no row
// padding. A colour given as one number is 0x00BBGGRR (red in the low byte).

// Byte offset of pixel (x, y), y counted down from the top, in a width x height image.
inline int64_t PixelOffset(int32_t x, int32_t y, int32_t width, int32_t height) {
  return (static_cast<int64_t>(height) - 1 - y) * width * 3 + static_cast<int64_t>(x) * 3;
}

// The software frame buffer and its presentation in the one window.
class TDrawingInterface {
 public:
  // `window` may be null (nothing is presented then); it must outlive the buffer.
  TDrawingInterface(int16_t width, int16_t height, FramePresenter* window, int32_t dest_x = 0,
                    int32_t dest_y = 0);

  void SetOutputSize(int16_t out_width, int16_t out_height, bool high_quality);
  void Clear();
  // Returns false when the window refused the frame.
  bool Present();
  // Nothing to refresh: the platform window keeps its own drawing state across re-creation.
  void RefreshDeviceContext() {}

  // Writes the colour (0x00BBGGRR) at (x, y); ignored outside the buffer.
  void SetPixel(int32_t x, int32_t y, uint32_t colour);
  // The colour at (x, y) as 0x00BBGGRR; 0 outside the buffer.
  uint32_t GetPixel(int32_t x, int32_t y) const;

  int32_t ErrorCount = 0;
  std::vector<uint8_t> Pixels;
  int32_t DestX = 0, DestY = 0;
  bool Valid = false;
  int16_t Width = 0, Height = 0;
  int16_t OutWidth = 0, OutHeight = 0;
  bool HighQuality = false;
  int32_t RowBytes = 0;
  int32_t LastRowOffset = 0;
  FramePresenter* Window = nullptr;
};

// A rectangular drawing target on a frame buffer; sprites and text draw into ports only.
class TCanvasPort {
 public:
  // Makes a frame buffer of (right - left) x (bottom - top) shown at (left, top) of the window
  // and a port that covers all of it. The port owns that buffer.
  TCanvasPort(int16_t left, int16_t top, int16_t right, int16_t bottom, FramePresenter* window);
  // A port on part of an existing surface (not owned).
  TCanvasPort(TDrawingInterface* surface, int16_t x, int16_t y, int16_t width, int16_t height);

  TDrawingInterface* Surface = nullptr;
  int16_t X = 0, Y = 0;
  int16_t Width = 0, Height = 0;

 private:
  std::unique_ptr<TDrawingInterface> owned_surface_;
};

// Set by RequestRedraw; the main loop redraws on its next pass and clears it.
extern bool RedrawRequested;
inline void RequestRedraw() {
  RedrawRequested = true;
}
