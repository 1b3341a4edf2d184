#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// Interface pictures of group 1 (the start screen); gfx2.dat gets its replacements of some.
// False when a typeface cannot be read.
bool MakeInterfaceArt(const FontSources& sources, ArtItems& base, ArtItems& overrides);
