#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// Pictures of the screens before the game (group 1): both login windows, the account form's
// captions, the large button strip, the character slots, the creation window with its
// selector sheet, and the selection screen's back button. False when a typeface cannot be
// read.
bool MakeScreenArt(const FontSources& sources, ArtItems& base);
