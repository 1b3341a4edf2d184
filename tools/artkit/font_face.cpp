/*
 * Wraps one FreeType face for rendering glyphs and measuring or drawing Windows-1252 text. Open
 * creates the FreeType library and face inside a Handles object, which the TFontFace owns and
 * frees in order. SetPixelSize sets the size that Ascent, Descent and Render then read. Render
 * loads and hints a glyph, can widen its outline, renders it, and copies the result into one
 * coverage byte per pixel. TextWidth and DrawText send each byte through Cp1252ToUnicode and
 * render it with native hinting.
 */
#include "tools/artkit/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

uint32_t Cp1252ToUnicode(uint8_t code) {
  static constexpr uint16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Only bytes 0x80..0x9F use the table; every other byte equals its Unicode code point.
  if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
  return code;
}

struct TFontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library, so it is freed first.
  ~Handles() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

TFontFace::TFontFace(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
TFontFace::~TFontFace() = default;

std::unique_ptr<TFontFace> TFontFace::Open(const std::string& path) {
  auto handles = std::make_unique<Handles>();
  // On either failure the unique_ptr frees whatever Handles already holds.
  if (FT_Init_FreeType(&handles->library) != 0) return nullptr;
  if (FT_New_Face(handles->library, path.c_str(), 0, &handles->face) != 0) return nullptr;
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<TFontFace>(new TFontFace(std::move(handles)));
}

bool TFontFace::SetPixelSize(int32_t pixels) {
  // Zero or negative sizes are refused before FreeType is called. A width of 0 tells FreeType to
  // use the height for both.
  return pixels > 0 && FT_Set_Pixel_Sizes(handles_->face, 0, static_cast<FT_UInt>(pixels)) == 0;
}

int32_t TFontFace::Ascent() const {
  // Metrics are in 64ths of a pixel; adding 63 before the shift rounds up, so 700 becomes 11
  // pixels.
  return static_cast<int32_t>((handles_->face->size->metrics.ascender + 63) >> 6);
}

int32_t TFontFace::Descent() const {
  // The descender is negative, so it is negated before rounding up in the same way.
  return static_cast<int32_t>((-handles_->face->size->metrics.descender + 63) >> 6);
}

namespace {

// The load target must match the render mode chosen below. Only kAutoLight forces the autohinter
// in place of the face's own instructions.
FT_Int32 LoadFlags(Hinting hinting) {
  switch (hinting) {
    case Hinting::kNative:
      return FT_LOAD_TARGET_NORMAL;
    case Hinting::kMono:
      return FT_LOAD_TARGET_MONO;
    case Hinting::kAutoLight:
      return FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
  }
  return FT_LOAD_TARGET_NORMAL;
}

FT_Render_Mode RenderMode(Hinting hinting) {
  switch (hinting) {
    case Hinting::kMono:
      return FT_RENDER_MODE_MONO;
    case Hinting::kAutoLight:
      return FT_RENDER_MODE_LIGHT;
    case Hinting::kNative:
      break;
  }
  return FT_RENDER_MODE_NORMAL;
}

}  // namespace

bool TFontFace::Render(uint32_t code_point, Hinting hinting, RenderedGlyph& out, int32_t widen) {
  FT_Face face = handles_->face;
  // Index 0 is the face's missing-glyph box. FreeType also returns 0 for code points the face
  // lacks, so they render as that box.
  const FT_UInt index = code_point == 0 ? 0 : FT_Get_Char_Index(face, code_point);
  if (FT_Load_Glyph(face, index, LoadFlags(hinting)) != 0) return false;
  // The widening comes after hinting, so the advance stays the hinted one.
  if (widen != 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
      FT_Outline_EmboldenXY(&face->glyph->outline, widen, 0) != 0) {
    return false;
  }
  if (FT_Render_Glyph(face->glyph, RenderMode(hinting)) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // The advance is rounded to the nearest pixel: 416/64 = 6.5 becomes (416 + 32) >> 6 = 7.
  out.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  out.Left = slot->bitmap_left;
  out.Top = slot->bitmap_top;
  out.Width = static_cast<int32_t>(bitmap.width);
  out.Rows = static_cast<int32_t>(bitmap.rows);
  // Clearing to zero makes each call overwrite any earlier glyph in out. Pixel modes other than
  // mono and grey stay empty.
  out.Coverage.assign(static_cast<size_t>(out.Width) * out.Rows, 0);
  for (int32_t y = 0; y < out.Rows; ++y) {
    // Rows are pitch bytes apart, which can be more than one byte per pixel.
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int32_t x = 0; x < out.Width; ++x) {
      uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono bitmaps pack eight pixels per byte with the leftmost in the high bit; each set bit
        // becomes full coverage.
        value = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = row[x];
      }
      out.Coverage[static_cast<size_t>(y) * out.Width + x] = value;
    }
  }
  return true;
}

int32_t TFontFace::TextWidth(std::string_view text) {
  int32_t width = 0;
  RenderedGlyph glyph;
  for (char ch : text) {
    // A character that fails to render adds no width, matching DrawText, which skips it without
    // moving the pen.
    if (Render(Cp1252ToUnicode(static_cast<uint8_t>(ch)), Hinting::kNative, glyph))
      width += glyph.Advance;
  }
  return width;
}

void TFontFace::DrawText(TArtCanvas& canvas, int32_t x, int32_t baseline, std::string_view text,
                         Rgb colour) {
  RenderedGlyph glyph;
  for (char ch : text) {
    if (!Render(Cp1252ToUnicode(static_cast<uint8_t>(ch)), Hinting::kNative, glyph)) continue;
    for (int32_t j = 0; j < glyph.Rows; ++j) {
      for (int32_t i = 0; i < glyph.Width; ++i) {
        const uint8_t a = glyph.Coverage[static_cast<size_t>(j) * glyph.Width + i];
        // Top counts up from the baseline to the bitmap's top row, so row j lies at baseline - Top
        // + j. Coverage is the blend amount, and empty pixels are skipped.
        if (a != 0) canvas.Blend(x + glyph.Left + i, baseline - glyph.Top + j, colour, a);
      }
    }
    x += glyph.Advance;
  }
}
