#pragma once

#include "tools/artkit/art_canvas.h"
#include "tools/artkit/font_face.h"

// The paperdoll window sheet (2/50): two 380 x 290 windows one above the other, the upper one
// for gender 1 and the lower one for gender 0, each with the fifteen equipment slots around a
// figure, the column of eight character information lines and room for the close button.
TArtCanvas PaperdollSheet(TFontFace& face);
