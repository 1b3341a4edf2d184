/*
 * Colour arithmetic, seeded random numbers, hashed value noise and an RGB drawing canvas for
 * generating archive pictures. The random generator and the noise depend only on their seeds and
 * inputs, so a drawing repeats exactly. TArtCanvas stores rows top-down and clips every write to
 * its bounds. ToEntry converts a finished canvas into an archive record, bottom-up and in blue,
 * green, red order.
 */
#include "tools/artkit/art_canvas.h"

#include <algorithm>
#include <cstdlib>

Rgb Mix(Rgb a, Rgb b, int32_t t) {
  // With t clamped to 0..256, t = 256 returns b exactly, since (y * 256) >> 8 == y; t = 128 mixes
  // 0 and 200 into 100.
  t = std::clamp(t, 0, 256);
  auto mix = [t](int32_t x, int32_t y) {
    return static_cast<uint8_t>((x * (256 - t) + y * t) >> 8);
  };
  return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)};
}

Rgb Shade(Rgb c, int32_t percent) {
  auto s = [percent](int32_t v) {
    // Channels are clamped, so percent 150 on 200 gives 255 and a negative percent gives 0.
    return static_cast<uint8_t>(std::clamp(v * percent / 100, 0, 255));
  };
  return {s(c.R), s(c.G), s(c.B)};
}

uint64_t TArtRandom::Next() {
  // Each call advances the state by a fixed constant and then scrambles it, so a given seed always
  // yields the same sequence.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int32_t TArtRandom::Below(int32_t bound) {
  if (bound <= 0) return 0;
  return static_cast<int32_t>(Next() % static_cast<uint64_t>(bound));
}

uint8_t LatticeHash(int32_t x, int32_t y, uint32_t seed) {
  // The coordinates are multiplied as uint32_t, so negative coordinates and overflow wrap with
  // defined results.
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<uint8_t>(h >> 8);
}

int32_t ValueNoise(int32_t x, int32_t y, int32_t cell, int32_t period, uint32_t seed) {
  // Clamping to at least 1 keeps the divisions and the modulo below from using zero.
  cell = std::max(cell, 1);
  period = std::max(period, 1);
  const int32_t cx = x / cell, cy = y / cell;
  // fx and fy are the position inside the cell scaled to 0..255; for example, cell 16 and x 40
  // give cx 2 and fx 128.
  const int32_t fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
  auto at = [&](int32_t i, int32_t j) {
    // Lattice indices are reduced into 0..period - 1, so index period hashes like index 0 and the
    // noise repeats every period * cell pixels.
    return int32_t{
        LatticeHash(((i % period) + period) % period, ((j % period) + period) % period, seed)};
  };
  const int32_t top = at(cx, cy) * (256 - fx) + at(cx + 1, cy) * fx;
  const int32_t bottom = at(cx, cy + 1) * (256 - fx) + at(cx + 1, cy + 1) * fx;
  // Each blend step multiplies by up to 256, so the combined result carries a factor of 65536,
  // which >> 16 removes to give 0..255.
  return (top * (256 - fy) + bottom * fy) >> 16;
}

// A negative size becomes 0, giving an empty canvas on which every draw is clipped away.
TArtCanvas::TArtCanvas(int32_t width, int32_t height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Rgb TArtCanvas::Get(int32_t x, int32_t y) const {
  // Reads outside the canvas return the default Rgb, black.
  if (!Inside(x, y)) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void TArtCanvas::Set(int32_t x, int32_t y, Rgb c) {
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void TArtCanvas::Blend(int32_t x, int32_t y, Rgb c, int32_t alpha) {
  if (!Inside(x, y)) return;
  Rgb& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // alpha + (alpha >> 7) maps 255 to 256, so full alpha replaces the pixel; 127 stays 127.
  p = Mix(p, c, alpha + (alpha >> 7));
}

void TArtCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb c) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  // Right and bottom are exclusive and clipped to the canvas; when left >= right or top >= bottom,
  // nothing is filled.
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void TArtCanvas::Frame(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb c) {
  // Four one-pixel strips along the inside of the rectangle; the corners are written twice.
  FillRect(left, top, right, top + 1, c);
  FillRect(left, bottom - 1, right, bottom, c);
  FillRect(left, top, left + 1, bottom, c);
  FillRect(right - 1, top, right, bottom, c);
}

void TArtCanvas::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb c) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Error-term line stepping that draws both endpoints in any direction; each point goes through
  // Set, so it is clipped.
  int32_t err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TArtCanvas::FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  for (int32_t y = -ry; y <= ry; ++y) {
    for (int32_t x = -rx; x <= rx; ++x) {
      // 64-bit products keep x² * ry² from overflowing. With rx = ry = 1 only the centre and its
      // four neighbours pass, while (1, 1) gives 2 > 1.
      if (int64_t{x} * x * ry * ry + int64_t{y} * y * rx * rx <= int64_t{rx} * rx * ry * ry)
        Set(cx + x, cy + y, c);
    }
  }
}

void TArtCanvas::Paste(const TArtCanvas& other, int32_t x, int32_t y, Rgb key) {
  for (int32_t j = 0; j < other.height_; ++j) {
    for (int32_t i = 0; i < other.width_; ++i) {
      const Rgb c = other.Get(i, j);
      // Rgb defines == but not !=, hence the negation.
      if (!(c == key)) Set(x + i, y + j, c);
    }
  }
}

ArchiveEntry TArtCanvas::ToEntry(uint16_t group, uint16_t id, const std::string& name,
                                 Rgb key) const {
  ArchiveEntry e;
  e.Width = static_cast<int16_t>(width_);
  e.Height = static_cast<int16_t>(height_);
  e.ColourKey = ColourValue(key);
  e.Group = group;
  e.Id = id;
  e.Name = name;
  e.Pixels.resize(static_cast<size_t>(width_) * height_ * 3);
  uint8_t* out = e.Pixels.data();
  // Rows are emitted from the bottom of the canvas up, matching the archive's row order.
  for (int32_t y = height_ - 1; y >= 0; --y) {
    for (int32_t x = 0; x < width_; ++x) {
      const Rgb c = pixels_[static_cast<size_t>(y) * width_ + x];
      *out++ = c.B;
      *out++ = c.G;
      *out++ = c.R;
    }
  }
  return e;
}
