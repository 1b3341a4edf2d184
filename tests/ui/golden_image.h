#pragma once

// Golden pictures: the frame buffer as an RGB PNG (zlib, filter 0 rows), compared pixel for
// pixel with a committed file. MORVANE_UPDATE_GOLDEN=1 rewrites the file instead.

#include <cstdint>
#include <string>
#include <vector>

class TDrawingInterface;

struct RgbImage {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // rows top-down, red first
};

RgbImage CaptureFrame(const TDrawingInterface& surface, int32_t left, int32_t top, int32_t width,
                      int32_t height);
std::vector<uint8_t> EncodeRgbPng(const RgbImage& image);
// Only the form EncodeRgbPng writes; false for anything else.
bool DecodeRgbPng(const std::vector<uint8_t>& bytes, RgbImage& image);
// Empty when the picture equals the golden file; else what differs (or that the file is
// missing). With the update flag set the file is written and the result is empty.
std::string CompareWithGolden(const RgbImage& image, const std::string& name);
