#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// The interface toolkit's pictures: dialog windows and the button strip (group 1), the list box,
// input box and form sheets, scroll-bar parts, border pieces, chat icons and tabs (group 2).
// False when a typeface cannot be read.
bool MakeToolkitArt(const FontSources& sources, ArtItems& base);
