/*
 * Tests the character renderer against a small in-memory archive of solid-colour fixture pictures.
 * SetUpTestSuite builds that archive once per suite: first the glyphs, then the body, hair,
 * equipment and helmet pictures. It then indexes the archive and builds TPictureTables from it,
 * startup tables before world tables. Most tests call PlanCharacter and compare each placed layer
 * with the tables' own lookups, so they test which picture is chosen and never a fixed pointer.
 * Screen and Covers check what CharacterRenderer actually paints on a port filled with the
 * background colour. Every fixture colour is distinct, so one screen pixel tells which layer won
 * there.
 */
#include "world/character_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "library/archive.h"
#include "library/archive_file.h"
#include "library/archive_writer.h"
#include "library/frame_buffer.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "library/text.h"
#include "world/character_look.h"
#include "world/character_placement.h"
#include "world/picture_numbers.h"
#include "world/picture_tables.h"

namespace {

using namespace pictures;
using L = CharacterLayer;

// Colours of the fixture pictures (0x00BBGGRR); black is every picture's transparent colour.
constexpr uint32_t kBodyColour = 0x4080C0, kFaceColour = 0x5090D0;
// The two hair layers get different colours, so a screen pixel shows whether the main or the
// second hair layer is on top.
constexpr uint32_t kMainHairColour = 0x1020E0, kSecondHairColour = 0x102070;
// The helmet grey and the background differ from every other fixture colour, so Screen::Shows can
// test for each one on its own.
constexpr uint32_t kHelmetColour = 0xA0A0A0, kBackground = 0x303030;

// Equipment graphics the fixture holds.
constexpr uint8_t kArmour = 2, kBoots = 1, kWeapon = 3, kBow = 41, kShield = 0, kWings = 9;
// These helmet graphics are chosen for how the tests expect the hair to be treated. The order test
// pairs them with kHairInWindows, kHairOver, kNoHair and kUncut in turn.
constexpr uint8_t kWindowHelmet = 0, kHairOverHelmet = 14, kHairlessHelmet = 15, kUncutHelmet = 46;

// Builds a width x height picture of 3 bytes per pixel, all one colour, with colour key 0 so black
// pixels are transparent. The bytes go blue, green, red: kBodyColour 0x4080C0 is stored as 0x40,
// 0x80, 0xC0.
ArchiveEntry Solid(uint16_t group, int32_t id, int32_t width, int32_t height, uint32_t colour) {
  ArchiveEntry e;
  e.Group = group;
  e.Id = static_cast<uint16_t>(id);
  e.Width = static_cast<int16_t>(width);
  e.Height = static_cast<int16_t>(height);
  e.ColourKey = 0;
  // Widening to size_t before the multiply keeps the byte count in 64 bits; a 14 x 8 helmet needs
  // 336 bytes.
  e.Pixels.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < e.Pixels.size(); i += 3) {
    e.Pixels[i] = static_cast<uint8_t>(colour >> 16);
    e.Pixels[i + 1] = static_cast<uint8_t>(colour >> 8);
    e.Pixels[i + 2] = static_cast<uint8_t>(colour);
  }
  return e;
}

// Finds the pixel through the library's PixelOffset, so it writes wherever the archive's layout
// puts (x, y). It uses the same byte order as Solid, and colour 0 makes the pixel transparent.
void SetPixel(ArchiveEntry& e, int32_t x, int32_t y, uint32_t colour) {
  uint8_t* p = e.Pixels.data() + PixelOffset(x, y, e.Width, e.Height);
  p[0] = static_cast<uint8_t>(colour >> 16);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour);
}

// A 14 x 8 helmet: a transparent top row, and hair windows in the lower middle.
ArchiveEntry Helmet(uint16_t group, int32_t graphic, int32_t view) {
  // The top row goes transparent and rows 5 to 7, columns 3 to 10 take kHairWindowColour.
  // HairShowsOnlyThroughTheHelmetsWindows checks exactly that rectangle (v >= 5, 3 <= u < 11).
  ArchiveEntry e = Solid(group, HelmetNumber(graphic, view), 14, 8, kHelmetColour);
  for (int32_t x = 0; x < 14; ++x) SetPixel(e, x, 0, 0);
  for (int32_t y = 5; y < 8; ++y)
    for (int32_t x = 3; x < 11; ++x) SetPixel(e, x, y, kHairWindowColour);
  return e;
}

