/*
 * Checks how TPictureTables turns indexed archive pictures into lookup tables. Ground and wall
 * tiles are split into animation frames, character sheets are cut into cells, and world pictures
 * are found by their numbering rules. Any index out of range gives nullptr. Small archives built
 * in memory exercise each rule. The GeneratedArchives tests index the build's archives and check
 * that every table entry exists and every cut lies inside its sheet. Each test indexes the
 * archives, then constructs TPictureTables on them, then calls BuildStartupTables or
 * BuildWorldTables before any lookup.
 */
#include "world/picture_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/item_table.h"
#include "library/archive.h"
#include "library/archive_file.h"
#include "library/archive_writer.h"
#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"
#include "library/text.h"

namespace {

using namespace pictures;

// Pixel (x, y) of a fixture picture: red carries the column, blue the row, so a frame shows
// where it was cut from.
ArchiveEntry Picture(uint16_t group, uint16_t id, int16_t width, int16_t height,
                     bool black = false) {
  ArchiveEntry e;
  e.Group = group;
  e.Id = id;
  e.Width = width;
  e.Height = height;
  // Three bytes per pixel with no row padding; PixelOffset places each pixel, so this writer and
  // Column agree on the layout.
  e.Pixels.resize(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = e.Pixels.data() + PixelOffset(x, y, width, height);
      // The byte values truncate to eight bits, so column 300 reads back as 44; the mirrored-body
      // check depends on this.
      p[0] = black ? 0 : static_cast<uint8_t>(y);
      // A fixed green of 7 keeps every ordinary pixel non-black, even (0, 0), so only pictures
      // built with black = true are all zero.
      p[1] = black ? 0 : 7;
      p[2] = black ? 0 : static_cast<uint8_t>(x);
    }
  }
  return e;
}

// Archives in memory: every font glyph (so they index) plus the given pictures.
class Fixture {
 public:
  void Add(ArchiveEntry e) { entries_.push_back(std::move(e)); }
  int32_t Index(TGraphicsArchives& archives) {
    TArchiveWriter base;
    for (int32_t font = 0; font < kFontCount; ++font) {
      // Each glyph is a 1x1 picture named by the font name followed by the decimal code; for
      // example, code 65 appends "65".
      for (int32_t code = 32; code <= 255; ++code) {
        ArchiveEntry glyph = Picture(kGlyphGroup, 0, 1, 1);
        glyph.Name = kFontNames[font] + std::to_string(code);
        base.Add(glyph, false);
      }
    }
    // The test's own pictures follow the glyphs in the same base archive.
    for (const ArchiveEntry& e : entries_) base.Add(e, false);
    // The second archive is an empty writer's output, so every lookup resolves to the base
    // pictures.
    return archives.IndexOpened(TArchiveFile::FromBytes(base.Bytes()),
                                TArchiveFile::FromBytes(TArchiveWriter().Bytes()));
  }

 private:
  std::vector<ArchiveEntry> entries_;
};

// Red value of a picture's pixel (the fixture's column).
int32_t Column(TSpriteBitmap* picture, int32_t x, int32_t y) {
  // PixelData is read only between Lock and Unlock; offset + 2 is the red byte, which holds the
  // fixture's column.
  picture->Lock();
  const int32_t red = picture->PixelData[PixelOffset(x, y, picture->Width, picture->Height) + 2];
  picture->Unlock();
  return red;
}

bool Contains(const std::vector<ZO_PictureRef>& refs, uint16_t group, uint16_t id) {
  return std::ranges::find(refs, ZO_PictureRef{group, id}) != refs.end();
}

