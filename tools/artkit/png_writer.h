#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB PNG of the picture (rows top-down, 3 bytes per pixel, red first). Empty when
// the size and the pixels disagree.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb);
bool WritePng(const std::string& file_name, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgb);
// The same with an alpha channel (4 bytes per pixel, red first, alpha last).
std::vector<uint8_t> EncodePngRgba(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
bool WritePngRgba(const std::string& file_name, int32_t width, int32_t height,
                  const std::vector<uint8_t>& rgba);
