/*
 * Scans each row left to right, skips key-coloured pixels and stores each remaining stretch as a
 * run. After every row, row_start_ records the running run count, so row y's runs lie between
 * entries y and y + 1. Passing the run budget empties both vectors and leaves usable_ false.
 */
#include "library/opaque_spans.h"

#include <algorithm>

#include "library/frame_buffer.h"

OpaqueSpans::OpaqueSpans(const uint8_t* pixels, int32_t width, int32_t height, uint32_t key)
    : pixels_(pixels), width_(width), height_(height), key_(key & 0xFFFFFF) {
  // Columns are stored in 16 bits; pictures are at most 32767 wide.
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 0xFFFF) return;
  // One run a row is always allowed: thin pictures have few pixels per row.
  const int64_t max_runs =
      std::max<int64_t>(static_cast<int64_t>(width) * height / kPixelsPerRun, height);
  const uint8_t k0 = static_cast<uint8_t>(key_ >> 16);
  const uint8_t k1 = static_cast<uint8_t>(key_ >> 8);
  const uint8_t k2 = static_cast<uint8_t>(key_);
  row_start_.reserve(static_cast<size_t>(height) + 1);
  row_start_.push_back(0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + PixelOffset(0, y, width, height);
    auto is_key = [&](int32_t x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 3;
      return p[0] == k0 && p[1] == k1 && p[2] == k2;
    };
    for (int32_t x = 0; x < width;) {
      while (x < width && is_key(x)) ++x;
      if (x == width) break;
      const int32_t begin = x;
      while (x < width && !is_key(x)) ++x;
      if (static_cast<int64_t>(runs_.size()) >= max_runs) {
        // Assigning empty vectors also gives back their storage.
        runs_ = {};
        row_start_ = {};
        return;
      }
      runs_.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
    }
    // Pushed for rows without runs too, which gives them an empty range.
    row_start_.push_back(static_cast<uint32_t>(runs_.size()));
  }
  runs_.shrink_to_fit();
  usable_ = true;
}