TEST(PictureTables, GroundTilesOfFourFramesAreCutIntoQuarters) {
  Fixture fixture;
  // Only every fifth picture is 256 wide, four 64-pixel frames side by side; the rest are single
  // 64-pixel frames.
  for (int32_t k = 1; k <= kGroundCount; ++k)
    fixture.Add(Picture(kGroundGroup, static_cast<uint16_t>(k), k % 5 == 0 ? 256 : 64, 3));
  TGraphicsArchives archives;
  ASSERT_EQ(fixture.Index(archives), kArchiveOk);
  TPictureTables tables(archives);
  // BuildStartupTables returns the references it could not find; an empty result means nothing was
  // missing.
  const std::vector<ZO_PictureRef> missing = tables.BuildStartupTables();
  EXPECT_FALSE(Contains(missing, kGroundGroup, 1));
  EXPECT_FALSE(tables.StartupBuilt());  // the other sheets are missing

  // Entry k - 1 from picture k: 3/5 is 256 wide, 3/6 is 64 wide.
  const ZO_TilePicture* animated = tables.GroundTiles(4);
  ASSERT_NE(animated, nullptr);
  EXPECT_TRUE(animated->Animated);
  for (int32_t f = 0; f < 4; ++f) {
    TSpriteBitmap* frame = animated->Frames[static_cast<size_t>(f)];
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width, 64);
    EXPECT_EQ(frame->Height, 3);
    // Frame f's first column came from sheet column 64 * f; for f = 3 the last column, 255, still
    // fits in a byte.
    EXPECT_EQ(Column(frame, 0, 2), 64 * f);
    EXPECT_EQ(Column(frame, 63, 0), 64 * f + 63);
  }
  const ZO_TilePicture* still = tables.GroundTiles(5);
  ASSERT_NE(still, nullptr);
  EXPECT_FALSE(still->Animated);
  // A still tile points at the archive picture itself, and its unused frame slots stay null.
  EXPECT_EQ(still->Frames[0], archives.FindByGroupAndId(kGroundGroup, 6));
  EXPECT_EQ(still->Frames[1], nullptr);
  // Valid entries run from 0 to kGroundCount - 1; both neighbours of that range give null.
  EXPECT_EQ(tables.GroundTiles(-1), nullptr);
  EXPECT_EQ(tables.GroundTiles(kGroundCount), nullptr);
}

TEST(PictureTables, ListedWallsAreCutIntoFourFramesOthersStayWhole) {
  Fixture fixture;
  for (int32_t i = 2; i <= kWallCount + 1; ++i) {
    // Every wall is four times as wide as a frame, listed or not; one listed wall has a
    // width that does not divide by four.
    fixture.Add(Picture(kWallGroup, static_cast<uint16_t>(i), i - 2 == 1015 ? 130 : 128, 4));
  }
  for (int32_t i = 2; i <= kSceneryCount + 1; ++i)
    if (i != 300) fixture.Add(Picture(kSceneryGroup, static_cast<uint16_t>(i), 5, 5));
  TGraphicsArchives archives;
  ASSERT_EQ(fixture.Index(archives), kArchiveOk);
  TPictureTables tables(archives);
  const std::vector<ZO_PictureRef> missing = tables.BuildStartupTables();
  EXPECT_TRUE(Contains(missing, kSceneryGroup, 300));
  EXPECT_FALSE(Contains(missing, kSceneryGroup, 301));
  EXPECT_FALSE(Contains(missing, kWallGroup, 2));
  EXPECT_EQ(tables.SceneryObjects(298), nullptr);
  // Scenery entry e maps to picture e + 2, so entry 299 is picture 301.
  EXPECT_EQ(tables.SceneryObjects(299), archives.FindByGroupAndId(kSceneryGroup, 301));

  for (int32_t entry = 0; entry < kWallCount; ++entry) {
    const ZO_TilePicture* wall = tables.WallPartSprites(entry);
    ASSERT_NE(wall, nullptr);
    // Only entries found in kAnimatedWalls are split; all others keep the whole picture as frame
    // 0.
    const bool listed = std::ranges::count(kAnimatedWalls, entry) > 0;
    ASSERT_EQ(wall->Animated, listed) << entry;
    if (!listed) {
      EXPECT_EQ(wall->Frames[0], archives.FindByGroupAndId(kWallGroup, entry + 2));
      continue;
    }
    const int32_t quarter = 32;  // 128 / 4, and 130 / 4 rounded down
    for (int32_t f = 0; f < 4; ++f) {
      TSpriteBitmap* frame = wall->Frames[static_cast<size_t>(f)];
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->Width, quarter);
      EXPECT_EQ(frame->Height, 4);
      // Frame f starts at sheet column 32 * f; for the 130-wide wall, the two columns beyond 4 *
      // 32 belong to no frame.
      EXPECT_EQ(Column(frame, 0, 3), quarter * f);
    }
  }
  EXPECT_EQ(tables.WallPartSprites(kWallCount), nullptr);
}

