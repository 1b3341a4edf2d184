#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// The feature windows of group 2: trade (2/51), the small list window of pets and chests
// (2/52), the barber (2/57), the list and post windows of mail, town boards and quests (2/60),
// the experience details (2/62), the mail row buttons (2/68), the market with its logo and
// selected slot (2/71, 2/72, 2/81), the quest dialogue (2/85) and the quest icons (2/86).
// False when a typeface cannot be read.
bool MakeFeatureArt(const FontSources& sources, ArtItems& base);
