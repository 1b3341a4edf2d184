/*
 * Checks the screen projection of the tile map. TileCorner places a tile's 64 x 32 diamond
 * relative to a camera built by CameraFor, including the offset of a step in progress.
 * ForEachGroundCell walks two lattices of tiles that together must cover every pixel of the world
 * area exactly once. SceneryTopLeft and WallTopLeft anchor pictures on a tile corner, and one test
 * checks WallTopLeft against real wall pictures loaded from the built archives.
 * OverlayRedrawsAfter picks the tiles to draw again behind an overlay, using the same lattice test
 * as the ground pass.
 */
#include "world/map_projection.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "library/archive.h"
#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"
#include "world/map.h"
#include "world/picture_tables.h"

namespace {

// Standing on (50, 60) puts the camera tile's corner at (288, 176). Each tile in +X moves a corner
// by (-32, +16) and each tile in +Y by (+32, +16), so (49, 59) lands at (288 + 32 - 32, 176 - 16 -
// 16) = (288, 144). During a step, frame f of 4 shifts every corner by f quarters of a tile. For
// example, frame 2 toward +X gives (+16, -8), and frame 4 in direction 4 gives (-32, +16).
// Directions 0 and 9 add nothing.
TEST(MapProjectionTest, TileCornersFollowTheCameraAndItsStep) {
  struct Case {
    // The camera's step frame and direction, and the tile whose corner is asked for.
    int32_t frame, direction, x, y;
    ScreenPoint corner;
  };
  // Camera tile (50, 60).
  const Case cases[] = {
      {0, 1, 50, 60, {288, 176}},  // standing
      {2, 1, 50, 60, {304, 168}},  // stepping to +X, frame 2
      {0, 1, 51, 60, {256, 192}},  // +1 in X: 32 left, 16 down
      {0, 1, 50, 61, {320, 192}},  // +1 in Y: 32 right, 16 down
      {0, 1, 49, 59, {288, 144}}, {1, 2, 50, 60, {296, 180}}, {3, 3, 50, 60, {264, 164}},
      {4, 4, 50, 60, {256, 192}}, {3, 0, 50, 60, {288, 176}},  // no direction: no offset
      {3, 9, 50, 60, {288, 176}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileCorner(CameraFor(50, 60, c.frame, c.direction), c.x, c.y), c.corner)
        << c.frame << " " << c.direction << " " << c.x << "," << c.y;
  }
}

// Builds twenty cameras, four directions times frames 0 to 4, on a tile with a negative Y so the
// lattice sums are also tried below zero.
std::vector<ZO_Camera> Cameras() {
  std::vector<ZO_Camera> cameras;
  for (int32_t d = 1; d <= 4; ++d)
    for (int32_t f = 0; f <= 4; ++f) cameras.push_back(CameraFor(7, -3, f, d));
  return cameras;
}

// For every camera, each drawn cell must be a distinct tile whose corner matches TileCorner.
// Together the cells' diamonds must leave no pixel of the world area uncovered.
TEST(MapProjectionTest, GroundLatticesCoverTheWorldAreaOnceEach) {
  for (const ZO_Camera& camera : Cameras()) {
    SCOPED_TRACE(testing::Message() << camera.OX << "," << camera.OY);
    std::set<std::pair<int32_t, int32_t>> tiles;
    // One flag per pixel of the world area, indexed as sy * kWorldAreaWidth + sx.
    std::vector<bool> covered(kWorldAreaWidth * kWorldAreaHeight);
    int32_t first = 0, second = 0;
    ForEachGroundCell(camera, [&](const GroundCell& cell) {
      (cell.FirstLattice ? first : second)++;
      // A repeated tile means the ground would be drawn over itself.
      EXPECT_TRUE(tiles.insert({cell.TileX, cell.TileY}).second) << "drawn twice";
      EXPECT_EQ(cell.Corner, TileCorner(camera, cell.TileX, cell.TileY));
      EXPECT_TRUE(InGroundLattice(camera, cell.TileX, cell.TileY));
      // The tile's diamond: pixel centres within the image's inscribed rhombus.
      for (int32_t y = 0; y < kTileImageHeight; ++y) {
        for (int32_t x = 0; x < kTileImageWidth; ++x) {
          // Normalises the pixel centre so that the diamond is |dx| + |dy| <= 1. Pixel (1, 16)
          // gives dx = -0.953 and dy = 0.031, so it is inside. Pixel (0, 15) sums to 1.016, so it
          // is outside.
          const double dx = (x + 0.5 - 32) / 32, dy = (y + 0.5 - 16) / 16;
          const int32_t sx = cell.Corner.X + x, sy = cell.Corner.Y + y;
          if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > 1) continue;
          // Diamonds that stick out past the world area are clipped, because only pixels inside it
          // must be covered.
          if (sx < 0 || sy < 0 || sx >= kWorldAreaWidth || sy >= kWorldAreaHeight) continue;
          covered[static_cast<size_t>(sy * kWorldAreaWidth + sx)] = true;
        }
      }
    });
    // Every camera, stepping or not, yields 144 cells in the first lattice and 121 in the second.
    EXPECT_EQ(first, 144);
    EXPECT_EQ(second, 121);
    size_t holes = 0;
    for (bool c : covered) holes += c ? 0 : 1;
    EXPECT_EQ(holes, 0u);
    // Nothing else counts as part of the lattices.
    for (int32_t y = camera.CY - 40; y <= camera.CY + 40; ++y)
      for (int32_t x = camera.CX - 40; x <= camera.CX + 40; ++x)
        ASSERT_EQ(InGroundLattice(camera, x, y), tiles.count({x, y}) == 1) << x << "," << y;
  }
}

