#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// Interface sheets the picture tables cut: the menu icon and button sheet (2/28), the value
// bars with damage digits and HP strips (2/59) and the second digit sets (2/70). False when a
// typeface cannot be read.
bool MakeHudArt(const FontSources& sources, ArtItems& base);
