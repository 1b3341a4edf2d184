/*
 * Draws the world's pictures procedurally and appends them as ArtItems. Ground tiles go to base
 * with black as the transparent colour, and scenery and wall parts go to base with kKeyGreen. One
 * reworked ground tile goes to overrides under the same group and number as the tile it stands in
 * for. Each picture's look comes from its number: the terrain or wall style by integer division
 * into runs, and the noise and random seeds by multiplying the number. Wall image numbers are
 * graphic numbers plus 2, which is why kAnimatedWalls and the door list hold graphic numbers.
 */
#include "tools/artkit/world_art.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "tools/artkit/art_canvas.h"

namespace {

// Group numbers written into each entry; the override tile reuses kGroundGroup and number 1 so it
// matches the tile it stands in for.
constexpr uint16_t kGroundGroup = 3, kSceneryGroup = 4, kWallGroup = 6;
constexpr int32_t kGroundCount = 866;
// Inclusive number ranges: scenery runs 2..570 and wall images 2..1095, the latter drawn from
// graphics 0..1093.
constexpr int32_t kFirstScenery = 2, kLastScenery = 570;
constexpr int32_t kFirstWall = 2, kLastWall = 1095;
constexpr int32_t kTileWidth = 64, kTileHeight = 32;
constexpr int32_t kTerrainRun = 40;  // ground numbers per terrain kind

// Wall graphics (image number minus 2) whose picture holds four animation frames side by side.
constexpr std::array<int32_t, 20> kAnimatedWalls = {533, 534, 535, 536, 569,  570, 595,
                                                    596, 605, 606, 652, 685,  874, 879,
                                                    882, 883, 903, 904, 1014, 1015};

// Converts the canvas with the given transparent key; the id is narrowed to 16 bits, and every
// number used in this file fits.
ArtItem Item(const TArtCanvas& canvas, uint16_t group, int32_t id, Rgb key, std::string purpose) {
  ArtItem item;
  item.Entry = canvas.ToEntry(group, static_cast<uint16_t>(id), "", key);
  // Every third picture compressed, so both reading paths are in use everywhere.
  item.Compress = id % 3 == 0;
  item.Purpose = std::move(purpose);
  return item;
}

// ---- Ground ---------------------------------------------------------------------------------

struct Terrain {
  // name only feeds the Purpose text, pattern selects the branch in TerrainPixel, and animated
  // tiles get four 64-pixel frames side by side.
  const char* name;
  Rgb base, accent;
  enum Pattern { kSpeckle, kBlades, kCobbles, kPlanks, kWaves, kChecker, kCracks } pattern;
  bool animated;
};

constexpr Terrain kTerrains[] = {
    {"grass", {70, 130, 50}, {110, 170, 70}, Terrain::kBlades, false},
    {"dirt", {120, 90, 60}, {90, 65, 40}, Terrain::kSpeckle, false},
    {"sand", {210, 190, 130}, {180, 160, 100}, Terrain::kSpeckle, false},
    {"cobbles", {130, 130, 135}, {80, 80, 90}, Terrain::kCobbles, false},
    {"wooden floor", {150, 105, 60}, {100, 65, 35}, Terrain::kPlanks, false},
    {"water", {40, 90, 170}, {120, 170, 230}, Terrain::kWaves, true},
    {"snow", {225, 230, 240}, {180, 190, 215}, Terrain::kSpeckle, false},
    {"marble floor", {200, 195, 185}, {150, 140, 130}, Terrain::kChecker, false},
    {"cave rock", {85, 75, 70}, {55, 50, 48}, Terrain::kCracks, false},
    {"swamp", {70, 85, 45}, {50, 60, 35}, Terrain::kWaves, false},
    {"lava", {200, 60, 20}, {255, 190, 60}, Terrain::kWaves, true},
    {"meadow", {90, 140, 55}, {200, 190, 80}, Terrain::kBlades, false},
    {"paving", {160, 150, 130}, {110, 100, 90}, Terrain::kChecker, false},
    {"red carpet", {150, 30, 40}, {200, 160, 60}, Terrain::kChecker, false},
};
constexpr int32_t kTerrainCount = sizeof(kTerrains) / sizeof(kTerrains[0]);

// Half width of the diamond's row y, so neighbouring tiles of both lattices meet exactly.
int32_t DiamondHalf(int32_t y) {
  // Rows 0..15 widen by 4 pixels each and rows 16..31 narrow again: y = 0 gives 2 (columns
  // 30..33), y = 15 and y = 16 give 32 (all 64 columns), and y = 31 gives 2.
  return y < kTileHeight / 2 ? 2 * (y + 1) : 2 * (kTileHeight - y);
}

// One pixel of a terrain. (x, y) are tile coordinates, frame 0..3 moves animated patterns.
Rgb TerrainPixel(const Terrain& t, int32_t x, int32_t y, int32_t frame, uint32_t seed) {
  // grain is the noise recentred on 128, so a sixth of it nudges the base colour a little brighter
  // or darker around Shade's factor of 100.
  const int32_t grain = ValueNoise(x, y, 4, 16, seed) - 128;
  Rgb c = Shade(t.base, 100 + grain / 6);
  // Iso axes: u runs down-right, v down-left, 16 pixels per half tile.
  const int32_t u = (x + 2 * y) / 2, v = (2 * y - x + 64) / 2;
  switch (t.pattern) {
    case Terrain::kSpeckle:
      if (LatticeHash(x, y, seed + 1) > 236) c = t.accent;
      break;
    case Terrain::kBlades:
      // Hashing y / 3 keeps one decision for three rows, giving 3-pixel strokes, and y % 3 grades
      // each stroke from 90 to 110.
      if (LatticeHash(x, y / 3, seed + 1) > 215) c = Shade(t.accent, 90 + (y % 3) * 10);
      break;
    case Terrain::kCobbles: {
      // Stones are 8 by 8 in (u, v), and odd rows shift 4 in u like bricks in bond. Each stone
      // gets its own shade from the hash of its cell, and joints fall where the shifted u or v is
      // a multiple of 8.
      const int32_t row = v / 8, col = (u + (row % 2) * 4) / 8;
      const int32_t shade = LatticeHash(col, row, seed + 2) / 6;
      c = (u + (row % 2) * 4) % 8 == 0 || v % 8 == 0 ? t.accent : Shade(c, 85 + shade);
      break;
    }
    case Terrain::kPlanks: {
      // Plank seams fall every 6 in u. The end joint of plank p falls where v + 11p is a multiple
      // of 40, so neighbouring planks' joints are staggered.
      const int32_t plank = u / 6;
      c = u % 6 == 0 ? t.accent : Shade(c, 90 + LatticeHash(plank, 0, seed + 3) / 12);
      if ((v + plank * 11) % 40 == 0) c = t.accent;
      break;
    }
    case Terrain::kWaves: {
      // Each frame samples the noise 16 pixels further along x, so the four frames show the waves
      // moving. Only peaks above 170 are tinted, by (wave - 170) * 3, e.g. 60 at wave 190.
      const int32_t wave = ValueNoise(x + frame * 16, y * 2, 8, 8, seed + 4);
      if (wave > 170) c = Mix(c, t.accent, (wave - 170) * 3);
      break;
    }
    case Terrain::kChecker:
      // Squares 16 wide in u and v alternate between base and a blend towards accent, outlined by
      // a dark accent line.
      c = ((u / 16) + (v / 16)) % 2 == 0 ? c : Mix(c, t.accent, 120);
      if (u % 16 == 0 || v % 16 == 0) c = Shade(t.accent, 70);
      break;
    case Terrain::kCracks:
      // Pixels within 8 of the noise's middle value form thin crack lines along that contour.
      if (std::abs(ValueNoise(x, y, 10, 8, seed + 5) - 128) < 8) c = t.accent;
      break;
  }
  // Black is the ground's transparent colour; no terrain pixel may be it.
  if (c == kBlack) c = {1, 1, 1};
  return c;
}

// Must pick the terrain with the same formula as MakeWorldArt's Purpose text. The canvas starts
// black and only pixels inside the diamond are set, so everything else stays transparent. Animated
// terrains repeat the diamond in four frames, each offset by 64.
TArtCanvas GroundTile(int32_t number) {
  const Terrain& t = kTerrains[((number - 1) / kTerrainRun) % kTerrainCount];
  const uint32_t seed = static_cast<uint32_t>(number) * 7919u;
  const int32_t frames = t.animated ? 4 : 1;
  TArtCanvas c(kTileWidth * frames, kTileHeight, kBlack);
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t y = 0; y < kTileHeight; ++y) {
      const int32_t half = DiamondHalf(y);
      for (int32_t x = kTileWidth / 2 - half; x < kTileWidth / 2 + half; ++x)
        c.Set(f * kTileWidth + x, y, TerrainPixel(t, x, y, f, seed));
    }
  }
  return c;
}

