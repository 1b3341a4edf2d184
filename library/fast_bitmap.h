#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A complete 24-bit BMP file in memory, written pixel by pixel; used for screenshots.
class TFastBitmap {
 public:
  // Result codes of SaveToFile.
  enum : int32_t { kSaved = 0, kNotAllocated = 1, kExists = 2, kWriteFailed = 3 };

  // Sizes the image and writes the 54-byte header; pixel bytes start black.
  void SetSize(uint16_t width, uint16_t height);
  // Writes the bytes blue, green, red at (x, y), y counted down from the top; ignored outside.
  void SetPixel(uint16_t x, uint16_t y, uint8_t blue, uint8_t green, uint8_t red);
  // Creates the file exclusively: an existing file or link of that name is never replaced,
  // and the content appears under the name only once it is complete.
  int32_t SaveToFile(const std::string& file_name) const;

  uint16_t Width = 0, Height = 0;
  std::vector<uint8_t> Image;
  bool Allocated = false;
  int32_t RowBytes = 0;
};
