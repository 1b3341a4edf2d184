/*
 * Turns map tiles and a camera into screen positions. It covers tile corners, walking step
 * offsets, the placement of scenery and wall images, and which lattice of the ground pass a tile
 * belongs to. InGroundLattice reverses the tile formulas used by ForEachGroundCell, and
 * OverlayRedrawsAfter combines it with TileCorner to list the Overlay tiles that are redrawn after
 * a tile's objects.
 */
#include "world/map_projection.h"

#include "world/map.h"
#include "world/picture_numbers.h"

namespace {

// Our wall art draws even graphics along a tile's lower-left edge and odd ones along its
// lower-right edge; graphics past the art have no picture.
constexpr std::array<uint8_t, kWallFacingEntries> MakeWallFacing() {
  std::array<uint8_t, kWallFacingEntries> facing{};
  for (int32_t g = 0; g < kWallFacingEntries; ++g) {
    // While both are below kWallCount, graphic 7 gives 1 and graphic 6 gives 0; every entry from
    // kWallCount up gives 2.
    facing[static_cast<size_t>(g)] = g >= pictures::kWallCount ? 2 : g % 2 == 1 ? 1 : 0;
  }
  return facing;
}
constexpr std::array<uint8_t, kWallFacingEntries> kWallFacing = MakeWallFacing();

}  // namespace

ScreenPoint StepOffset(int32_t frame, int32_t direction) {
  switch (direction) {
    case 1:
      return {8 * frame, -4 * frame};
    case 2:
      return {8 * frame, 4 * frame};
    case 3:
      return {-8 * frame, -4 * frame};
    case 4:
      return {-8 * frame, 4 * frame};
    default:
      return {};
  }
}

ScreenPoint TileCorner(const ZO_Camera& c, int32_t x, int32_t y) {
  const int32_t dx = x - c.CX, dy = y - c.CY;
  // Camera at (10, 10) with no offset, tile (11, 10): dx is 1 and dy is 0, so the corner is (256,
  // 192), 32 pixels left of and 16 down from the camera tile.
  return {kCameraTileLeft + 32 * (dy - dx) + c.OX, kCameraTileTop + 16 * (dx + dy) + c.OY};
}

bool InGroundLattice(const ZO_Camera& c, int32_t x, int32_t y) {
  // Solves the lattices' tile formulas for their indices; the parity of dx + dy tells which.
  const int64_t dx = int64_t{x} - c.CX, dy = int64_t{y} - c.CY;
  // An odd dx + dy marks the first lattice, and an even one the second. dy - dx has the same
  // parity as dx + dy, so each division below is exact; C++ % gives -1 for odd negative sums,
  // which is still nonzero.
  if ((dx + dy) % 2 != 0) {
    const int64_t i = (dx + dy + 11) / 2, j = (dy - dx + 9) / 2;
    return i >= -1 && i <= 10 && j >= -1 && j <= 10;
  }
  const int64_t k = (dx + dy + 10) / 2, i = (dy - dx + 8) / 2;
  return k >= -1 && k <= 9 && i >= -1 && i <= 9;
}

ScreenPoint SceneryTopLeft(ScreenPoint corner, int32_t w, int32_t h) {
  // A tile is 32 pixels high. Scenery 20 pixels high is centred at corner.Y + 6, while scenery 48
  // pixels high has its bottom at corner.Y + 32 and starts at corner.Y - 16.
  return {corner.X + 32 - w / 2, h <= 32 ? corner.Y + 16 - h / 2 : corner.Y + 32 - h};
}

uint8_t WallFacing(int32_t graphic) {
  if (graphic < 0 || graphic >= kWallFacingEntries) return 0;
  return kWallFacing[static_cast<size_t>(graphic)];
}

ScreenPoint WallTopLeft(ScreenPoint corner, int32_t graphic, int32_t h) {
  return {corner.X + (WallFacing(graphic) == 1 ? 32 : 0), corner.Y + 32 - h};
}

OverlayRedraws OverlayRedrawsAfter(const ZO_Map& map, const ZO_Camera& camera, int32_t x,
                                   int32_t y) {
  OverlayRedraws redraws;
  // Listed in redraw order, so Count never passes the three cells.
  const std::array<std::array<int32_t, 2>, 3> tiles = {{{x, y}, {x, y - 1}, {x - 1, y - 1}}};
  for (auto [tx, ty] : tiles) {
    const ZO_Map_Tile* tile = map.Tile(tx, ty);
    if (tile == nullptr || !tile->Overlay || !InGroundLattice(camera, tx, ty)) continue;
    // The same parity test as InGroundLattice, here choosing how the cell is drawn.
    const bool first = (int64_t{tx} - camera.CX + ty - camera.CY) % 2 != 0;
    redraws.Cells[static_cast<size_t>(redraws.Count++)] =
        GroundCell{tx, ty, TileCorner(camera, tx, ty), first};
  }
  return redraws;
}
