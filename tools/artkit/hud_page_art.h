#pragma once

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// The game screen's HUD pictures of group 2: the seven pages below the world view (chat 2/29,
// statistics 2/35, online list 2/37, party 2/43, inventory 2/45, news 2/49, spells 2/63), the
// page buttons (2/26), the chat prefix icons (2/32), the player menu (2/42) with its
// reputation buttons (2/88), the party remove button (2/44) and the mail button (2/69).
// False when a typeface cannot be read.
bool MakeHudPageArt(const FontSources& sources, ArtItems& base);