// ---- Scenery --------------------------------------------------------------------------------

Rgb Leaf(TArtRandom& r) {
  return {static_cast<uint8_t>(r.Range(30, 80)), static_cast<uint8_t>(r.Range(100, 160)),
          static_cast<uint8_t>(r.Range(20, 60))};
}

// Shaded blob: lighter towards the upper left.
void Blob(TArtCanvas& c, int32_t cx, int32_t cy, int32_t rx, int32_t ry, Rgb colour,
          uint32_t seed) {
  // Pixel (x, y) lies in the ellipse when x²/rx² + y²/ry² ≤ 1. The test is multiplied through by
  // rx²·ry² and done in 64 bits to stay in integers.
  for (int32_t y = -ry; y <= ry; ++y) {
    for (int32_t x = -rx; x <= rx; ++x) {
      if (int64_t{x} * x * ry * ry + int64_t{y} * y * rx * rx > int64_t{rx} * rx * ry * ry)
        continue;
      // x + y ranges from -(rx + ry) to rx + ry, so light runs from 125 at the upper left to 75 at
      // the lower right. The max guards against a zero divisor when both radii are 0.
      const int32_t light = 100 - (x + y) * 25 / std::max(rx + ry, 1);
      const int32_t grain = ValueNoise(cx + x + 64, cy + y + 64, 3, 256, seed) - 128;
      c.Set(cx + x, cy + y, Shade(colour, light + grain / 5));
    }
  }
}