TEST(PictureTables, CharacterSheetsMapToTheirCells) {
  Fixture fixture;
  // Body sheets at their full sizes: columns x cell width, seven rows of cells.
  const int32_t columns[] = {0, 0, 4, 16, 8, 4, 4, 4, 4};
  const struct {
    uint16_t id;
    int16_t w, h;
  } sheets[] = {{2, 18, 58}, {3, 26, 61}, {4, 24, 58}, {5, 18, 62},
                {6, 24, 52}, {7, 24, 43}, {8, 25, 58}};
  for (const auto& s : sheets)
    fixture.Add(Picture(kBodyGroup, s.id, static_cast<int16_t>(s.w * columns[s.id]),
                        static_cast<int16_t>(s.h * kSkinRows)));
  // 143 = 11 cells of 13 pixels and 196 = 14 rows of 14, the face grid the lookups below cut from.
  fixture.Add(Picture(kBodyGroup, kExpressionSheet, 143, 196));
  fixture.Add(Picture(kHairGroupSet0, 3, 30, 30));
  TGraphicsArchives archives;
  ASSERT_EQ(fixture.Index(archives), kArchiveOk);
  TPictureTables tables(archives);
  const std::vector<ZO_PictureRef> missing = tables.BuildStartupTables();
  EXPECT_FALSE(Contains(missing, kBodyGroup, 3));
  EXPECT_FALSE(Contains(missing, kHairGroupSet0, 3));
  // Only set 0's hair picture is present, so set 1's reference and the armour sheets are reported
  // missing.
  EXPECT_TRUE(Contains(missing, kHairGroupSet1, 3));
  EXPECT_TRUE(Contains(missing, kArmourGroupA, 2));

  // Sheet 1, row 0, half 1, frame 3: column 8 + 4 + 2 of 8/3, x 364..390, y 0..61.
  TSpriteBitmap* body = tables.BodyFrames(1, 0, false, 3, 1);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Cut.Parent, archives.FindByGroupAndId(kBodyGroup, 3));
  // Right minus Left is the 26-pixel cell width and Bottom is the 61-pixel cell height, so Right
  // and Bottom are one past the last pixel.
  EXPECT_EQ(std::make_tuple(body->Cut.Left, body->Cut.Top, body->Cut.Right, body->Cut.Bottom),
            std::make_tuple(364, 0, 390, 61));
  TSpriteBitmap* mirrored = tables.BodyFrames(1, 0, true, 3, 1);
  ASSERT_NE(mirrored, nullptr);
  // The mirror is derived from the unmirrored cut rather than from the sheet; its x = 0 shows the
  // cut's rightmost sheet column, 389.
  EXPECT_EQ(mirrored->Cut.Parent, body);
  EXPECT_EQ(Column(mirrored, 0, 0), 389 % 256);  // red holds the column modulo 256
  // Skin row 6 of the standing frame.
  TSpriteBitmap* row6 = tables.BodyFrames(0, 6, false, 0, 0);
  ASSERT_NE(row6, nullptr);
  // Each skin row is one cell height down: row 6 of sheet 8/2 starts at 6 * 58 = 348.
  EXPECT_EQ(row6->Cut.Top, 6 * 58);
  // Face cells: sheet 1, row 2, cell 4 at (52, 14 x 9).
  TSpriteBitmap* face = tables.ExpressionCells(1, 2, false, 4);
  ASSERT_NE(face, nullptr);
  // Left 52 is cell 4 * 13. Top 126 is row 9 * 14, where row 9 is sheet 1 * 7 skin rows + row 2.
  EXPECT_EQ(std::make_tuple(face->Cut.Left, face->Cut.Top, face->Width, face->Height),
            std::make_tuple(52, 126, 13, 14));
  // Hair set 0, style 0, colour 0, front half, main layer: 10/3.
  EXPECT_EQ(tables.HairFrames(0, 0, 0, 0, false, 0), archives.FindByGroupAndId(10, 3));
  // The mirrored hair frame is derived from the same archive picture that the unmirrored lookup
  // returns.
  EXPECT_EQ(tables.HairFrames(0, 0, 0, 0, true, 0)->Cut.Parent, archives.FindByGroupAndId(10, 3));
  // Layer 1 of this style has no picture in the fixture, so it gives null.
  EXPECT_EQ(tables.HairFrames(0, 0, 0, 0, false, 1), nullptr);

  // Out of range anywhere gives none.
  EXPECT_EQ(tables.BodyFrames(2, 0, false, 0, 0), nullptr);
  EXPECT_EQ(tables.BodyFrames(0, 7, false, 0, 0), nullptr);
  EXPECT_EQ(tables.BodyFrames(0, 0, false, 11, 0), nullptr);
  EXPECT_EQ(tables.BodyFrames(0, 0, false, 0, -1), nullptr);
  EXPECT_EQ(tables.ExpressionCells(0, 0, false, -1), nullptr);
  EXPECT_EQ(tables.HairFrames(0, 20, 0, 0, false, 0), nullptr);
}

