// The map editor's tilesets: every map picture, under its graphic number, lands on the screen
// where the client's own placement puts it, with the key colour see-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "tools/artkit/tileset_export.h"
#include "tools/artkit/world_art.h"
#include "world/map_projection.h"
#include "world/picture_numbers.h"

namespace {

// Builds the exported tilesets and the picture that each (group, id) pair shows in game once for
// the whole suite, not once per test.
class Tilesets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The members are static pointers because gtest's suite setup is static. They are freed in
    // TearDownTestSuite.
    sets_ = new std::vector<Tileset>(BuildTilesets());
    ArtItems base, overrides;
    MakeWorldArt(base, overrides);
    shown_ = new std::map<std::pair<uint16_t, uint16_t>, TilesetPicture>;
    // Base items are copied first and overrides second. Where both hold the same group and id, the
    // override's picture replaces the base one, so shown_ holds what the game displays.
    for (const ArtItems* items : {&base, &overrides})
      for (const ArtItem& item : *items)
        (*shown_)[{item.Entry.Group, item.Entry.Id}] = PictureOf(item.Entry);
  }
  static void TearDownTestSuite() {
    delete sets_;
    delete shown_;
  }

  // Searches by name and throws instead of returning a default, so a missing tileset fails the
  // test and names the tileset.
  static const Tileset& Set(const std::string& name) {
    for (const Tileset& s : *sets_)
      if (s.Name == name) return s;
    throw std::runtime_error("no tileset " + name);
  }

  // Compares the editor's drawing of a cell (its bottom-left corner on the tile's, moved by
  // the tileset's offset) with the game's drawing of `width` columns of `picture` at `top_left`,
  // both for the tile whose image corner is (0, 0).
  static void ExpectSameDrawing(const Tileset& set, const TilesetPicture& cell,
                                const TilesetPicture& picture, int32_t width,
                                ScreenPoint top_left) {
    SCOPED_TRACE(set.Name + " " + std::to_string(cell.Id));
    // The cell is bottom-aligned with the tile image. For example, a cell 20 pixels taller than
    // the tile image gets top = -20, so it rises above the tile.
    const int32_t left = set.OffsetX, top = kTileImageHeight - cell.Height;
    int32_t opaque = 0;
    // Counts opaque cell pixels by reading every fourth byte from index 3, which is the alpha.
    for (size_t i = 3; i < cell.Rgba.size(); i += 4) opaque += cell.Rgba[i] != 0;
    int32_t shown = 0;
    // Only the first `width` columns of the picture are checked, so for a strip of frames only the
    // leftmost frame is compared.
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = &picture.Rgba[(static_cast<size_t>(y) * picture.Width + x) * 4];
        if (p[3] == 0) continue;
        ++shown;
        // Moves a game pixel into cell coordinates. For example, top_left.X = -5, x = 10 and left
        // = 2 give cx = 3.
        const int32_t cx = top_left.X + x - left, cy = top_left.Y + y - top;
        // A failed ASSERT returns only from this helper, so the caller's loop goes on to the next
        // cell.
        ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < cell.Width && cy < cell.Height)
            << "pixel " << x << "," << y << " falls outside the cell";
        const uint8_t* c = &cell.Rgba[(static_cast<size_t>(cy) * cell.Width + cx) * 4];
        ASSERT_TRUE(std::equal(p, p + 4, c)) << "pixel " << x << "," << y;
      }
    }
    // Each shown pixel maps to a different cell pixel, so equal counts mean the cell has no opaque
    // pixel that the game leaves empty.
    EXPECT_EQ(opaque, shown) << "the cell shows more than the game";
  }

  static std::vector<Tileset>* sets_;
  static std::map<std::pair<uint16_t, uint16_t>, TilesetPicture>* shown_;
};

std::vector<Tileset>* Tilesets::sets_ = nullptr;
std::map<std::pair<uint16_t, uint16_t>, TilesetPicture>* Tilesets::shown_ = nullptr;

