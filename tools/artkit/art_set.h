#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artkit/art_item.h"
#include "tools/artkit/font_glyphs.h"

// Everything the two archives hold, in table order.
struct ArtSet {
  ArtItems Base;       // "gfx.dat"
  ArtItems Overrides;  // "gfx2.dat": replaces some entries of the base by group and number
};

// Generates every picture; the same sources always give the same set. False when a typeface
// cannot be read.
bool BuildArtSet(const FontSources& sources, ArtSet& out);

// The archive bytes of the items, through the library's writer; empty when an item is refused.
std::vector<uint8_t> ArchiveBytes(const ArtItems& items);
// Writes "gfx.dat" and "gfx2.dat" into the folder. False on any failure.
bool WriteArchives(const ArtSet& set, const std::string& folder);

// One line per run of entries alike in archive, group, size, storage and purpose.
std::string ManifestText(const ArtSet& set);