TEST(PictureTables, WorldTablesFollowTheNumbering) {
  Fixture fixture;
  fixture.Add(Picture(kNPCGroup, 1750, 10, 10));  // graphic 97, front, standing
  // Graphic 5: the front idle frame is all black (no idle picture), the back one is not.
  fixture.Add(Picture(kNPCGroup, NPCNumber(5, 0), 10, 10));
  fixture.Add(Picture(kNPCGroup, NPCNumber(5, 1), 10, 10, true));
  fixture.Add(Picture(kNPCGroup, NPCNumber(5, 3), 10, 10));
  // Graphic 96 has no pictures even where the numbers would hold some.
  fixture.Add(Picture(kNPCGroup, NPCNumber(96, 0), 10, 10));
  // 779 is WeaponNumber(45, 0), as the numbering test asserts.
  fixture.Add(Picture(kWeaponGroupB, 779, 4, 4));
  fixture.Add(Picture(kWeaponGroupB, WeaponNumber(44, 0), 4, 4));
  // 880 is eight frames of 110, all 90 high.
  fixture.Add(Picture(kEffectGroup, EffectNumber(5), 880, 90));
  fixture.Add(Picture(kEffectGroup, EffectNumber(14), 10, 10));
  fixture.Add(Picture(kItemGroup, 68, 20, 10));
  fixture.Add(Picture(kItemGroup, 69, 52, 26));
  fixture.Add(Picture(kInterfaceGroup, kEmoteSheet, 3000, 50));
  fixture.Add(Picture(kInterfaceGroup, kIconSheet, 303, 403));
  fixture.Add(Picture(kShieldGroupA, ShieldNumber(kShieldGroupA, 17, 0), 4, 4));
  TGraphicsArchives archives;
  ASSERT_EQ(fixture.Index(archives), kArchiveOk);
  TPictureTables tables(archives);
  // Each item pair holds a ground and an icon graphic; the second pair's pictures are not in the
  // fixture.
  const ZO_ItemGraphics items[] = {{68, 69}, {1000, 1001}};
  tables.BuildWorldTables(items);
  // The world tables count as built even though item 1's pictures are missing, unlike the startup
  // check above.
  EXPECT_TRUE(tables.WorldBuilt());

  EXPECT_EQ(tables.NPCFrames(97, 0, 0), archives.FindByGroupAndId(kNPCGroup, 1750));
  // Direction 2 is derived from direction 0 by mirroring, which is why its idle frame below also
  // gives null for graphic 5.
  EXPECT_EQ(tables.NPCFrames(97, 2, 0)->Cut.Parent, tables.NPCFrames(97, 0, 0));
  EXPECT_NE(tables.NPCFrames(5, 0, 0), nullptr);
  EXPECT_EQ(tables.NPCFrames(5, 0, 1), nullptr);
  EXPECT_EQ(tables.NPCFrames(5, 2, 1), nullptr);
  EXPECT_EQ(tables.NPCFrames(5, 1, 1), archives.FindByGroupAndId(kNPCGroup, NPCNumber(5, 3)));
  // Graphic 96 gives null although the fixture holds a picture at its first number.
  EXPECT_EQ(tables.NPCFrames(96, 0, 0), nullptr);
  EXPECT_EQ(tables.NPCFrames(179, 0, 0), nullptr);
  // The black test left the picture unloaded.
  EXPECT_FALSE(archives.FindByGroupAndId(kNPCGroup, NPCNumber(5, 1))->Loaded);

  EXPECT_EQ(tables.Group17Frames(45, 0, false), archives.FindByGroupAndId(kWeaponGroupB, 779));
  // Graphic 44 gives null although the fixture holds WeaponNumber(44, 0).
  EXPECT_EQ(tables.Group17Frames(44, 0, false), nullptr);
  EXPECT_EQ(tables.Group17Frames(45, 17, false), nullptr);  // 17 frames
  EXPECT_EQ(tables.Group20Frames(17, 0, false),
            archives.FindByGroupAndId(kShieldGroupA, ShieldNumber(kShieldGroupA, 17, 0)));

  // Effect 5: eight frames of 110 x 90; effect 14 has none whatever its sheet holds.
  for (int32_t f = 0; f < 8; ++f) {
    TSpriteBitmap* frame = tables.EffectPictures(5, f);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::make_tuple(frame->Cut.Left, frame->Width, frame->Height),
              std::make_tuple(110 * f, 110, 90));
  }
  // Frame 8 is one past effect 5's eight frames.
  EXPECT_EQ(tables.EffectPictures(5, 8), nullptr);
  // Effect 14 has zero frames, time and width in the effect tables, so even an existing sheet
  // yields nothing.
  EXPECT_EQ(tables.EffectPictures(14, 0), nullptr);
  // The tables index effect 57, so 58 is past that last entry and gives null.
  EXPECT_EQ(tables.EffectPictures(58, 0), nullptr);

  EXPECT_EQ(tables.ItemPictures(0, 0), archives.FindByGroupAndId(kItemGroup, 68));
  EXPECT_EQ(tables.ItemPictures(0, 1), archives.FindByGroupAndId(kItemGroup, 69));
  // Item 1's graphics 1000 and 1001 are absent, and item 2 is past the two items passed in.
  EXPECT_EQ(tables.ItemPictures(1, 0), nullptr);
  EXPECT_EQ(tables.ItemPictures(2, 0), nullptr);

  TSpriteBitmap* emote = tables.EmoteFrames(14, 3);
  ASSERT_NE(emote, nullptr);
  EXPECT_EQ(std::make_tuple(emote->Cut.Left, emote->Width, emote->Height),
            std::make_tuple(2950, 50, 50));
  TSpriteBitmap* icon = tables.IconCells(24);  // row 2, column 6
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::make_tuple(icon->Cut.Left, icon->Cut.Top, icon->Width, icon->Height),
            std::make_tuple(186, 353, 32, 32));
  // Index 25 is past the icon cells and gives null.
  EXPECT_EQ(tables.IconCells(25), nullptr);
}

