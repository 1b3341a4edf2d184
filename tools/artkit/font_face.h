#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artkit/art_canvas.h"

// The Unicode code point of a Windows-1252 byte; 0 for the five bytes it leaves undefined.
uint32_t Cp1252ToUnicode(uint8_t code);

// A glyph's coverage, one byte per pixel (0 none .. 255 full), placed relative to the pen.
struct RenderedGlyph {
  int32_t Advance = 0;          // whole pixels
  int32_t Left = 0, Top = 0;    // bitmap offset from the pen position and the baseline
  int32_t Width = 0, Rows = 0;  // bitmap size
  std::vector<uint8_t> Coverage;
};

// How outlines are fitted to the pixel grid before rendering.
enum class Hinting {
  kNative,     // the face's own instructions, grey coverage
  kMono,       // the face's own instructions for one-bit output
  kAutoLight,  // FreeType's autohinter, vertical only, grey coverage
};

// One FreeType face at one pixel size.
class TFontFace {
 public:
  // Null when FreeType cannot open the file.
  static std::unique_ptr<TFontFace> Open(const std::string& path);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  // Pixel size of the em square.
  bool SetPixelSize(int32_t pixels);
  // Whole pixels above and below the baseline of the current size.
  int32_t Ascent() const;
  int32_t Descent() const;

  // Code point 0 gives the face's missing-character box. `widen` grows the outline to the
  // right by that many 64ths of a pixel without changing the advance, which is rounded to
  // whole pixels here, once per glyph.
  bool Render(uint32_t code_point, Hinting hinting, RenderedGlyph& out, int32_t widen = 0);

  // Width of a Windows-1252 text in pixels.
  int32_t TextWidth(std::string_view text);
  // Draws a Windows-1252 text anti-aliased with its baseline at y.
  void DrawText(TArtCanvas& canvas, int32_t x, int32_t baseline, std::string_view text, Rgb colour);

 private:
  struct Handles;
  explicit TFontFace(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};
