#pragma once

#include "tools/artkit/art_item.h"

// The player figure: body sheets and faces (group 8) and hair (groups 9 and 10).
void MakeCharacterArt(ArtItems& base);

// Outlines every transparent pixel next to a drawn one, so small figures read on any ground.
class TArtCanvas;
struct Rgb;
void Outline(TArtCanvas& canvas, Rgb key, Rgb ink);
