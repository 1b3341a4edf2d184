/*
 * Paints the application icon into an RGBA byte buffer of size × size pixels. IconCanvas holds the
 * buffer, and each Fill call tests a shape predicate at sixteen points per pixel. The predicate
 * works in unit coordinates, 0..1 across the icon with y growing downward. Each fill blends over
 * what earlier fills left, so call order sets the layering. BuildIconRgba layers the backing
 * square, tile, tower and banner, then moves the buffer out with Take.
 */
#include "tools/artkit/icon_art.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

class IconCanvas {
 public:
  // Starts fully transparent: four zero bytes per pixel, rows top-down.
  explicit IconCanvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size * 4, 0) {}

  // Blends `c` over the pixel with the given coverage 0..1.
  void Blend(int x, int y, Rgba c, double coverage) {
    // Off-canvas points and zero coverage leave the buffer untouched.
    if (x < 0 || y < 0 || x >= size_ || y >= size_ || coverage <= 0) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * size_ + x) * 4];
    // Source-over with unpremultiplied colour: the effective alpha is coverage times the colour's
    // alpha, and the result alpha adds whatever the pixel below keeps. For example, 0.5 over an
    // opaque pixel gives 1.0, and over a transparent one gives 0.5.
    const double a = std::min(1.0, coverage) * c.a / 255.0;
    const double below = p[3] / 255.0;
    const double out = a + below * (1 - a);
    // Both layers transparent: nothing to write, and this avoids dividing by zero in mix.
    if (out <= 0) return;
    auto mix = [&](uint8_t top, uint8_t bottom) {
      // Channels are weighted by each layer's share of the result alpha. A soft edge over
      // transparency therefore keeps its full colour and carries the softness in alpha only.
      return static_cast<uint8_t>(std::lround((top * a + bottom * below * (1 - a)) / out));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(out * 255));
  }

  // Fills the points where `inside(x, y)` holds, 4 x 4 samples per pixel for soft edges.
  template <typename Inside>
  void Fill(Rgba c, Inside inside) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            // Sample centres sit at quarter-pixel offsets and are divided by size, so one
            // predicate fits every icon size. For example, 9 of 16 hits blend at 0.5625.
            hits += inside((x + (sx + 0.5) / 4) / size_, (y + (sy + 0.5) / 4) / size_) ? 1 : 0;
          }
        }
        Blend(x, y, c, hits / 16.0);
      }
    }
  }

  // Leaves the canvas empty; fill nothing after this.
  std::vector<uint8_t> Take() { return std::move(pixels_); }

 private:
  int size_;
  std::vector<uint8_t> pixels_;
};

bool InRoundedSquare(double x, double y, double margin, double radius) {
  // Clamping to the rectangle of corner centres gives distance 0 inside it; near a corner, the
  // distance to that corner's centre decides, which rounds the corner with `radius`.
  const double cx = std::clamp(x, margin + radius, 1 - margin - radius);
  const double cy = std::clamp(y, margin + radius, 1 - margin - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A diamond of half-width w and half-height h around (cx, cy).
bool InDiamond(double x, double y, double cx, double cy, double w, double h) {
  return std::abs(x - cx) / w + std::abs(y - cy) / h <= 1;
}

}  // namespace

std::vector<uint8_t> BuildIconRgba(int size) {
  IconCanvas icon(size);
  // An outer dark border (margin 0.03) under a lighter face inset to 0.07.
  icon.Fill({24, 30, 44, 255},
            [](double x, double y) { return InRoundedSquare(x, y, 0.03, 0.16); });
  icon.Fill({52, 66, 92, 255},
            [](double x, double y) { return InRoundedSquare(x, y, 0.07, 0.13); });
  // The tile: its darker side faces, then the grass top.
  icon.Fill({92, 64, 38, 255}, [](double x, double y) {
    // The same diamond shifted 0.07 down, kept below y 0.62, so a brown band shows beneath the
    // grass top.
    return InDiamond(x, y - 0.07, 0.5, 0.66, 0.38, 0.19) && y > 0.62;
  });
  icon.Fill({86, 156, 64, 255},
            [](double x, double y) { return InDiamond(x, y, 0.5, 0.66, 0.38, 0.19); });
  icon.Fill({118, 184, 84, 255}, [](double x, double y) {
    // The fractional part of a slanted linear function makes diagonal stripes; 18% of each period
    // is lit.
    return InDiamond(x, y, 0.5, 0.66, 0.38, 0.19) && std::fmod(x * 23 + y * 41, 1.0) < 0.18;
  });
  // The tower: wall, lit side, battlements and a red banner on its pole.
  icon.Fill({186, 180, 168, 255},
            [](double x, double y) { return x > 0.40 && x < 0.60 && y > 0.30 && y < 0.68; });
  // The wall's right half, darker.
  icon.Fill({150, 144, 134, 255},
            [](double x, double y) { return x > 0.50 && x < 0.60 && y > 0.30 && y < 0.68; });
  icon.Fill({186, 180, 168, 255}, [](double x, double y) {
    // Alternate 0.06-wide steps from x 0.38 form the merlons.
    return y > 0.25 && y <= 0.31 && x > 0.38 && x < 0.62 && std::fmod((x - 0.38) / 0.06, 2.0) < 1.0;
  });
  // The door.
  icon.Fill({40, 32, 28, 255},
            [](double x, double y) { return x > 0.47 && x < 0.53 && y > 0.52 && y < 0.68; });
  // The pole.
  icon.Fill({70, 60, 50, 255},
            [](double x, double y) { return x > 0.495 && x < 0.515 && y > 0.10 && y < 0.26; });
  icon.Fill({200, 40, 36, 255}, [](double x, double y) {
    // The bottom edge rises 0.2 per unit of x, so the banner tapers away from the pole.
    return x >= 0.515 && x < 0.66 && y > 0.11 && y < 0.19 - (x - 0.515) * 0.2;
  });
  return icon.Take();
}
