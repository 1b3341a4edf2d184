#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/archive_writer.h"

// A colour as its three channels.
struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

// Transparent colour of interface, scenery and wall pictures, and the background of glyphs.
constexpr Rgb kKeyGreen{0, 255, 0};
// Ground tiles are drawn keyed on black: the area outside the diamond.
constexpr Rgb kBlack{0, 0, 0};

// 0x00BBGGRR, the form the archive stores.
inline uint32_t ColourValue(Rgb c) {
  return c.R | (c.G << 8) | (uint32_t{c.B} << 16);
}

// Mixes a and b; t 0..256 is b's share.
Rgb Mix(Rgb a, Rgb b, int32_t t);
// Scales the brightness by percent (100 unchanged), saturating.
Rgb Shade(Rgb c, int32_t percent);

// Deterministic pseudo-random numbers (splitmix64): art depends only on its seeds.
class TArtRandom {
 public:
  explicit TArtRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // 0 .. bound-1; 0 when bound <= 0.
  int32_t Below(int32_t bound);
  // lo .. hi inclusive.
  int32_t Range(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }

 private:
  uint64_t state_;
};

// Hash of a lattice point, 0..255.
uint8_t LatticeHash(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise 0..255 with the given cell size in pixels, wrapping every `period`
// cells so tiles and animation frames join without seams.
int32_t ValueNoise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed);

// An RGB picture under construction, rows top-down.
class TArtCanvas {
 public:
  TArtCanvas(int32_t width, int32_t height, Rgb fill);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb Get(int32_t x, int32_t y) const;
  // Writes are clipped to the picture.
  void Set(int32_t x, int32_t y, Rgb c);
  // Blends c over the pixel with alpha 0..255.
  void Blend(int32_t x, int32_t y, Rgb c, int32_t alpha);
  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb c);
  void Frame(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb c);
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c);
  void FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, Rgb c);
  // Copies `other` with its top-left at (x, y), skipping pixels of colour `key`.
  void Paste(const TArtCanvas& other, int32_t x, int32_t y, Rgb key);

  // The archive record: pixels as blue, green, red, rows bottom-up.
  ArchiveEntry ToEntry(uint16_t group, uint16_t id, const std::string& name, Rgb key) const;

 private:
  int32_t width_, height_;
  std::vector<Rgb> pixels_;
};
