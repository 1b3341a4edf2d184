#pragma once

// Where map tiles and the map's objects appear on the screen. The camera is the tile the main
// character is drawn from plus an offset that follows its step; a tile's 64 x 32 image moves
// 32 pixels left and 16 down per +1 in X, 32 right and 16 down per +1 in Y, and the camera
// tile's image sits at (288, 176). The ground is drawn as two interleaved lattices of tile
// images that together cover the world area.

#include <array>
#include <cstdint>

class ZO_Map;

inline constexpr int32_t kTileImageWidth = 64, kTileImageHeight = 32;
inline constexpr int32_t kCameraTileLeft = 288, kCameraTileTop = 176;
// The world is drawn above this line, across the whole width.
inline constexpr int32_t kWorldAreaWidth = 640, kWorldAreaHeight = 315;
// One byte per wall graphic in WallFacing.
inline constexpr int32_t kWallFacingEntries = 1148;

struct ScreenPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct ZO_Camera {
  int32_t CX = 0, CY = 0;  // the tile the main character is drawn from
  int32_t OX = 0, OY = 0;  // its step offset
};

// The offset of walk frame f (0 standing) in direction d (1 +X, 2 -Y, 3 +Y, 4 -X); none for
// other directions.
ScreenPoint StepOffset(int32_t frame, int32_t direction);
inline ZO_Camera CameraFor(int32_t cx, int32_t cy, int32_t frame, int32_t direction) {
  const ScreenPoint offset = StepOffset(frame, direction);
  return {cx, cy, offset.X, offset.Y};
}

// The top-left corner of tile (x, y)'s image.
ScreenPoint TileCorner(const ZO_Camera& camera, int32_t x, int32_t y);

// One tile image of the ground pass. The first lattice is copied opaquely, the second drawn
// with the transparent colour between its diamonds.
struct GroundCell {
  int32_t TileX = 0, TileY = 0;
  ScreenPoint Corner;
  bool FirstLattice = false;
};

// Visits the ground pass's tile images in drawing order: the first lattice (12 x 12 images),
// then the second (11 x 11). Tiles outside the map are included; the caller skips them.
template <typename Visit>
void ForEachGroundCell(const ZO_Camera& c, Visit&& visit) {
  for (int32_t i = -1; i <= 10; ++i) {
    for (int32_t j = -1; j <= 10; ++j) {
      visit(GroundCell{c.CX - 1 + i - j, c.CY - 10 + i + j, {64 * j + c.OX, 32 * i + c.OY}, true});
    }
  }
  for (int32_t k = -1; k <= 9; ++k) {
    for (int32_t i = -1; i <= 9; ++i) {
      visit(GroundCell{
          c.CX - 1 + k - i, c.CY - 9 + i + k, {64 * i + 32 + c.OX, 32 * k + 16 + c.OY}, false});
    }
  }
}

// Whether tile (x, y) is one of the ground pass's images for this camera.
bool InGroundLattice(const ZO_Camera& camera, int32_t x, int32_t y);

// Scenery of width w and height h on the tile with image corner `corner`: centred on the
// tile, and standing on its bottom when taller than the tile.
ScreenPoint SceneryTopLeft(ScreenPoint corner, int32_t w, int32_t h);

// How a wall graphic stands on its tile: 0 along the lower-left edge, 1 along the lower-right
// edge (drawn 32 pixels right), 2 a graphic the wall art does not have. Graphics outside the
// table read as 0.
uint8_t WallFacing(int32_t graphic);
// A wall part of height h: bottom on the tile's bottom, shifted right when it faces so.
ScreenPoint WallTopLeft(ScreenPoint corner, int32_t graphic, int32_t h);

// The tiles whose ground is drawn again after the objects of tile (x, y): the tile itself,
// then (x, y - 1) and (x - 1, y - 1), each only when it is in the map, has Overlay and is one
// of the ground pass's images.
struct OverlayRedraws {
  std::array<GroundCell, 3> Cells{};
  int32_t Count = 0;
};
OverlayRedraws OverlayRedrawsAfter(const ZO_Map& map, const ZO_Camera& camera, int32_t x,
                                   int32_t y);
