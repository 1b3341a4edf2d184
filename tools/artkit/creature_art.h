#pragma once

#include "tools/artkit/art_item.h"

// NPC pictures (group 21): sixteen frames per graphic, drawn after the NPC that uses it in the
// NPC table (its kind from the name: rats, wolves, goblins, dragons, townsfolk ...).
void MakeCreatureArt(ArtItems& base);