// Returns every picture the renderer tests draw. Equipment pictures are added to both groups of
// each pair, so either gender's set finds them.
std::vector<ArchiveEntry> FixturePictures() {
  std::vector<ArchiveEntry> v;
  // Body sheets: every cell of both sheets, halves and skins in one colour.
  for (int32_t id = 2; id <= 8; ++id) {
    // Sheet 3 is 16 cells wide, sheet 4 is 8, and the others are 4. Each sheet's pixel size is
    // cells across times cell width, and skin rows times cell height.
    int32_t columns = id == 3 ? 16 : id == 4 ? 8 : 4;
    // Picks a pose whose cell size stands for the sheet: sheet 2 uses pose 0, 3 uses 1, 4 uses 6,
    // 5 uses 5, and sheets 6 to 8 use their own id as the pose.
    int32_t frame = id == 2 ? 0 : id == 3 ? 1 : id == 4 ? 6 : id == 5 ? 5 : id;
    // BodyFrameCell is used here only for its Width and Height; the sheets are painted one solid
    // colour, so the cell positions do not matter.
    const BodyCell cell = BodyFrameCell(0, frame, 0);
    v.push_back(Solid(kBodyGroup, id, cell.Width * columns, cell.Height * kSkinRows, kBodyColour));
  }
  // The expression sheet holds kExpressions cells across and twice kSkinRows rows of cells, all in
  // the face colour.
  v.push_back(Solid(kBodyGroup, kExpressionSheet, kExpressionWidth * kExpressions,
                    kExpressionHeight * kSkinRows * 2, kFaceColour));
  // Only hair style/colour pairs (0, 0) and (19, 9) exist, the first and last entries. The default
  // record and the clamping test (HairFrames(0, 19, 9, ...)) both land on one of them. Each hair
  // picture is 12 x 12, and the hair loops below scan exactly that square.
  for (int32_t set = 0; set < 2; ++set)
    for (auto [style, colour] : {std::pair{0, 0}, std::pair{19, 9}})
      for (int32_t half = 0; half < 2; ++half)
        for (int32_t layer = 0; layer < 2; ++layer)
          v.push_back(Solid(HairGroup(set), HairNumber(style, colour, half, layer), 12, 12,
                            layer == 0 ? kMainHairColour : kSecondHairColour));
  // Equipment, in both groups of each pair; every picture its own colour.
  uint32_t shade = 0x010101;
  auto add = [&](uint16_t group, int32_t id, int32_t w, int32_t h) {
    v.push_back(Solid(group, id, w, h, 0x200000 + shade));
    shade += 0x000103;
  };
  // Armour is 22 x 30 for every one of kArmourFrames frames of the single fixture graphic.
  for (uint16_t group : {kArmourGroupA, kArmourGroupB})
    for (int32_t f = 0; f < kArmourFrames; ++f) add(group, ArmourNumber(kArmour, f), 22, 30);
  for (uint16_t group : {kBootsGroupA, kBootsGroupB})
    for (int32_t f = 0; f < kBootsFrames; ++f) add(group, BootsNumber(kBoots, f), 14, 8);
  // Both a plain weapon and the bow are stored, each with the frame count its table reports; the
  // shooting pose needs the bow's extra frames.
  for (uint16_t group : {kWeaponGroupA, kWeaponGroupB})
    for (int32_t graphic : {kWeapon, kBow})
      for (int32_t f = 0; f < WeaponFrameCount(graphic); ++f)
        add(group, WeaponNumber(graphic, f), 10, 30);
  // The shield loop also adds the helmets. It pairs shield group A with helmet group A and B with
  // B, and gives each helmet both views.
  for (uint16_t group : {kShieldGroupA, kShieldGroupB}) {
    for (int32_t graphic : {kShield, kWings})
      for (int32_t f = 0; f < ShieldFrameCount(graphic); ++f)
        add(group, ShieldNumber(group, graphic, f), 12, 12);
    for (uint8_t helmet : {kWindowHelmet, kHairOverHelmet, kHairlessHelmet, kUncutHelmet}) {
      const uint16_t helmet_group = group == kShieldGroupA ? kHelmetGroupA : kHelmetGroupB;
      for (int32_t view = 0; view < 2; ++view) v.push_back(Helmet(helmet_group, helmet, view));
    }
  }
  return v;
}

// The archives and tables are static and built once for the whole suite; every test only reads
// them.
class CharacterRendererTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TArchiveWriter base;
    // Every glyph, so the archives index.
    for (int32_t font = 0; font < kFontCount; ++font) {
      for (int32_t code = 32; code <= 255; ++code) {
        ArchiveEntry glyph = Solid(kGlyphGroup, 0, 1, 1, 0);
        glyph.Name = kFontNames[font] + std::to_string(code);
        base.Add(glyph, false);
      }
    }
    // ASSERT in a void static function only returns from SetUpTestSuite. A failed Add here leaves
    // archives_ null, and every test in the suite then fails.
    for (const ArchiveEntry& e : FixturePictures()) ASSERT_EQ(base.Add(e, e.Id % 3 == 0), 0);
    archives_ = new TGraphicsArchives;
    // The second archive is the output of a writer with nothing added, so it holds no pictures;
    // indexing must still report kArchiveOk.
    ASSERT_EQ(archives_->IndexOpened(TArchiveFile::FromBytes(base.Bytes()),
                                     TArchiveFile::FromBytes(TArchiveWriter().Bytes())),
              kArchiveOk);
    // tables_ refers to *archives_, so BuildStartupTables has to run before BuildWorldTables, and
    // TearDownTestSuite deletes the tables first.
    tables_ = new TPictureTables(*archives_);
    tables_->BuildStartupTables();  // the fixture lacks the map pictures: they stay empty
    tables_->BuildWorldTables({});
  }
  static void TearDownTestSuite() {
    delete tables_;
    delete archives_;
  }

  // Returns a record wearing every fixture graphic except the wings, with skin 2 and expression 0.
  // Gender, direction and pose come from the caller.
  static VPlayerInformation Kitted(int32_t gender, int32_t direction, int32_t pose) {
    VPlayerInformation r;
    r.Gender = static_cast<uint8_t>(gender);
    r.Skin = 2;
    r.Direction = static_cast<uint8_t>(direction);
    r.Frame = static_cast<uint8_t>(pose);
    r.ArmourGraphic = kArmour;
    r.BootsGraphic = kBoots;
    r.WeaponGraphic = kWeapon;
    r.ShieldGraphic = kShield;
    r.HelmetGraphic = kWindowHelmet;
    r.Expression = 0;
    return r;
  }

  // Collects every picture of a layer in plan order. This matters where a layer repeats, as main
  // hair does for a hair-over helmet.
  static std::vector<TSpriteBitmap*> Of(const CharacterPlan& plan, CharacterLayer layer) {
    std::vector<TSpriteBitmap*> found;
    for (const PlacedLayer& placed : plan.Layers)
      if (placed.Layer == layer) found.push_back(placed.Picture);
    return found;
  }
  // Returns the first placement of the layer. When the layer is absent it returns a sentinel with
  // a null picture at (-9999, -9999), so position checks fail instead of reading past the plan.
  static const PlacedLayer& At(const CharacterPlan& plan, CharacterLayer layer) {
    for (const PlacedLayer& placed : plan.Layers)
      if (placed.Layer == layer) return placed;
    static const PlacedLayer none{layer, nullptr, -9999, -9999};
    return none;
  }

  static TGraphicsArchives* archives_;
  static TPictureTables* tables_;
};
// The static pointers are defined out of line and start null until SetUpTestSuite runs.
TGraphicsArchives* CharacterRendererTest::archives_ = nullptr;
TPictureTables* CharacterRendererTest::tables_ = nullptr;

