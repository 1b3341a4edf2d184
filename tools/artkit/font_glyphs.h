#pragma once

#include <string>

#include "tools/artkit/art_item.h"

// Where the two typefaces are read from.
struct FontSources {
  std::string Sans;  // the "ar" fonts
  std::string Wide;  // the "ver" fonts
};

// The typefaces this build was configured with.
FontSources DefaultFontSources();

// Em size in pixels of font 0..13 (in font index order) on a 96-dpi screen.
int32_t FontPixelSize(int32_t font);

// The glyph pictures of all fourteen fonts for codes 32..255 (group 26, named font name plus
// decimal code): black shapes on the key colour, as wide as the advance (or the shape, the few
// times it is wider) and as high as the font's line. False when a typeface cannot be read.
bool MakeFontGlyphs(const FontSources& sources, ArtItems& out);