TArtCanvas Scenery(int32_t number, std::string& kind) {
  // Sizes and colours come from a generator seeded by the number, and noise from the number
  // itself.
  TArtRandom r(static_cast<uint64_t>(number) * 1000003u);
  const uint32_t seed = static_cast<uint32_t>(number);
  // Kinds come in runs of ten numbers.
  switch (((number - kFirstScenery) / 10) % 10) {
    // ((n - 2) / 10) % 10 picks the kind: 2..21 are trees (cases 0 and 1), 22..31 pines and
    // 92..101 pillars (9, the default). Number 102 starts over with trees.
    case 0:
    case 1: {  // broadleaf tree
      kind = "tree";
      const int32_t w = r.Range(50, 70), h = r.Range(80, 110);
      TArtCanvas c(w, h, kKeyGreen);
      // The trunk runs from the middle to near the bottom with a lighter strip on its left; the
      // two leaf blobs then paint over its top.
      c.FillRect(w / 2 - 4, h / 2, w / 2 + 4, h - 2, {100, 70, 40});
      c.FillRect(w / 2 - 4, h / 2, w / 2 - 2, h - 2, {130, 95, 55});
      const Rgb leaf = Leaf(r);
      Blob(c, w / 2, h / 3 + 4, w / 2 - 2, h / 3, leaf, seed);
      Blob(c, w / 3, h / 2 - 2, w / 4, h / 6, leaf, seed + 1);
      return c;
    }
    case 2: {  // pine
      kind = "pine";
      const int32_t w = r.Range(36, 50), h = r.Range(80, 120);
      TArtCanvas c(w, h, kKeyGreen);
      c.FillRect(w / 2 - 2, h - 14, w / 2 + 2, h, {90, 60, 35});
      const Rgb needles = Shade(Leaf(r), 75);
      for (int32_t y = 2; y < h - 12; ++y) {
        // y % 18 makes the width fall back every 18 rows, drawing tiers, while y / 3 widens the
        // tree downwards. Because y % 18 + y / 3 stays below h / 3 + 18 for y < h - 12, half stays
        // below w / 2 and each row fits the canvas. Example w = 40, h = 90: y = 17 gives 22 * 20 /
        // 48 = 9, and y = 18 drops to 6 * 20 / 48 = 2.
        const int32_t half = (y % 18 + y / 3) * (w / 2) / (h / 3 + 18);
        for (int32_t x = -half; x <= half; ++x)
          c.Set(w / 2 + x, y, Shade(needles, 80 + (x < 0 ? 25 : 0) + LatticeHash(x, y, seed) / 20));
      }
      return c;
    }
    case 3: {  // bush
      kind = "bush";
      TArtCanvas c(r.Range(30, 44), r.Range(22, 30), kKeyGreen);
      Blob(c, c.Width() / 2, c.Height() / 2, c.Width() / 2 - 1, c.Height() / 2 - 1, Leaf(r), seed);
      // Five red berry pixels, kept at least 4 pixels inside the edges.
      for (int32_t i = 0; i < 5; ++i)
        c.Set(r.Range(4, c.Width() - 5), r.Range(4, c.Height() - 5), {220, 60, 70});
      return c;
    }
    case 4: {  // rock
      kind = "rock";
      TArtCanvas c(r.Range(24, 44), r.Range(16, 30), kKeyGreen);
      // grey is at most 150, so the bluer third channel (grey + 10) cannot wrap past 255.
      const uint8_t grey = static_cast<uint8_t>(r.Range(100, 150));
      Blob(c, c.Width() / 2, c.Height() / 2, c.Width() / 2 - 1, c.Height() / 2 - 1,
           {grey, grey, static_cast<uint8_t>(grey + 10)}, seed);
      return c;
    }
    case 5: {  // crate or barrel
      kind = "crate or barrel";
      TArtCanvas c(26, 32, kKeyGreen);
      // Even numbers are crates and odd ones are barrels with two iron hoops.
      if (number % 2 == 0) {
        c.FillRect(1, 4, 25, 32, {160, 115, 60});
        c.Frame(1, 4, 25, 32, {90, 60, 30});
        c.Line(1, 4, 24, 31, {110, 75, 40});
        c.FillRect(1, 0, 25, 5, {190, 145, 85});
      } else {
        Blob(c, 13, 16, 11, 15, {140, 90, 50}, seed);
        c.FillRect(3, 8, 24, 10, {70, 70, 75});
        c.FillRect(3, 22, 24, 24, {70, 70, 75});
      }
      return c;
    }
    case 6: {  // flowers
      kind = "flowers";
      TArtCanvas c(24, 16, kKeyGreen);
      const Rgb petal{static_cast<uint8_t>(r.Range(180, 255)),
                      static_cast<uint8_t>(r.Range(40, 220)),
                      static_cast<uint8_t>(r.Range(40, 220))};
      // Six flowers, each drawn as a stem down to the bottom row, a petal disc and a yellow
      // centre.
      for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = r.Range(3, 20), y = r.Range(3, 10);
        c.Line(x, y, x, 15, {50, 120, 40});
        c.FillEllipse(x, y, 2, 2, petal);
        c.Set(x, y, {250, 230, 80});
      }
      return c;
    }
    case 7: {  // lamp post
      kind = "lamp post";
      TArtCanvas c(14, 72, kKeyGreen);
      c.FillRect(5, 12, 9, 72, {50, 50, 60});
      c.FillRect(2, 68, 12, 72, {40, 40, 50});
      c.FillRect(2, 2, 12, 12, {60, 60, 70});
      c.FillRect(4, 4, 10, 10, {255, 220, 120});
      return c;
    }
    case 8: {  // signpost
      kind = "signpost";
      TArtCanvas c(34, 40, kKeyGreen);
      c.FillRect(15, 10, 19, 40, {110, 75, 40});
      c.FillRect(2, 4, 32, 18, {170, 125, 70});
      c.Frame(2, 4, 32, 18, {90, 60, 30});
      for (int32_t x = 6; x < 28; x += 3) c.Set(x, 11, {60, 40, 20});
      return c;
    }
    default: {  // stone pillar or statue
      kind = "pillar";
      const int32_t h = r.Range(50, 80);
      TArtCanvas c(24, h, kKeyGreen);
      // Shaded by 120 - 3x, from 105 at x = 5 to 66 at x = 18, so the column looks lit from the
      // left, with a little noise added.
      for (int32_t y = 6; y < h - 4; ++y)
        for (int32_t x = 5; x < 19; ++x)
          c.Set(x, y,
                Shade({170, 165, 155}, 120 - x * 3 + (ValueNoise(x, y, 3, 64, seed) - 128) / 8));
      c.FillRect(2, 0, 22, 6, {190, 185, 175});
      c.FillRect(2, h - 4, 22, h, {140, 135, 130});
      return c;
    }
  }
}