// Sheet frames by pose, facing the viewer and facing away; -1: not drawn.
constexpr int32_t kArmourFrame[11][2] = {{0, 1},   {2, 6},   {3, 7},   {4, 8},   {5, 9},  {10, 11},
                                         {12, 14}, {13, 15}, {16, 17}, {18, 19}, {20, 21}};
// Boots reuse the standing cells for poses 5 and 6, and poses 7 and 10 share cells 10 and 11.
constexpr int32_t kBootsFrame[11][2] = {{0, 1}, {2, 6},   {3, 7},   {4, 8},   {5, 9},  {0, 1},
                                        {0, 1}, {10, 11}, {12, 13}, {14, 15}, {10, 11}};
// -1 means no weapon is drawn in poses 8 and 9. Pose 5 reuses the standing cells, and only pose 10
// reaches past cell 15.
constexpr int32_t kWeaponFrame[11][2] = {{0, 1},   {2, 6},   {3, 7},   {4, 8},   {5, 9},  {0, 1},
                                         {12, 14}, {13, 15}, {-1, -1}, {-1, -1}, {17, 18}};
// The shield keeps its standing cells in every pose except 1 to 4, and disappears in pose 9.
constexpr int32_t kShieldFrame[11][2] = {{0, 1}, {2, 6}, {3, 7}, {4, 8},   {5, 9}, {0, 1},
                                         {0, 1}, {0, 1}, {0, 1}, {-1, -1}, {0, 1}};

// Covers both genders, all four directions and all eleven poses. Every expected picture is fetched
// through the same table accessor the renderer should use.
TEST_F(CharacterRendererTest, EveryDirectionAndPoseChoosesItsCells) {
  const TPictureTables& t = *tables_;
  using Frames = TSpriteBitmap* (TPictureTables::*)(int32_t, int32_t, bool) const;
  for (int32_t gender = 0; gender < 2; ++gender) {
    // Gender 1 draws from set 0 (the A and even-numbered groups) and gender 0 from set 1.
    const int32_t set = 1 - gender;
    const Frames armour =
        set == 0 ? &TPictureTables::ArmourFramesA : &TPictureTables::ArmourFramesB;
    const Frames boots = set == 0 ? &TPictureTables::Group12Frames : &TPictureTables::Group11Frames;
    const Frames helmet = set == 0 ? &TPictureTables::Group16Views : &TPictureTables::Group15Views;
    const Frames weapon =
        set == 0 ? &TPictureTables::Group18Frames : &TPictureTables::Group17Frames;
    const Frames shield =
        set == 0 ? &TPictureTables::Group20Frames : &TPictureTables::Group19Frames;
    for (int32_t dir = 1; dir <= 4; ++dir) {
      // Directions 2 and 4 face away and directions 3 and 4 are mirrored. b selects the second
      // column of the frame tables above.
      const bool back = dir == 2 || dir == 4, mirrored = dir >= 3;
      const int32_t b = back ? 1 : 0;
      for (int32_t pose = 0; pose <= 10; ++pose) {
        SCOPED_TRACE("gender " + std::to_string(gender) + " direction " + std::to_string(dir) +
                     " pose " + std::to_string(pose));
        // Only bows have shooting frames.
        const uint8_t held = pose == 10 ? kBow : kWeapon;
        VPlayerInformation r = Kitted(gender, dir, pose);
        r.WeaponGraphic = held;
        const CharacterPlan plan = PlanCharacter(t, 0, 0, r);
        using V = std::vector<TSpriteBitmap*>;
        // The body picture is keyed by set, skin 2 from Kitted, the mirror flag, pose and view.
        // plan.Body must also be set, because the hit sprite uses it.
        EXPECT_EQ(Of(plan, L::kBody), V{t.BodyFrames(set, 2, mirrored, pose, b)});
        ASSERT_NE(plan.Body, nullptr);
        EXPECT_EQ(Of(plan, L::kMainHair), V{t.HairFrames(set, 0, 0, b, mirrored, 0)});
        EXPECT_EQ(Of(plan, L::kSecondHair), V{t.HairFrames(set, 0, 0, b, mirrored, 1)});
        EXPECT_EQ(Of(plan, L::kArmour), V{(t.*armour)(kArmour, kArmourFrame[pose][b], mirrored)});
        EXPECT_EQ(Of(plan, L::kBoots), V{(t.*boots)(kBoots, kBootsFrame[pose][b], mirrored)});
        EXPECT_EQ(Of(plan, L::kHelmet), V{(t.*helmet)(kWindowHelmet, b, mirrored)});
        const int32_t w = kWeaponFrame[pose][b], s = kShieldFrame[pose][b];
        EXPECT_EQ(Of(plan, L::kWeapon), w < 0 ? V{} : V{(t.*weapon)(held, w, mirrored)});
        EXPECT_EQ(Of(plan, L::kShield), s < 0 ? V{} : V{(t.*shield)(kShield, s, mirrored)});
        // A face is expected only when facing the viewer and in poses 0, 8 or 9. For the
        // expression cells the mirror flag is true only for direction 3.
        const bool face = !back && (pose == 0 || pose == 8 || pose == 9);
        EXPECT_EQ(Of(plan, L::kFace), face ? V{t.ExpressionCells(set, 2, dir == 3, 0)} : V{});
        // No placed layer may carry a null picture, whatever the pose.
        for (const PlacedLayer& placed : plan.Layers) EXPECT_NE(placed.Picture, nullptr);
      }
    }
  }
  // A weapon without shooting frames is not drawn while shooting (its table has none there).
  EXPECT_TRUE(Of(PlanCharacter(t, 0, 0, Kitted(1, 1, 10)), L::kWeapon).empty());
}

