#pragma once

#include "tools/artkit/art_item.h"

// Ground tiles (group 3), scenery (group 4) and wall parts (group 6); gfx2.dat gets the
// replacements of a few.
void MakeWorldArt(ArtItems& base, ArtItems& overrides);