TEST_F(Tilesets, GroundTilesAreTheGamesFirstFrames) {
  const Tileset& ground = Set("ground");
  ASSERT_EQ(ground.Pictures.size(), static_cast<size_t>(pictures::kGroundCount));
  for (const TilesetPicture& cell : ground.Pictures) {
    // Ground graphic g is picture g + 1; the override of the second archive is what shows.
    const TilesetPicture& picture =
        shown_->at({pictures::kGroundGroup, static_cast<uint16_t>(cell.Id + 1)});
    // Ground cells are exactly one tile image, so the game draws them at (0, 0) with no shift.
    ASSERT_EQ(cell.Width, kTileImageWidth);
    ASSERT_EQ(cell.Height, kTileImageHeight);
    ExpectSameDrawing(ground, cell, picture, kTileImageWidth, {0, 0});
  }
  EXPECT_EQ(ground.Pictures[0].Purpose, "ground, grass with a path");
  // Index 3 is the alpha of the top-left pixel, which must have come out transparent.
  EXPECT_EQ(ground.Pictures[0].Rgba[3], 0) << "the key colour outside the diamond";
}

TEST_F(Tilesets, SceneryAndWallsStandWhereTheGameDrawsThem) {
  const Tileset& scenery = Set("scenery");
  ASSERT_EQ(scenery.Pictures.size(), static_cast<size_t>(pictures::kSceneryCount));
  for (const TilesetPicture& cell : scenery.Pictures) {
    const TilesetPicture& picture =
        shown_->at({pictures::kSceneryGroup, static_cast<uint16_t>(cell.Id + 2)});
    ExpectSameDrawing(scenery, cell, picture, picture.Width,
                      SceneryTopLeft({0, 0}, picture.Width, picture.Height));
  }
  const Tileset& walls = Set("walls");
  ASSERT_EQ(walls.Pictures.size(), static_cast<size_t>(pictures::kWallCount));
  for (const TilesetPicture& cell : walls.Pictures) {
    const TilesetPicture& picture =
        shown_->at({pictures::kWallGroup, static_cast<uint16_t>(cell.Id + 2)});
    const int32_t width =
        pictures::IsAnimatedWall(cell.Id) ? picture.Width / 4 : picture.Width;  // frame 0
    ExpectSameDrawing(walls, cell, picture, width, WallTopLeft({0, 0}, cell.Id, picture.Height));
  }
}

TEST_F(Tilesets, TsjListsEveryPictureByGraphicNumber) {
  for (const Tileset& set : *sets_) {
    // Parses the emitted text, so the field names and value types are checked as a reader of the
    // file sees them.
    const nlohmann::json tsj = nlohmann::json::parse(TilesetJson(set));
    EXPECT_EQ(tsj["type"], "tileset");
    EXPECT_EQ(tsj["name"], set.Name);
    EXPECT_EQ(tsj["tileoffset"]["x"], set.OffsetX);
    ASSERT_EQ(tsj["tiles"].size(), set.Pictures.size());
    EXPECT_EQ(tsj["tilecount"], set.Pictures.size());
    for (size_t i = 0; i < set.Pictures.size(); ++i) {
      const nlohmann::json& tile = tsj["tiles"][i];
      const TilesetPicture& p = set.Pictures[i];
      // Tiles follow the order of set.Pictures, and each tile's id is the graphic number, not its
      // position.
      ASSERT_EQ(tile["id"], p.Id);
      char image[32];
      // Builds the path as the set name plus a zero-padded number. Id 7 in "walls" gives
      // "walls/0007.png".
      std::snprintf(image, sizeof image, "/%04d.png", p.Id);
      EXPECT_EQ(tile["image"], set.Name + image);
      EXPECT_EQ(tile["imagewidth"], p.Width);
      EXPECT_EQ(tile["imageheight"], p.Height);
    }
  }
  EXPECT_EQ(Set("flags").Pictures.size(), 3u);
}

}  // namespace