// Wings in the shield slot never appear as kShield; they are placed as kBackItem from set 0's
// Group20 frames. Their flip differs from the body's: direction 1 standing gives frame 1 mirrored,
// while direction 2 gives frame 1 unmirrored.
TEST_F(CharacterRendererTest, ThingsWornOnTheBackTurnWithTheCharacter) {
  struct Case {
    int32_t direction, pose, frame;
    bool mirrored;
  };
  const Case cases[] = {
      {1, 0, 1, true},  {3, 0, 0, true},  {2, 0, 1, false}, {4, 0, 1, true},
      {1, 3, 1, true},  {1, 6, 2, false}, {3, 7, 2, true},  {3, 10, 2, true},
      {2, 6, 3, false}, {4, 7, 3, true},  {4, 10, 3, true}, {2, 8, 1, false},
  };
  for (const Case& c : cases) {
    VPlayerInformation r = Kitted(1, c.direction, c.pose);
    r.ShieldGraphic = kWings;
    const CharacterPlan plan = PlanCharacter(*tables_, 0, 0, r);
    EXPECT_EQ(Of(plan, L::kShield).size(), 0u);
    EXPECT_EQ(Of(plan, L::kBackItem),
              std::vector<TSpriteBitmap*>{tables_->Group20Frames(kWings, c.frame, c.mirrored)})
        << "direction " << c.direction << " pose " << c.pose;
  }
  // Pose 9 (the seated-on-the-floor case below) drops the back item altogether.
  VPlayerInformation seated = Kitted(1, 1, 9);
  seated.ShieldGraphic = kWings;
  EXPECT_TRUE(Of(PlanCharacter(*tables_, 0, 0, seated), L::kBackItem).empty());
}

