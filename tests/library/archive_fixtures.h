#pragma once

#include <string>
#include <vector>

#include "library/archive_writer.h"
#include "library/text.h"

// Small archives built with the writer.
namespace archive_fixtures {

constexpr uint32_t kKey = 0x00FF00;

// A w x h picture whose pixel (x, y) has blue = x + seed, green = y, red = 0x40.
inline ArchiveEntry Picture(uint16_t group, uint16_t id, std::string name, int16_t w, int16_t h,
                            uint8_t seed = 0) {
  ArchiveEntry e;
  e.Width = w;
  e.Height = h;
  e.ColourKey = kKey;
  e.Group = group;
  e.Id = id;
  e.Name = std::move(name);
  e.Pixels.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = e.Pixels.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 3;
      p[0] = static_cast<uint8_t>(x + seed);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 0x40;
    }
  }
  return e;
}

// Every glyph the client needs: 2 x 3 pictures, black with a key-coloured right column.
inline void AddAllGlyphs(TArchiveWriter& writer) {
  for (int font = 0; font < kFontCount; ++font) {
    for (int code = 32; code <= 255; ++code) {
      ArchiveEntry g = Picture(26, static_cast<uint16_t>(font * 256 + code),
                               kFontNames[font] + std::to_string(code), 2, 3);
      for (size_t i = 0; i < g.Pixels.size(); i += 6) {
        g.Pixels[i] = g.Pixels[i + 1] = g.Pixels[i + 2] = 0;
        g.Pixels[i + 3] = 0x00;
        g.Pixels[i + 4] = 0xFF;
        g.Pixels[i + 5] = 0x00;
      }
      writer.Add(g, code % 7 == 0);
    }
  }
}

}  // namespace archive_fixtures