// With the tile corner at (100, 50), x is 100 + 32 - w / 2 using integer halving: 33 wide gives
// 116. Heights up to 32 are centred on y 50 + 16 - h / 2: 31 high gives 51. Taller pictures have
// their bottom on y 82: 100 high gives -18.
TEST(MapProjectionTest, SceneryIsCentredAndTallSceneryStandsOnTheTileBottom) {
  struct Case {
    int32_t w, h;
    ScreenPoint top_left;
  };
  const Case cases[] = {
      {64, 32, {100, 50}}, {20, 10, {122, 61}},   {33, 31, {116, 51}},
      {31, 33, {117, 49}}, {64, 100, {100, -18}},
  };
  // A 64 x 32 picture fills the tile exactly, so it starts on the corner itself.
  for (const Case& c : cases)
    EXPECT_EQ(SceneryTopLeft({100, 50}, c.w, c.h), c.top_left) << c.w << "x" << c.h;
}

// WallFacing classifies the graphic, and only facing 1 moves the picture 32 right of the corner.
// Every facing puts the top at 50 + 32 - 113 = -31, so the 113-row picture ends on the tile's
// bottom.
TEST(MapProjectionTest, OnlyFacingOneShiftsAWall) {
  struct Case {
    int32_t graphic;
    uint8_t facing;
    int32_t left;
  };
  const Case cases[] = {{0, 0, 100},    {1, 1, 132},    {331, 1, 132},
                        {332, 0, 100},  {1093, 1, 132}, {1094, 2, 100},
                        {1147, 2, 100}, {1148, 0, 100}, {-1, 0, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(WallFacing(c.graphic), c.facing) << c.graphic;
    EXPECT_EQ(WallTopLeft({100, 50}, c.graphic, 113), (ScreenPoint{c.left, -31})) << c.graphic;
  }
}

// Placed by WallTopLeft, the wall pictures of the built art meet the tile's bottom corner with
// their lowest row.
TEST(MapProjectionTest, WallsOfTheArtStandOnTheirTileEdge) {
  // The archives must index before the tables can be built from them.
  TGraphicsArchives archives;
  ASSERT_EQ(archives.IndexArchives(MORVANE_BUILT_ARCHIVES), kArchiveOk);
  TPictureTables tables(archives);
  tables.BuildStartupTables();
  // The listed graphics include an even and an odd wall graphic at each edge of the ranges tested
  // above.
  for (int32_t graphic : {0, 1, 330, 331, 332, 533, 534, 848, 849, 1092, 1093}) {
    SCOPED_TRACE(graphic);
    const ZO_TilePicture* wall = tables.WallPartSprites(graphic);
    ASSERT_NE(wall, nullptr);
    TSpriteBitmap* picture = wall->Frames[0];
    ASSERT_NE(picture, nullptr);
    // Pixel data is read only after Load, so the scan below sees the decoded picture.
    picture->Load();
    const int32_t w = picture->Width, h = picture->Height;
    const ScreenPoint at = WallTopLeft({0, 0}, graphic, h);
    // With the corner at (0, 0), the picture's bottom row must sit at y 32.
    EXPECT_EQ(at.Y + h, kTileImageHeight);
    // The lowest row holding any of the wall.
    std::vector<int32_t> opaque;
    int32_t row = h - 1;
    // The loop counts row down once more after finding a row with opaque pixels, so the row found
    // is row + 1. A fully keyed picture leaves opaque empty and row at -1.
    for (; row >= 0 && opaque.empty(); --row) {
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* p = picture->PixelData + PixelOffset(x, row, w, h);
        // Packs the first three bytes of a pixel as 0xRRGGBB to compare with ColourKey.
        const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        // Pixels are appended left to right, so front() is the leftmost opaque column and back()
        // the rightmost.
        if (rgb != picture->ColourKey) opaque.push_back(at.X + x);
      }
    }
    ASSERT_FALSE(opaque.empty());
    // The lowest opaque row may sit up to two rows above the tile's bottom edge.
    EXPECT_GE(at.Y + row + 1, kTileImageHeight - 2);
    // The tile's bottom corner is at x 32: a lower-left wall ends just left of it, a
    // lower-right wall starts on it.
    if (graphic % 2 == 0) {
      EXPECT_EQ(opaque.back(), 31);
    } else {
      EXPECT_EQ(opaque.front(), 32);
    }
  }
}