// Checks the exact sequence of layers in each plan. For example, facing the viewer the second hair
// comes first and the shield last. Facing away, both hair layers move after the armour, and
// striking towards the viewer puts the weapon last.
TEST_F(CharacterRendererTest, LayersAreDrawnInTheOrderOfTheFacing) {
  struct Case {
    const char* what;
    int32_t direction, pose;
    uint8_t helmet, shield;
    int16_t expression;
    std::vector<CharacterLayer> order;
    HelmetCut cut;
  };
  const Case cases[] = {
      {"front",
       1,
       0,
       kWindowHelmet,
       kShield,
       0,
       {L::kSecondHair, L::kWeapon, L::kBody, L::kFace, L::kBoots, L::kArmour, L::kMainHair,
        L::kHelmet, L::kShield},
       HelmetCut::kHairInWindows},
      {"away, mirrored",
       4,
       0,
       kWindowHelmet,
       kShield,
       0,
       {L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kSecondHair, L::kMainHair, L::kHelmet,
        L::kShield},
       HelmetCut::kHairInWindows},
      {"striking towards the viewer",
       3,
       7,
       kWindowHelmet,
       kShield,
       -1,
       {L::kSecondHair, L::kBody, L::kBoots, L::kArmour, L::kMainHair, L::kHelmet, L::kShield,
        L::kWeapon},
       HelmetCut::kHairInWindows},
      {"striking away",
       2,
       7,
       kWindowHelmet,
       kShield,
       -1,
       {L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kSecondHair, L::kMainHair, L::kHelmet,
        L::kShield},
       HelmetCut::kHairInWindows},
      {"seated on the floor",
       1,
       9,
       kWindowHelmet,
       kShield,
       0,
       {L::kSecondHair, L::kBody, L::kFace, L::kBoots, L::kArmour, L::kMainHair, L::kHelmet},
       HelmetCut::kHairInWindows},
      {"wings, front",
       1,
       0,
       kWindowHelmet,
       kWings,
       -1,
       {L::kBackItem, L::kSecondHair, L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kMainHair,
        L::kHelmet},
       HelmetCut::kHairInWindows},
      {"wings, away",
       2,
       0,
       kWindowHelmet,
       kWings,
       -1,
       {L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kSecondHair, L::kMainHair, L::kHelmet,
        L::kBackItem},
       HelmetCut::kHairInWindows},
      {"helmet hiding the hair",
       1,
       0,
       kHairlessHelmet,
       kShield,
       -1,
       {L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kHelmet, L::kShield},
       HelmetCut::kNoHair},
      {"hair over the helmet",
       2,
       0,
       kHairOverHelmet,
       kShield,
       -1,
       {L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kSecondHair, L::kMainHair, L::kHelmet,
        L::kMainHair, L::kShield},
       HelmetCut::kHairOver},
      {"helmet drawn as it is",
       3,
       0,
       kUncutHelmet,
       kShield,
       -1,
       {L::kSecondHair, L::kWeapon, L::kBody, L::kBoots, L::kArmour, L::kMainHair, L::kHelmet,
        L::kShield},
       HelmetCut::kUncut},
  };
  // Gender 0 uses set 1. The same helmet cut must come out whatever the direction, as the cases
  // mix all four.
  for (const Case& c : cases) {
    VPlayerInformation r = Kitted(0, c.direction, c.pose);
    r.HelmetGraphic = c.helmet;
    r.ShieldGraphic = c.shield;
    r.Expression = c.expression;
    const CharacterPlan plan = PlanCharacter(*tables_, 0, 0, r);
    std::vector<CharacterLayer> order;
    for (const PlacedLayer& placed : plan.Layers) order.push_back(placed.Layer);
    EXPECT_EQ(order, c.order) << c.what;
    EXPECT_EQ(plan.Helmet, c.cut) << c.what;
  }

  // Without equipment: body and hair alone.
  VPlayerInformation bare;
  // A default record has no worn graphics, so only body and hair are placed and there is no helmet
  // cut.
  const CharacterPlan plan = PlanCharacter(*tables_, 0, 0, bare);
  std::vector<CharacterLayer> order;
  for (const PlacedLayer& placed : plan.Layers) order.push_back(placed.Layer);
  EXPECT_EQ(order, (std::vector<CharacterLayer>{L::kSecondHair, L::kBody, L::kMainHair}));
  EXPECT_EQ(plan.Helmet, HelmetCut::kNoHelmet);
}

// Each case lists where layers land relative to the body corner worked out in its comment, plus
// where the hit sprite should be.
TEST_F(CharacterRendererTest, LayersArePlacedFromTheBodyCorner) {
  struct Case {
    int32_t gender, direction, pose, x, y;
    std::vector<std::pair<CharacterLayer, std::pair<int32_t, int32_t>>> places;
    std::pair<int32_t, int32_t> hit;
  };
  const Case cases[] = {
      // An 18 x 58 body: corner (100 - 9 + 32, 200 - 58 + 21).
      {1,
       1,
       0,
       100,
       200,
       {{L::kBody, {123, 163}},
        {L::kMainHair, {117, 151}},
        {L::kArmour, {115, 151}},
        {L::kBoots, {115, 200}},
        {L::kHelmet, {117, 148}},
        {L::kWeapon, {89, 144}},
        {L::kShield, {108, 177}},
        {L::kFace, {125, 165}}},
       {123, 151}},
      // A 26 x 61 walking body, mirrored: corner (0 - 13 + 32 + 1, 0 - 61 + 21 + 2).
      {0,
       3,
       1,
       0,
       0,
       {{L::kBody, {20, -38}},
        {L::kMainHair, {19, -50}},
        {L::kArmour, {15, -51}},
        {L::kBoots, {15, -2}},
        {L::kHelmet, {17, -53}},
        {L::kWeapon, {7, -58}},
        {L::kShield, {20, -24}}},
       {20, -50}},
      // Seated on a chair, facing away: a 24 x 52 body at (-12 + 32 - 1, -52 + 21 + 8).
      {1,
       2,
       8,
       0,
       0,
       {{L::kBody, {19, -23}},
        {L::kMainHair, {18, -37}},
        {L::kBoots, {17, -2}},
        {L::kShield, {9, -11}}},
       {19, -37}},
  };
  // The renderer gets no port here; only the hit sprite it fills is compared with the separately
  // computed plan.
  for (const Case& c : cases) {
    VPlayerInformation r = Kitted(c.gender, c.direction, c.pose);
    TSprite hit;
    CharacterRenderer({nullptr, tables_, {}}, c.x, c.y, r, &hit);
    const CharacterPlan plan = PlanCharacter(*tables_, c.x, c.y, r);
    for (const auto& [layer, place] : c.places) {
      EXPECT_EQ(At(plan, layer).X, place.first) << static_cast<int>(layer);
      EXPECT_EQ(At(plan, layer).Y, place.second) << static_cast<int>(layer);
    }
    // The hit sprite takes the body picture at the body's x and the hair's y.
    EXPECT_EQ(hit.SBitmap, plan.Body);
    EXPECT_EQ(hit.Width, plan.Body->Width);
    // In the first case the hit sprite takes the body's x (123) and the main hair's y (151),
    // giving (123, 151).
    EXPECT_EQ(hit.X, c.hit.first);
    EXPECT_EQ(hit.Y, c.hit.second);
  }
}