// ---- Walls ----------------------------------------------------------------------------------

struct WallStyle {
  const char* name;
  Rgb face, mortar;
  // height is the wall's height in pixels; WallFrame's canvas adds 17 rows for the slope of the
  // tile edge.
  int32_t height;
  enum Pattern { kBricks, kPlanks, kTimber, kHedge, kRock, kFence } pattern;
};

constexpr WallStyle kWallStyles[] = {
    {"stone", {140, 135, 125}, {90, 85, 80}, 96, WallStyle::kBricks},
    {"red brick", {160, 80, 60}, {200, 190, 170}, 90, WallStyle::kBricks},
    {"wooden", {140, 95, 55}, {80, 55, 30}, 84, WallStyle::kPlanks},
    {"timber frame", {220, 210, 180}, {90, 60, 35}, 96, WallStyle::kTimber},
    {"hedge", {50, 110, 40}, {30, 70, 25}, 56, WallStyle::kHedge},
    {"cave", {100, 90, 80}, {60, 55, 50}, 110, WallStyle::kRock},
    {"iron fence", {60, 60, 70}, {60, 60, 70}, 48, WallStyle::kFence},
};
constexpr int32_t kWallStyleCount = sizeof(kWallStyles) / sizeof(kWallStyles[0]);

// A linear search over the 20 graphic numbers.
bool IsAnimatedWall(int32_t graphic) {
  return std::find(kAnimatedWalls.begin(), kAnimatedWalls.end(), graphic) != kAnimatedWalls.end();
}

