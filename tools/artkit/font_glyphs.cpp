#include "tools/artkit/font_glyphs.h"

#include <algorithm>

#include "library/archive.h"
#include "library/text.h"
#include "tools/artkit/font_face.h"

namespace {

// The number in a font's name is its size in points on a 96-dpi screen, the size the layouts
// were drawn for.
constexpr int32_t kPoints[kFontCount] = {8, 10, 11, 12, 16, 24, 8, 10, 11, 12, 14, 16, 24, 7};

bool IsWideFont(int32_t font) {
  return kFontNames[font][0] == 'v';
}

// Chosen by looking at every size. DejaVu's own instructions keep its stems even and the dot
// of i and j apart from the stem at 11 px, which the autohinter merges. Liberation's own
// instructions thin its bold stems to one pixel, so the autohinter fits it, vertically only,
// which keeps the advances the font was designed with.
Hinting FontHinting(int32_t font) {
  return IsWideFont(font) ? Hinting::kNative : Hinting::kAutoLight;
}

// In 64ths of a pixel. Cutting the coverage at half leaves Liberation's 1.3-pixel bold stems
// one pixel wide at 11 px and unevenly wide above; a little more outline on the right keeps
// them two pixels. At 9 px the stems are one pixel either way, and widening only clogs the
// counters.
int32_t FontWidening(int32_t font) {
  return !IsWideFont(font) && FontPixelSize(font) >= 11 ? 12 : 0;
}

// Coverage at or above this is ink; the glyphs are one-bit shapes on the key colour.
constexpr uint8_t kInkThreshold = 128;

ArtItem MakeGlyph(TFontFace& face, int32_t font, int32_t code) {
  const int32_t ascent = face.Ascent();
  const int32_t height = std::max(ascent + face.Descent(), 1);
  RenderedGlyph glyph;
  if (!face.Render(Cp1252ToUnicode(static_cast<uint8_t>(code)), FontHinting(font), glyph,
                   FontWidening(font))) {
    glyph = {};
  }
  // A hairline that straddles two rows (the underscore at 9 px) covers no pixel enough to
  // pass the threshold; its strongest pixels are kept instead of losing the shape.
  const uint8_t peak =
      glyph.Coverage.empty() ? 0 : *std::max_element(glyph.Coverage.begin(), glyph.Coverage.end());
  const uint8_t threshold = std::max<uint8_t>(std::min(kInkThreshold, peak), 1);
  auto ink = [&](int32_t i, int32_t j) {
    return glyph.Coverage[static_cast<size_t>(j) * glyph.Width + i] >= threshold;
  };
  // The columns that hold ink once the coverage is thresholded.
  int32_t first = glyph.Width, last = -1;
  for (int32_t j = 0; j < glyph.Rows; ++j) {
    for (int32_t i = 0; i < glyph.Width; ++i) {
      if (ink(i, j)) {
        first = std::min(first, i);
        last = std::max(last, i);
      }
    }
  }
  // A picture is one advance wide, so ink hanging over either side would be cut off: it moves
  // inside, and a shape wider than its advance widens the picture.
  const int32_t ink_width = std::max(last - first + 1, 0);
  const int32_t width = std::max({glyph.Advance, ink_width, 1});
  const int32_t shift = std::clamp(glyph.Left + first, 0, width - ink_width) - first;
  TArtCanvas canvas(width, height, kKeyGreen);
  for (int32_t j = 0; j < glyph.Rows; ++j) {
    for (int32_t i = 0; i < glyph.Width; ++i) {
      if (ink(i, j)) canvas.Set(shift + i, ascent - glyph.Top + j, kBlack);
    }
  }
  const std::string name = kFontNames[font] + std::to_string(code);
  ArtItem item;
  item.Entry =
      canvas.ToEntry(kGlyphGroup, static_cast<uint16_t>(font * 256 + code), name, kKeyGreen);
  // The wide fonts exercise the compressed path of the reader.
  item.Compress = IsWideFont(font);
  item.Purpose = std::string("font ") + kFontNames[font] + ", " + std::to_string(kPoints[font]) +
                 " pt at " + std::to_string(FontPixelSize(font)) + " px " +
                 (IsWideFont(font) ? "DejaVu Sans Bold" : "Liberation Sans Bold");
  return item;
}

}  // namespace

FontSources DefaultFontSources() {
  return {MORVANE_SANS_FONT, MORVANE_WIDE_FONT};
}

int32_t FontPixelSize(int32_t font) {
  if (font < 0 || font >= kFontCount) return 0;
  return (kPoints[font] * 96 + 36) / 72;  // rounded to the nearest pixel
}

bool MakeFontGlyphs(const FontSources& sources, ArtItems& out) {
  auto sans = TFontFace::Open(sources.Sans);
  auto wide = TFontFace::Open(sources.Wide);
  if (sans == nullptr || wide == nullptr) return false;
  for (int32_t font = 0; font < kFontCount; ++font) {
    TFontFace& face = IsWideFont(font) ? *wide : *sans;
    if (!face.SetPixelSize(FontPixelSize(font))) return false;
    for (int32_t code = 32; code <= 255; ++code) out.push_back(MakeGlyph(face, font, code));
  }
  return true;
}