// In the casting pose (5), skin 5 moves only the body and boots one pixel, rightward when mirrored
// and leftward otherwise. Hair and armour stay put.
TEST_F(CharacterRendererTest, OneSkinStandsAsideWhileCastingAndOneFaceSitsFurtherRight) {
  for (int32_t dir = 1; dir <= 4; ++dir) {
    VPlayerInformation r = Kitted(1, dir, 5);
    r.Skin = 4;
    const CharacterPlan usual = PlanCharacter(*tables_, 0, 0, r);
    r.Skin = 5;
    const CharacterPlan aside = PlanCharacter(*tables_, 0, 0, r);
    // Directions 3 and 4 are mirrored, so the shift goes +1 there and -1 for directions 1 and 2.
    const int32_t step = dir >= 3 ? 1 : -1;
    EXPECT_EQ(At(aside, L::kBody).X, At(usual, L::kBody).X + step) << dir;
    EXPECT_EQ(At(aside, L::kBoots).X, At(usual, L::kBoots).X + step) << dir;
    EXPECT_EQ(At(aside, L::kMainHair).X, At(usual, L::kMainHair).X) << dir;
    EXPECT_EQ(At(aside, L::kArmour).X, At(usual, L::kArmour).X) << dir;
    EXPECT_EQ(At(aside, L::kBody).Y, At(usual, L::kBody).Y) << dir;
  }
  // Compared with skin 5, skin 6 moves the face right by the gender: 0 pixels for gender 0 and 1
  // pixel for gender 1.
  for (int32_t gender = 0; gender < 2; ++gender) {
    VPlayerInformation r = Kitted(gender, 1, 0);
    r.Skin = 5;
    const int32_t usual = At(PlanCharacter(*tables_, 0, 0, r), L::kFace).X;
    r.Skin = 6;
    EXPECT_EQ(At(PlanCharacter(*tables_, 0, 0, r), L::kFace).X, usual + gender) << gender;
  }
}

// The character drawn at (20, 60) on a plain 120 x 120 port.
class Screen {
 public:
  // Every pixel is filled with kBackground before drawing, so any other colour left on the port
  // came from the character. The draw passes no hit sprite.
  Screen(const TPictureTables& tables, const VPlayerInformation& r)
      : port_(0, 0, 120, 120, nullptr) {
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x) port_.Surface->SetPixel(x, y, kBackground);
    CharacterRenderer({&port_, &tables, {}}, 20, 60, r, nullptr);
  }
  uint32_t At(int32_t x, int32_t y) const { return port_.Surface->GetPixel(x, y); }
  // Scans the whole 120 x 120 port for an exact colour match.
  bool Shows(uint32_t colour) const {
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x)
        if (At(x, y) == colour) return true;
    return false;
  }

 private:
  TCanvasPort port_;
};

// Whether (x, y) of the screen falls on the picture placed by the layer.
bool Covers(const PlacedLayer& placed, int32_t x, int32_t y) {
  return x >= placed.X && y >= placed.Y && x < placed.X + placed.Picture->Width &&
         y < placed.Y + placed.Picture->Height;
}

// For each pixel of the 12 x 12 main hair: outside the helmet it must show hair, and inside the
// window rectangle it shows hair too. On the helmet's transparent top row it must not show hair,
// and elsewhere on the helmet it must show helmet grey.
TEST_F(CharacterRendererTest, HairShowsOnlyThroughTheHelmetsWindows) {
  VPlayerInformation r;
  r.HelmetGraphic = kWindowHelmet;
  const CharacterPlan plan = PlanCharacter(*tables_, 20, 60, r);
  const PlacedLayer &hair = At(plan, L::kMainHair), &helmet = At(plan, L::kHelmet);
  const Screen screen(*tables_, r);
  int32_t through_windows = 0;
  for (int32_t y = hair.Y; y < hair.Y + 12; ++y) {
    for (int32_t x = hair.X; x < hair.X + 12; ++x) {
      if (!Covers(helmet, x, y)) {
        EXPECT_EQ(screen.At(x, y), kMainHairColour) << x << "," << y;
        continue;
      }
      // u and v are helmet-local coordinates, matching the window rectangle painted by Helmet.
      const int32_t u = x - helmet.X, v = y - helmet.Y;
      if (v >= 5 && u >= 3 && u < 11) {
        EXPECT_EQ(screen.At(x, y), kMainHairColour) << x << "," << y;
        ++through_windows;
      } else if (v == 0) {
        // Under the helmet's transparent pixels the hair is cut away too.
        EXPECT_NE(screen.At(x, y), kMainHairColour) << x << "," << y;
      } else {
        EXPECT_EQ(screen.At(x, y), kHelmetColour) << x << "," << y;
      }
    }
  }
  EXPECT_GT(through_windows, 0);
  // The window marker colour itself must never reach the screen.
  EXPECT_FALSE(screen.Shows(kHairWindowColour));
  // The cutting works on private copies: the shared pictures keep their pixels.
  TSprite shared;
  shared.SetBitmap(helmet.Picture, false);
  // (3, 5) is the window's top-left pixel and (5, 1) an ordinary hair pixel; both must still hold
  // their fixture colours.
  EXPECT_EQ(shared.GetPixel(3, 5), kHairWindowColour);
  shared.SetBitmap(hair.Picture, false);
  EXPECT_EQ(shared.GetPixel(5, 1), kMainHairColour);
}