// Closed doors: the odd numbers 331..347 and the listed ones; each opens to the next number.
bool IsClosedDoor(int32_t g) {
  static constexpr int32_t kDoors[] = {430, 483, 485, 487, 489, 573, 575, 641, 649,
                                       690, 705, 723, 725, 733, 735, 751, 758, 760,
                                       778, 780, 785, 799, 807, 824, 828, 840, 848};
  if (g >= 331 && g <= 347 && g % 2 == 1) return true;
  return std::find(std::begin(kDoors), std::end(kDoors), g) != std::end(kDoors);
}

// A wall part along the tile's lower-left edge (even graphics, drawn at the tile's left) or its
// lower-right edge (odd graphics, drawn 32 pixels right): 32 wide, bottom on the tile's bottom.
TArtCanvas WallFrame(int32_t graphic, int32_t frame, std::string& kind) {
  // The style goes by runs of 50 graphics: 0..49 stone, 50..99 red brick, on up to 300..349 iron
  // fence, and 350 starts over with stone.
  const WallStyle& s = kWallStyles[(graphic / 50) % kWallStyleCount];
  const bool right_edge = graphic % 2 == 1;
  // A graphic is an open door when the graphic before it is a closed one: 331 is closed, 332 open,
  // 333 closed again. The graphic > 0 test keeps graphic 0 from looking at -1.
  const bool closed = IsClosedDoor(graphic), open = graphic > 0 && IsClosedDoor(graphic - 1);
  kind = std::string(s.name) + " wall";
  if (closed) kind += ", door closed";
  if (open) kind += ", door open";
  // The canvas height is the wall plus the 16-pixel rise of the edge and one more row.
  const int32_t wall = s.height, h = wall + 17;
  const uint32_t seed = static_cast<uint32_t>(graphic) * 31u;
  TArtCanvas c(32, h, kKeyGreen);
  for (int32_t x = 0; x < 32; ++x) {
    // Bottom of this column: the tile edge, 16 pixels of rise over 32 columns.
    const int32_t bottom = right_edge ? h - 1 - x / 2 : h - 17 + x / 2;
    // Example, left edge: column 0 has bottom h - 17, so its wall fills rows 0..h - 17, and column
    // 31 has bottom h - 2. A right-edge part slopes the other way, from h - 1 at column 0 to h -
    // 16 at column 31.
    for (int32_t y = bottom - wall + 1; y <= bottom; ++y) {
      const int32_t along = right_edge ? x : 31 - x;  // columns from the tile's bottom corner
      const int32_t up = bottom - y;                  // rows above the edge
      const int32_t grain = ValueNoise(x, y, 3, 64, seed) - 128;
      // Right-edge faces are drawn brighter than left-edge ones, 95 against 80, so the two sides
      // of a corner differ.
      Rgb p = Shade(s.face, (right_edge ? 95 : 80) + grain / 8);
      switch (s.pattern) {
        case WallStyle::kBricks: {
          // Courses are 8 rows high and bricks 10 columns long, with every other course shifted 5.
          // Mortar goes on the course lines and at the brick ends.
          const int32_t row = up / 8, col = (along + (row % 2) * 5) / 10;
          if (up % 8 == 0 || (along + (row % 2) * 5) % 10 == 0)
            p = s.mortar;
          else
            p = Shade(p, 90 + LatticeHash(col, row, seed) / 20);
          break;
        }
        case WallStyle::kPlanks:
          if (along % 6 == 0) p = s.mortar;
          break;
        case WallStyle::kTimber:
          // Posts stand at both ends of the part, a beam every 32 rows, and a diagonal brace where
          // up % 32 equals along.
          if (along < 3 || along > 28 || up % 32 < 3 || (up % 32) == along % 32) p = s.mortar;
          break;
        case WallStyle::kHedge:
          p = Shade(s.face, 70 + LatticeHash(x / 2, y / 2, seed) / 5);
          break;
        case WallStyle::kRock:
          if (std::abs(ValueNoise(x, y, 9, 16, seed + 1) - 128) < 10) p = s.mortar;
          break;
        // continue leaves the key colour in place. Bars are columns with along % 6 of 0 or 1,
        // rails are rows with up % 20 of 0 or 1, and the top 4 rows stay solid.
        case WallStyle::kFence:
          // See-through between the bars, except where a gate stands.
          if (along % 6 > 1 && up % 20 > 1 && up < wall - 4 && !closed && !open) continue;
          break;
      }
      if (up >= wall - 3) p = Shade(s.face, 120);  // the wall's top
      if (closed || open) {
        // The doorway is 16 columns wide (along 8..23) and 44 rows high. An open door shows a dark
        // opening; a closed one shows planks with a darker line every 4 columns and a yellow knob
        // at along 20, up 22.
        const bool doorway = along >= 8 && along < 24 && up < 44;
        if (doorway) p = open ? Rgb{30, 22, 15} : Shade({130, 85, 45}, along % 4 == 0 ? 70 : 100);
        if (closed && doorway && along == 20 && up == 22) p = {230, 200, 80};
      }
      // The flickering torch of animated walls: its flame changes with the frame.
      if (IsAnimatedWall(graphic) && along >= 13 && along < 19) {
        // The flame starts 36 rows below the wall's top and grows by 2 rows a frame, 6 rows in
        // frame 0 and 12 in frame 3. Its half width shrinks as it rises, and its colour goes from
        // red at the base towards yellow, flame * 40 into the mix. The 10 rows below it, 2 columns
        // wide, are the torch's handle.
        const int32_t flame = up - (wall - 36);
        if (flame >= 0 && flame < 6 + frame * 2 && std::abs(along - 16) * 3 < 10 - flame / 2)
          p = Mix({255, 80, 20}, {255, 230, 120}, flame * 40);
        if (flame >= -10 && flame < 0 && along >= 15 && along < 17) p = {80, 50, 30};
      }
      c.Set(x, y, p);
    }
  }
  return c;
}

