/*
 * Implements the software frame buffer: TDrawingInterface holds a zeroed block of 3 bytes per
 * pixel that SetPixel and GetPixel address through PixelOffset, and Present hands it to the
 * FramePresenter with the output size set by SetOutputSize. TCanvasPort either creates and owns
 * such a buffer covering a window rectangle or views part of one it does not own.
 */
#include "library/frame_buffer.h"

#include <algorithm>
#include <string>

#include "library/frame_presenter.h"
#include "library/log.h"

bool RedrawRequested = false;

namespace {
// Failed presentations tolerated before the player is told.
constexpr int32_t kSilentPresentFailures = 10;
}  // namespace

TDrawingInterface::TDrawingInterface(int16_t width, int16_t height, FramePresenter* window,
                                     int32_t dest_x, int32_t dest_y)
    : DestX(dest_x),
      DestY(dest_y),
      Width(std::max<int16_t>(width, 0)),
      Height(std::max<int16_t>(height, 0)),
      Window(window) {
  // Negative sizes were raised to 0 above, so the block is never sized from a negative product.
  Pixels.assign(static_cast<size_t>(Width) * Height * 3, 0);
  OutWidth = Width;
  OutHeight = Height;
  RowBytes = Width * 3;
  // The byte offset of the top row (y = 0), which is stored last because rows run bottom-up: for 4
  // x 3 pixels it is 24.
  LastRowOffset = Height > 0 ? Width * (Height - 1) * 3 : 0;
  Valid = true;
}

void TDrawingInterface::SetOutputSize(int16_t out_width, int16_t out_height, bool high_quality) {
  OutWidth = out_width;
  OutHeight = out_height;
  HighQuality = high_quality;
}

void TDrawingInterface::Clear() {
  std::fill(Pixels.begin(), Pixels.end(), 0);
}

bool TDrawingInterface::Present() {
  if (Window == nullptr) return true;
  if (Window->Present(Pixels.data(), Width, Height, OutWidth, OutHeight, HighQuality)) return true;
  ++ErrorCount;
  // A fresh block in case the old one was the trouble; the next frame redraws it anyway.
  std::vector<uint8_t>(Pixels.size(), 0).swap(Pixels);
  // The first kSilentPresentFailures failures pass quietly; the next one goes to the window as a
  // message and later ones only to the log.
  if (ErrorCount > kSilentPresentFailures) {
    std::string text = "The frame could not be shown.\nEncountered " + std::to_string(ErrorCount) +
                       " surface reallocation errors.";
    // Shown once; a box on every frame would make the client unusable.
    if (ErrorCount == kSilentPresentFailures + 1) {
      Window->ReportPresentFailure("GetLastError", text);
    } else {
      LogError("graphics", text);
    }
  }
  return false;
}

void TDrawingInterface::SetPixel(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  uint8_t* p = Pixels.data() + PixelOffset(x, y, Width, Height);
  // The high byte of the number goes first in memory, so blue leads and red, in the low byte,
  // comes last.
  p[0] = static_cast<uint8_t>(colour >> 16);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour);
}

uint32_t TDrawingInterface::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  const uint8_t* p = Pixels.data() + PixelOffset(x, y, Width, Height);
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

TCanvasPort::TCanvasPort(int16_t left, int16_t top, int16_t right, int16_t bottom,
                         FramePresenter* window)
    : owned_surface_(std::make_unique<TDrawingInterface>(static_cast<int16_t>(right - left),
                                                         static_cast<int16_t>(bottom - top), window,
                                                         left, top)) {
  // Surface points into owned_surface_, so it stays valid for as long as the port exists.
  Surface = owned_surface_.get();
  Width = Surface->Width;
  Height = Surface->Height;
}

TCanvasPort::TCanvasPort(TDrawingInterface* surface, int16_t x, int16_t y, int16_t width,
                         int16_t height)
    : Surface(surface), X(x), Y(y), Width(width), Height(height) {}