TEST_F(CharacterRendererTest, HelmetsHideKeepOrCoverTheHair) {
  // In every direction the hairless helmet hides both hair layers and the window colour, while the
  // helmet itself shows.
  for (int32_t dir = 1; dir <= 4; ++dir) {
    VPlayerInformation r;
    r.Direction = static_cast<uint8_t>(dir);
    r.HelmetGraphic = kHairlessHelmet;
    const Screen hidden(*tables_, r);
    EXPECT_FALSE(hidden.Shows(kMainHairColour)) << dir;
    EXPECT_FALSE(hidden.Shows(kSecondHairColour)) << dir;
    EXPECT_FALSE(hidden.Shows(kHairWindowColour)) << dir;
    EXPECT_TRUE(hidden.Shows(kHelmetColour)) << dir;
  }

  // Hair drawn again over the helmet: all of it shows, the windows none.
  VPlayerInformation r;
  r.HelmetGraphic = kHairOverHelmet;
  // For a hair-over helmet the whole 12 x 12 main hair square shows the main hair colour, drawn
  // after the helmet.
  const CharacterPlan over_plan = PlanCharacter(*tables_, 20, 60, r);
  const PlacedLayer& hair = At(over_plan, L::kMainHair);
  const Screen over(*tables_, r);
  for (int32_t y = hair.Y; y < hair.Y + 12; ++y)
    for (int32_t x = hair.X; x < hair.X + 12; ++x) EXPECT_EQ(over.At(x, y), kMainHairColour);
  EXPECT_TRUE(over.Shows(kHelmetColour));
  EXPECT_FALSE(over.Shows(kHairWindowColour));

  // Helmets that keep the hair draw both unchanged, the helmet on top.
  r.HelmetGraphic = kUncutHelmet;
  const CharacterPlan uncut_plan = PlanCharacter(*tables_, 20, 60, r);
  const PlacedLayer& helmet = At(uncut_plan, L::kHelmet);
  const Screen uncut(*tables_, r);
  // An uncut helmet keeps its window colour and its grey. The hair placement is reused from
  // over_plan, which has the same record apart from the helmet, and the hair's bottom row still
  // shows.
  EXPECT_EQ(uncut.At(helmet.X + 3, helmet.Y + 5), kHairWindowColour);
  EXPECT_EQ(uncut.At(helmet.X + 1, helmet.Y + 4), kHelmetColour);
  EXPECT_EQ(uncut.At(hair.X + 1, hair.Y + 11), kMainHairColour);
}

// Every appearance value is past its table. Gender 3 draws as set 0, skin 9 as 6, direction 7 as 4
// (away and mirrored), pose 30 as 10 and the hair as style 19, colour 9. The unknown graphics add
// no layers.
TEST_F(CharacterRendererTest, ValuesOutsideTheTablesDrawTheNearestCharacter) {
  VPlayerInformation r;
  r.Gender = 3;
  r.Skin = 9;
  r.HairStyle = 40;
  r.HairColour = 12;
  r.Direction = 7;
  r.Frame = 30;
  r.Expression = 50;
  r.HelmetGraphic = 200;  // no such helmet: the hair stays
  r.ArmourGraphic = 254;
  r.WeaponGraphic = 250;
  r.ShieldGraphic = 99;
  r.BootsGraphic = 60;
  const CharacterPlan plan = PlanCharacter(*tables_, 0, 0, r);
  using V = std::vector<TSpriteBitmap*>;
  EXPECT_EQ(Of(plan, L::kBody), V{tables_->BodyFrames(0, 6, true, 10, 1)});
  EXPECT_EQ(Of(plan, L::kMainHair), V{tables_->HairFrames(0, 19, 9, 1, true, 0)});
  EXPECT_EQ(plan.Helmet, HelmetCut::kNoHelmet);
  // Three layers means body and both hair layers. The expression of 50 adds no face because
  // direction 4 faces away.
  EXPECT_EQ(plan.Layers.size(), 3u);
  const Screen screen(*tables_, r);
  EXPECT_TRUE(screen.Shows(kBodyColour));
}

// A valid shape hands drawing to the NPC callback exactly once, with the same position, direction
// and hit sprite. The callback here does not touch the hit sprite, so its SBitmap stays null.
TEST_F(CharacterRendererTest, CharactersWithAShapeAreDrawnAsThatNPC) {
  // Poses map to NPC frames: pose 1 gives 2, pose 5 gives 7, pose 6 gives 6, and poses 8 and 9
  // give 0.
  constexpr int32_t kNPCFrame[11] = {0, 2, 3, 4, 5, 7, 6, 7, 0, 0, 7};
  struct Call {
    int32_t x, y, npc, direction, frame;
    TSprite* hit;
  };
  std::vector<Call> calls;
  const CharacterArt art{
      nullptr, tables_,
      [&](int32_t x, int32_t y, int32_t npc, int32_t dir, int32_t frame, TSprite* hit) {
        calls.push_back({x, y, npc, dir, frame, hit});
      }};
  TSprite hit;
  for (int32_t pose = 0; pose <= 10; ++pose) {
    VPlayerInformation r;
    r.Shape = 12;
    r.Direction = 3;
    r.Frame = static_cast<uint8_t>(pose);
    calls.clear();
    CharacterRenderer(art, 40, 50, r, &hit);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, kNPCFrame[pose]) << pose;
    EXPECT_EQ(calls[0].npc, 12);
    EXPECT_EQ(calls[0].direction, 3);
    EXPECT_EQ(calls[0].x, 40);
    EXPECT_EQ(calls[0].y, 50);
    EXPECT_EQ(calls[0].hit, &hit);
    EXPECT_EQ(hit.SBitmap, nullptr);
  }
  // A shape past the NPC table is no shape: the player is drawn.
  VPlayerInformation r;
  // The clamping test in character_look_test keeps shape 216 and drops 217, so 400 counts as no
  // shape.
  r.Shape = 400;
  calls.clear();
  CharacterRenderer(art, 40, 50, r, &hit);
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(hit.SBitmap, nullptr);
  // Without an NPC renderer a shaped character draws nothing.
  r.Shape = 12;
  // There is no expectation here; the call must simply return without a callback to use.
  CharacterRenderer({nullptr, tables_, {}}, 40, 50, r, nullptr);
}