TEST(PictureNumbers, FollowTheirRules) {
  EXPECT_EQ(NPCNumber(97, NPCFrameEntry(0, 0)), 1750);
  EXPECT_EQ(NPCFrameEntry(1, 7), 15);
  EXPECT_EQ(NPCFrameEntry(2, 2), 4);
  EXPECT_EQ(WeaponNumber(45, 0), 779);
  EXPECT_EQ(WeaponNumber(75, WeaponFrameCount(75) - 1), 1319);
  EXPECT_EQ(ShieldNumber(kShieldGroupB, 6, 0), 2 + 5 * 16 + 16 + 2);
  // For graphic 17, shield group A numbers are group B's plus 6.
  EXPECT_EQ(ShieldNumber(kShieldGroupA, 17, 0), ShieldNumber(kShieldGroupB, 17, 0) + 6);
  EXPECT_EQ(HairNumber(19, 9, 1, 0), 40 * 19 + 36 + 5);
  EXPECT_EQ(HelmetNumber(51, 1), 157);
  EXPECT_EQ(EffectFrameCount[57], 5);
  EXPECT_EQ(EffectFrameTime[35], 2);
  EXPECT_EQ(EffectFrameTime[57], 1);
  EXPECT_EQ(kEffectFrameWidth[57], 47);
  // All three effect tables hold zero for effect 14, the effect the world test finds empty.
  EXPECT_EQ(EffectFrameCount[14] + EffectFrameTime[14] + kEffectFrameWidth[14], 0);
}

