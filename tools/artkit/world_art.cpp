#include "tools/artkit/world_art.h"

void MakeWorldArt(ArtItems&, ArtItems&) {}