// The preview function, called with the same record and point, must paint the same pixels as the
// renderer. Without armour, the body colour shows at the corner (30 - 9 + 32, 70 - 58 + 21).
TEST_F(CharacterRendererTest, PreviewsDrawTheCharacterForTheirTileCorner) {
  VPlayerInformation r = Kitted(1, 3, 0);
  r.ArmourGraphic = kNoWornGraphic;
  TCanvasPort by_renderer(0, 0, 120, 120, nullptr), by_preview(0, 0, 120, 120, nullptr);
  CharacterRenderer({&by_renderer, tables_, {}}, 30, 70, r, nullptr);
  MakeCharacterPreview(&by_preview, tables_)(r, 30, 70);
  EXPECT_EQ(by_preview.Surface->Pixels, by_renderer.Surface->Pixels);
  EXPECT_EQ(by_preview.Surface->GetPixel(30 - 9 + 32, 70 - 58 + 21), kBodyColour);
}

// Records straight from outside: every field at any value, drawn anywhere around the port.
TEST_F(CharacterRendererTest, AnyRecordDrawsSafely) {
  // The fixed seed makes the 3000 records the same on every run.
  std::mt19937 random(7);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  const CharacterArt art{nullptr, tables_,
                         [](int32_t, int32_t, int32_t npc, int32_t dir, int32_t frame, TSprite*) {
                           // Whatever the record holds, the renderer must pass the callback an NPC
                           // within 0 to 216, a direction within 1 to 4 and a frame within 0 to 7.
                           EXPECT_TRUE(npc >= 0 && npc < 217);
                           EXPECT_TRUE(dir >= 1 && dir <= 4);
                           EXPECT_TRUE(frame >= 0 && frame <= 7);
                         }};
  TCanvasPort port(0, 0, 40, 40, nullptr);
  CharacterArt on_port = art;
  on_port.Port = &port;
  for (int32_t i = 0; i < 3000; ++i) {
    VPlayerInformation r;
    // Gender reaches 2, direction 0 to 5, frame 0 to 12 and expression -2 to 11, so each can fall
    // outside its table.
    r.Gender = byte() % 3;
    r.Skin = byte();
    r.HairStyle = byte() % 24;
    r.HairColour = byte();
    // Mostly the fixture's pictures, sometimes anything.
    const uint8_t armour = byte(), boots = byte(), helmet = byte(), weapon = byte();
    r.ArmourGraphic = armour < 200 ? kArmour : armour;
    r.BootsGraphic = boots < 200 ? kBoots : boots;
    // Roughly a fifth of the helmets are the window helmet, another fifth hair-over, and the rest
    // any byte.
    r.HelmetGraphic = helmet < 50 ? kWindowHelmet : helmet < 100 ? kHairOverHelmet : helmet;
    r.WeaponGraphic = weapon < 200 ? kWeapon : weapon;
    r.ShieldGraphic = byte() % 2 == 0 ? kWings : byte();
    r.Direction = byte() % 6;
    r.Frame = byte() % 13;
    r.Expression = static_cast<int16_t>(static_cast<int32_t>(byte() % 14) - 2);
    // About 20 in 256 records carry an arbitrary 16-bit shape, negative or past the NPC table
    // included.
    r.Shape = byte() < 20 ? static_cast<int16_t>(random()) : int16_t{-1};
    TSprite hit;
    // x runs from -70 to 49 and y from -40 to 99 around a 40 x 40 port, so pictures cross every
    // edge and sometimes miss it entirely.
    CharacterRenderer(on_port, static_cast<int32_t>(random() % 120) - 70,
                      static_cast<int32_t>(random() % 140) - 40, r, &hit);
  }
}

// With empty archives every table lookup finds nothing. The plan is empty, the hit sprite keeps a
// null bitmap, and the port pixel keeps its initial 0.
TEST(CharacterRendererWithoutPictures, DrawsNothing) {
  TGraphicsArchives archives;
  TPictureTables tables(archives);
  VPlayerInformation r;
  r.ArmourGraphic = 3;
  EXPECT_TRUE(PlanCharacter(tables, 0, 0, r).Layers.empty());
  TCanvasPort port(0, 0, 8, 8, nullptr);
  TSprite hit;
  CharacterRenderer({&port, &tables, {}}, 0, 0, r, &hit);
  EXPECT_EQ(hit.SBitmap, nullptr);
  EXPECT_EQ(port.Surface->GetPixel(3, 3), 0u);
}

}  // namespace