// The archives the build generated: every table complete, every cut inside its sheet.
class GeneratedArchives : public ::testing::Test {
 protected:
  // Every test in the fixture fails at once if the generated archives do not index.
  void SetUp() override { ASSERT_EQ(archives_.IndexArchives(MORVANE_BUILT_ARCHIVES), kArchiveOk); }
  TGraphicsArchives archives_;
};

// A derived picture whose rectangle leaves its parent would draw partly transparent.
void ExpectInside(TSpriteBitmap* picture, const std::string& what) {
  ASSERT_NE(picture, nullptr) << what;
  // Only cut-out pictures carry a rectangle; other kinds pass once they are non-null.
  if (picture->Kind != TSpriteBitmap::Derivation::kCutOut) return;
  const TSpriteBitmap* parent = picture->Cut.Parent;
  ASSERT_NE(parent, nullptr) << what;
  // Right and Bottom are compared with <= because they are one past the last pixel.
  EXPECT_TRUE(picture->Cut.Left >= 0 && picture->Cut.Top >= 0 &&
              picture->Cut.Right <= parent->Width && picture->Cut.Bottom <= parent->Height &&
              picture->Width > 0 && picture->Height > 0)
      << what << " cut (" << picture->Cut.Left << "," << picture->Cut.Top << ")-("
      << picture->Cut.Right << "," << picture->Cut.Bottom << ") of " << parent->Group << "/"
      << parent->Id << " " << parent->Width << "x" << parent->Height;
}

