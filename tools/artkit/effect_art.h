#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// Spell and effect animations (group 24, one strip of frames per effect) and the emote strip
// (2/39). False when a typeface cannot be read.
bool MakeEffectArt(const FontSources& sources, ArtItems& base);
