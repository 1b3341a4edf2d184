#include "tools/artkit/interface_art.h"

bool MakeInterfaceArt(const FontSources&, ArtItems&, ArtItems&) {
  return true;
}