TEST_F(GeneratedArchives, EveryManifestEntryResolves) {
  std::ifstream manifest(MORVANE_MANIFEST);
  ASSERT_TRUE(manifest.good());
  std::string line;
  int32_t checked = 0;
  while (std::getline(manifest, line)) {
    // Blank lines and lines starting with '#' carry no entry.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string archive, numbers, size;
    int32_t group = 0;
    // Fields: archive name, group, a number or "first..last" run, and a WxH size.
    fields >> archive >> group >> numbers >> size;
    ASSERT_TRUE(group >= 1 && group <= 26) << line;
    const size_t dots = numbers.find("..");
    const std::string first = numbers.substr(0, dots);
    // "5..9" gives first "5" and last "9"; a single "5" gives both as "5".
    const std::string last = dots == std::string::npos ? first : numbers.substr(dots + 2);
    if (group == kGlyphGroup) {
      // Glyph runs are named; their ends must be there.
      for (const std::string& name : {first, last})
        EXPECT_NE(FindByName(archives_.GroupLists[kGlyphGroup], name), nullptr) << line;
      ++checked;
      continue;
    }
    for (int32_t id = std::stoi(first); id <= std::stoi(last); ++id) {
      TSpriteBitmap* found =
          archives_.FindByGroupAndId(static_cast<uint16_t>(group), static_cast<uint16_t>(id));
      ASSERT_NE(found, nullptr) << line << ": " << id;
      // A size containing '*' is not compared, so only the entry's presence is checked.
      if (size.find('*') == std::string::npos) {
        EXPECT_EQ(std::to_string(found->Width) + "x" + std::to_string(found->Height), size) << line;
      }
      ++checked;
    }
  }
  // A truncated or empty manifest would pass every line check, so the total count must also be
  // large.
  EXPECT_GT(checked, 15000);
}