// From tile (x, y), the candidates are the tile itself, (x, y - 1) and (x - 1, y - 1), in that
// order. A candidate is kept only when it is on the map, marked Overlay and in the ground lattice.
// (3, 2) and (2, 3) carry overlays but lie in front, so they are never chosen from (2, 2).
TEST(MapProjectionTest, OverlayRedrawsTheTileAndTwoNeighboursBehindIt) {
  ZO_Map map;
  map.Create(5, 5);
  for (auto [x, y] : {std::pair{2, 2}, {2, 1}, {1, 1}, {3, 2}, {2, 3}, {0, 0}})
    map.Tile(x, y)->Overlay = true;
  const ZO_Camera camera = CameraFor(2, 2, 0, 1);

  OverlayRedraws all = OverlayRedrawsAfter(map, camera, 2, 2);
  ASSERT_EQ(all.Count, 3);
  const std::pair<int32_t, int32_t> expected[] = {{2, 2}, {2, 1}, {1, 1}};
  for (int32_t i = 0; i < 3; ++i) {
    const GroundCell& cell = all.Cells[static_cast<size_t>(i)];
    EXPECT_EQ(std::pair(cell.TileX, cell.TileY), expected[i]);
    EXPECT_EQ(cell.Corner, TileCorner(camera, cell.TileX, cell.TileY));
  }
  // The two neighbours behind fall into the other lattice than the tile itself.
  EXPECT_FALSE(all.Cells[0].FirstLattice);  // the camera tile is in the second lattice
  EXPECT_TRUE(all.Cells[1].FirstLattice);

  // Around (1, 1): (1, 0) has no overlay, (0, 0) has; off the map nothing is drawn.
  OverlayRedraws edge = OverlayRedrawsAfter(map, camera, 1, 1);
  // (1, 1) yields itself and (0, 0), while (1, 0) is skipped for lacking an overlay. (0, 0) yields
  // only itself because both neighbours are off the map.
  ASSERT_EQ(edge.Count, 2);
  EXPECT_EQ(std::pair(edge.Cells[1].TileX, edge.Cells[1].TileY), std::pair(0, 0));
  EXPECT_EQ(OverlayRedrawsAfter(map, camera, 0, 0).Count, 1);
  EXPECT_EQ(OverlayRedrawsAfter(map, camera, 4, 4).Count, 0);
  EXPECT_EQ(OverlayRedrawsAfter(map, camera, -1, 7).Count, 0);

  // A tile the ground pass does not draw is not drawn again either.
  ZO_Map big;
  big.Create(60, 60);
  big.Tile(40, 40)->Overlay = true;
  // Tile (40, 40) has an overlay but is far outside the lattice around camera tile (2, 2).
  EXPECT_EQ(OverlayRedrawsAfter(big, camera, 40, 40).Count, 0);
}

}  // namespace
