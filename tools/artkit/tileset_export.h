#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/archive_writer.h"

// The map pictures as tilesets of the map editor, so maps open in it with the game's
// pictures: ground.tsj, scenery.tsj and walls.tsj (tile id = the game's graphic number) and
// flags.tsj (the markers of the blocked, walkable and overlay layers), each a collection of
// images with one PNG per picture in a folder of its name. A picture is padded and offset so
// that the editor, which puts a tile's picture on the bottom-left corner of its cell, places
// it where the game draws it; the key colour becomes transparent.

// One picture of a tileset: straight RGBA rows, top-down.
struct TilesetPicture {
  int32_t Id = 0;
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  std::string Purpose;
};

struct Tileset {
  std::string Name;
  int32_t OffsetX = 0;  // the editor's tile offset, for pictures wider than a tile
  std::vector<TilesetPicture> Pictures;
};

// The four tilesets, in the order ground, scenery, walls, flags.
std::vector<Tileset> BuildTilesets();
// The .tsj text of a tileset whose pictures lie in the folder of its name.
std::string TilesetJson(const Tileset& set);
// Writes every tileset with its pictures into the folder. False on any failure.
bool WriteTilesets(const std::string& folder);

// The RGBA picture of an archive entry, its key colour transparent.
TilesetPicture PictureOf(const ArchiveEntry& entry);