TArtCanvas Wall(int32_t graphic, std::string& kind) {
  // Unanimated walls are a single frame. Animated ones draw frame 0 to size the strip, then paste
  // all four frames side by side. Each WallFrame call rewrites kind with the same text before the
  // frame count is appended.
  if (!IsAnimatedWall(graphic)) return WallFrame(graphic, 0, kind);
  TArtCanvas first = WallFrame(graphic, 0, kind);
  TArtCanvas c(first.Width() * 4, first.Height(), kKeyGreen);
  for (int32_t f = 0; f < 4; ++f)
    c.Paste(WallFrame(graphic, f, kind), f * first.Width(), 0, kKeyGreen);
  kind += ", torch, 4 frames";
  return c;
}

}  // namespace

void MakeWorldArt(ArtItems& base, ArtItems& overrides) {
  for (int32_t n = 1; n <= kGroundCount; ++n) {
    const Terrain& t = kTerrains[((n - 1) / kTerrainRun) % kTerrainCount];
    base.push_back(Item(GroundTile(n), kGroundGroup, n, kBlack,
                        std::string("ground, ") + t.name + (t.animated ? ", 4 frames" : "")));
  }
  for (int32_t n = kFirstScenery; n <= kLastScenery; ++n) {
    std::string kind;
    TArtCanvas picture = Scenery(n, kind);
    base.push_back(Item(picture, kSceneryGroup, n, kKeyGreen, "scenery, " + kind));
  }
  for (int32_t n = kFirstWall; n <= kLastWall; ++n) {
    std::string kind;
    // Wall image n is drawn from graphic n - 2, so image 2 is graphic 0.
    TArtCanvas picture = Wall(n - 2, kind);
    base.push_back(Item(picture, kWallGroup, n, kKeyGreen, kind));
  }
  // Replacements: the first grass tile with a worn path across it.
  TArtCanvas path = GroundTile(1);
  for (int32_t y = 0; y < kTileHeight; ++y) {
    for (int32_t x = 0; x < kTileWidth; ++x) {
      // u is the tile's u axis shifted by 16 so the top corner sits at 0. The band 12 <= u < 20 is
      // an 8-pixel path running along v, and the black test keeps it inside the diamond.
      const int32_t u = (x + 2 * y) / 2 - 16;
      if (!(path.Get(x, y) == kBlack) && u >= 12 && u < 20) path.Set(x, y, {150, 120, 80});
    }
  }
  // Same group and number as the first grass tile, but pushed to overrides.
  overrides.push_back(Item(path, kGroundGroup, 1, kBlack, "ground, grass with a path"));
}
