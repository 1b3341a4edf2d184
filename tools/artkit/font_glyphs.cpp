#include "tools/artkit/font_glyphs.h"

#include <algorithm>

#include "library/archive.h"
#include "library/text.h"
#include "tools/artkit/font_face.h"

namespace {

constexpr int32_t kPixelSizes[kFontCount] = {8, 10, 11, 12, 16, 24, 8, 10, 11, 12, 14, 16, 24, 7};

bool IsWideFont(int32_t font) {
  return kFontNames[font][0] == 'v';
}

ArtItem MakeGlyph(TFontFace& face, int32_t font, int32_t code) {
  const int32_t ascent = face.Ascent();
  const int32_t height = std::max(ascent + face.Descent(), 1);
  RenderedGlyph glyph;
  if (!face.Render(Cp1252ToUnicode(static_cast<uint8_t>(code)), true, glyph)) glyph = {};
  const int32_t width = std::max(glyph.Advance, 1);
  TArtCanvas canvas(width, height, kKeyGreen);
  for (int32_t j = 0; j < glyph.Rows; ++j) {
    for (int32_t i = 0; i < glyph.Width; ++i) {
      if (glyph.Coverage[static_cast<size_t>(j) * glyph.Width + i] >= 128)
        canvas.Set(glyph.Left + i, ascent - glyph.Top + j, kBlack);
    }
  }
  const std::string name = kFontNames[font] + std::to_string(code);
  ArtItem item;
  item.Entry =
      canvas.ToEntry(kGlyphGroup, static_cast<uint16_t>(font * 256 + code), name, kKeyGreen);
  // The wide fonts exercise the compressed path of the reader.
  item.Compress = IsWideFont(font);
  item.Purpose = std::string("font ") + kFontNames[font] + ", " +
                 std::to_string(kPixelSizes[font]) + " px " +
                 (IsWideFont(font) ? "DejaVu Sans Bold" : "Liberation Sans Bold");
  return item;
}

}  // namespace

FontSources DefaultFontSources() {
  return {MORVANE_SANS_FONT, MORVANE_WIDE_FONT};
}

int32_t FontPixelSize(int32_t font) {
  return font >= 0 && font < kFontCount ? kPixelSizes[font] : 0;
}

bool MakeFontGlyphs(const FontSources& sources, ArtItems& out) {
  auto sans = TFontFace::Open(sources.Sans);
  auto wide = TFontFace::Open(sources.Wide);
  if (sans == nullptr || wide == nullptr) return false;
  for (int32_t font = 0; font < kFontCount; ++font) {
    TFontFace& face = IsWideFont(font) ? *wide : *sans;
    if (!face.SetPixelSize(kPixelSizes[font])) return false;
    for (int32_t code = 32; code <= 255; ++code) out.push_back(MakeGlyph(face, font, code));
  }
  return true;
}
