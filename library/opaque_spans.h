#pragma once

#include <cstdint>
#include <vector>

// The runs of visible (non-key) pixels of each row of a picture, so that a colour-keyed draw
// copies whole runs instead of testing every pixel.
struct OpaqueRun {
  uint16_t Begin = 0;  // first visible column
  uint16_t End = 0;    // one past the last
};

class OpaqueSpans {
 public:
  // Scans a width x height picture (rows bottom-up, 3 bytes a pixel) for runs of pixels other
  // than `key`. A picture too speckled for runs to pay (more than one run per kPixelsPerRun
  // pixels, or one a row for thin pictures) keeps none and reports Usable() false; that bounds
  // the runs' memory to about a third of the picture's.
  OpaqueSpans(const uint8_t* pixels, int32_t width, int32_t height, uint32_t key);

  bool Usable() const { return usable_; }
  // The runs of row y (counted down from the top), in increasing order; y must be in range.
  const OpaqueRun* RowBegin(int32_t y) const { return runs_.data() + row_start_[y]; }
  const OpaqueRun* RowEnd(int32_t y) const { return runs_.data() + row_start_[y + 1]; }

  // What the runs were made from, so a stale set is recognised.
  bool Describes(const uint8_t* pixels, int32_t width, int32_t height, uint32_t key) const {
    return pixels == pixels_ && width == width_ && height == height_ && key == key_;
  }

  static constexpr int64_t kPixelsPerRun = 4;

 private:
  const uint8_t* pixels_;
  int32_t width_, height_;
  uint32_t key_;
  bool usable_ = false;
  std::vector<uint32_t> row_start_;  // height + 1 offsets into runs_
  std::vector<OpaqueRun> runs_;
};