TEST_F(GeneratedArchives, EveryTableIsComplete) {
  TPictureTables tables(archives_);
  const std::vector<ZO_PictureRef> missing = tables.BuildStartupTables();
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first "
                               << (missing.empty() ? "" : ToString(missing.front()));
  std::vector<ZO_ItemGraphics> items;
  // Each item contributes its ground and icon graphic in ItemTable order, so item t's pictures are
  // at table index t.
  for (const ZO_ItemData& item : ItemTable) items.push_back({item.GroundGraphic, item.IconGraphic});
  tables.BuildWorldTables(items);

  for (int32_t s = 0; s < kSheets; ++s)
    for (int32_t r = 0; r < kSkinRows; ++r)
      for (bool m : {false, true}) {
        for (int32_t k = 0; k < kPoses; ++k)
          for (int32_t l = 0; l < kHalves; ++l)
            ExpectInside(tables.BodyFrames(s, r, m, k, l), "body");
        for (int32_t e = 0; e < kExpressions; ++e)
          ExpectInside(tables.ExpressionCells(s, r, m, e), "face");
      }
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < kHairStyles; ++j)
      for (int32_t k = 0; k < kHairColours; ++k)
        for (int32_t l = 0; l < kHalves; ++l)
          for (int32_t layer = 0; layer < 2; ++layer)
            for (bool m : {false, true})
              ExpectInside(tables.HairFrames(i, j, k, l, m, layer), "hair");
  for (int32_t f = 0; f < kArmourFrames; ++f)
    for (bool m : {false, true}) {
      for (int32_t g = 0; g < kArmourGraphicsA; ++g)
        ExpectInside(tables.ArmourFramesA(g, f, m), "armour A");
      for (int32_t g = 0; g < kArmourGraphicsB; ++g)
        ExpectInside(tables.ArmourFramesB(g, f, m), "armour B");
    }
  for (int32_t style = 0; style < kDigitStyles; ++style) {
    for (int32_t d = 0; d < 10; ++d) ExpectInside(tables.DigitCells(style, d), "digit");
    // Digit 10, the miss mark, exists only in style 0; digit 11, the separator, exists only in
    // styles 0 and 1.
    const bool miss = style == 0, separator = style < 2;
    EXPECT_EQ(tables.DigitCells(style, 10) != nullptr, miss);
    EXPECT_EQ(tables.DigitCells(style, 11) != nullptr, separator);
  }
  ExpectInside(tables.DigitCells(0, 10), "miss mark");
  ExpectInside(tables.DigitCells(1, 11), "separator");
  for (int32_t i = 0; i < 2; ++i) ExpectInside(tables.DigitMarks(i), "digit mark");
  for (int32_t i = 0; i < 3; ++i) ExpectInside(tables.HPBarImages(i), "HP bar");
  for (int32_t i = 0; i < 10; ++i) {
    ExpectInside(tables.ChatTabPieces(i), "chat tab piece");
    // 0x00FF00 is the archive's 0x00BBGGRR form of pure green, the interface transparent colour.
    EXPECT_EQ(tables.ChatTabPieces(i)->ColourKey, 0x00FF00u);
  }
  for (int32_t i = 0; i < kChatIcons; ++i) ExpectInside(tables.ChatIconCells(i), "chat icon");
  for (int32_t e = 0; e < kGroundCount; ++e) {
    const ZO_TilePicture* tile = tables.GroundTiles(e);
    // Animated tiles have four frames to check; still tiles have only frame 0.
    for (int32_t f = 0; f < (tile->Animated ? 4 : 1); ++f)
      ExpectInside(tile->Frames[static_cast<size_t>(f)], "ground");
  }
  for (int32_t e = 0; e < kSceneryCount; ++e) ExpectInside(tables.SceneryObjects(e), "scenery");
  for (int32_t e = 0; e < kWallCount; ++e) {
    const ZO_TilePicture* wall = tables.WallPartSprites(e);
    for (int32_t f = 0; f < (wall->Animated ? 4 : 1); ++f)
      ExpectInside(wall->Frames[static_cast<size_t>(f)], "wall");
  }

  for (int32_t g = 1; g < kNPCGraphics; ++g) {
    // Graphic 0 and kMissingNPCGraphic are skipped; the rest only need to be non-null, because NPC
    // frames are not checked as cuts.
    if (g == kMissingNPCGraphic) continue;
    for (int32_t d = 0; d < kNPCHalves; ++d)
      for (int32_t j = 0; j < kNPCFrames; ++j)
        ASSERT_NE(tables.NPCFrames(g, d, j), nullptr) << "NPC " << g << " " << d << " " << j;
  }
  for (int32_t t = 0; t < ZO_ItemCount; ++t)
    for (int32_t v = 0; v < 2; ++v) ASSERT_NE(tables.ItemPictures(t, v), nullptr) << "item " << t;
  for (int32_t e = 0; e < kEffects; ++e)
    for (int32_t f = 0; f < EffectFrameCount[static_cast<size_t>(e)]; ++f)
      ExpectInside(tables.EffectPictures(e, f), "effect");
  for (int32_t i = 0; i < kEmotes; ++i)
    for (int32_t j = 0; j < kEmoteFrames; ++j) ExpectInside(tables.EmoteFrames(i, j), "emote");
  for (bool m : {false, true}) {
    for (int32_t g = 0; g < kBootsGraphics; ++g)
      for (int32_t f = 0; f < kBootsFrames; ++f) {
        ExpectInside(tables.Group11Frames(g, f, m), "boots B");
        ExpectInside(tables.Group12Frames(g, f, m), "boots A");
      }
    for (int32_t g = 0; g < kHelmetGraphics; ++g)
      for (int32_t v = 0; v < 2; ++v) {
        ExpectInside(tables.Group15Views(g, v, m), "helmet B");
        ExpectInside(tables.Group16Views(g, v, m), "helmet A");
      }
    for (int32_t g = 0; g < kWeaponGraphics; ++g)
      for (int32_t f = 0; f < WeaponFrameCount(g); ++f) {
        ExpectInside(tables.Group17Frames(g, f, m), "weapon B");
        ExpectInside(tables.Group18Frames(g, f, m), "weapon A");
      }
    for (int32_t g = 0; g < kShieldGraphics; ++g)
      for (int32_t f = 0; f < ShieldFrameCount(g); ++f) {
        ExpectInside(tables.Group19Frames(g, f, m), "shield B");
        ExpectInside(tables.Group20Frames(g, f, m), "shield A");
      }
  }
  for (int32_t g = 0; g < kSpellIconGraphics; ++g)
    for (int32_t c = 0; c < 2; ++c) ExpectInside(tables.Group25Cells(g, c), "spell icon");
  for (int32_t i = 0; i < kIconCells; ++i) ExpectInside(tables.IconCells(i), "icon");
}

}  // namespace
