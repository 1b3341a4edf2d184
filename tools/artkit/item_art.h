#pragma once

#include "tools/artkit/art_item.h"

// Item pictures (group 23): for every item type of the item table its ground picture and its
// inventory icon (26 pixels per footprint cell), drawn after its class and name; and the
// spell-bar pictures (group 25).
void MakeItemArt(ArtItems& base);

class TArtCanvas;
struct Rgb;
// Draws the look of an item of the class and name into the box (tools reuse it for menus).
void DrawItemShape(TArtCanvas& c, int32_t left, int32_t top, int32_t width, int32_t height,
                   int32_t item_class, const char* name, int32_t seed);
