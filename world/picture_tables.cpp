/*
 * Builds the lookup tables of sprite pictures from the graphics archives in two stages.
 * BuildStartupTables fills the body, face, hair, armour, digit, bar, chat and map tables and
 * reports each picture it could not find. BuildWorldTables fills the NPC, item, effect, emote,
 * equipment, spell-icon and icon tables and reports nothing. In both stages a Builder indexes each
 * archive group once, and keeps every cut-out and mirror it makes in the stage's own owned vector.
 * Each table is a flat vector read in row-major order through FlatIndex, and its accessors return
 * nullptr for an index out of range or a picture that is absent.
 */
#include "world/picture_tables.h"

#include <algorithm>
#include <cstdio>

#include "library/archive.h"
#include "library/frame_buffer.h"
#include "library/sprite_bitmap.h"

using namespace pictures;

// Example: a ref with group 8 and id 3 gives "8/3".
std::string ToString(const ZO_PictureRef& ref) {
  return std::to_string(ref.Group) + "/" + std::to_string(ref.Id);
}

namespace {

// Set as the ColourKey of every chat tab piece cut below.
constexpr uint32_t kPureGreen = 0x00FF00;

// Flat index of `index` in a table of the given extents; -1 when any part is out of range.
int64_t FlatIndex(const std::vector<int32_t>& extents, std::initializer_list<int32_t> index) {
  // An index with a different number of parts than the table has dimensions never matches a cell.
  if (index.size() != extents.size()) return -1;
  int64_t flat = 0;
  auto extent = extents.begin();
  for (int32_t i : index) {
    if (i < 0 || i >= *extent) return -1;
    // Row-major: with extents {2, 7, 11, 2}, index {1, 3, 5, 0} gives ((1*7+3)*11+5)*2+0 = 230.
    flat = flat * *extent + i;
    ++extent;
  }
  return flat;
}

// The product of the extents. Empty extents give 1, and a dimension of 0 (an empty item list)
// gives 0.
size_t CellCount(const std::vector<int32_t>& extents) {
  size_t n = 1;
  for (int32_t e : extents) n *= static_cast<size_t>(e);
  return n;
}

// Whether every pixel of the picture is black; reads and then drops its pixels.
bool AllBlack(TSpriteBitmap& picture) {
  // The pixels are read only between Lock and Unlock. Unload then drops them so the test leaves
  // nothing resident. A picture whose PixelData is null, or whose Size is 0, counts as all black.
  picture.Lock();
  bool black = true;
  if (picture.PixelData != nullptr) {
    for (uint32_t i = 0; i < picture.Size && black; ++i) black = picture.PixelData[i] == 0;
  }
  picture.Unlock();
  picture.Unload();
  return black;
}

}  // namespace

// The extra Cells size test covers a table whose extents are set but whose cells were never
// filled.
TSpriteBitmap* TPictureTables::MirroredTable::At(std::initializer_list<int32_t> index,
                                                 bool mirrored) const {
  const int64_t i = FlatIndex(Extents, index);
  if (i < 0 || static_cast<size_t>(i) >= Cells.size()) return nullptr;
  return mirrored ? Cells[static_cast<size_t>(i)].Mirror : Cells[static_cast<size_t>(i)].Plain;
}

TSpriteBitmap* TPictureTables::Table::At(std::initializer_list<int32_t> index) const {
  const int64_t i = FlatIndex(Extents, index);
  if (i < 0 || static_cast<size_t>(i) >= Cells.size()) return nullptr;
  return Cells[static_cast<size_t>(i)];
}

// Finds pictures through a per-group index built once (the first entry of a number wins, as
// in the group lists), makes the cut-outs and mirrors, and notes what is missing.
class TPictureTables::Builder {
 public:
  Builder(TGraphicsArchives& archives, std::vector<std::unique_ptr<TSpriteBitmap>>& owned)
      : archives_(archives), owned_(owned) {}

  TSpriteBitmap* Find(uint16_t group, int32_t id) {
    // Groups outside kFirstGroup..kLastGroup and ids that cannot be a uint16_t give nullptr
    // without touching the index.
    if (group < kFirstGroup || group > kLastGroup || id < 0 || id > 0xFFFF) return nullptr;
    std::vector<TSpriteBitmap*>& index = index_[group];
    // The index of a group is built lazily on its first lookup. Each later lookup is a vector
    // read.
    if (!indexed_[group]) {
      indexed_[group] = true;
      // The walk stops at the end of the list or at the first node without data.
      for (auto* node = archives_.GroupLists[group].First; node != nullptr && node->Data != nullptr;
           node = node->Next) {
        TSpriteBitmap* entry = node->Data;
        // The vector grows to Id + 1 so that the Id can be used directly as a slot. Ids that never
        // occur stay nullptr.
        if (entry->Id >= index.size()) index.resize(entry->Id + size_t{1}, nullptr);
        // Only the first entry with a given Id is kept. Later duplicates are ignored.
        if (index[entry->Id] == nullptr) index[entry->Id] = entry;
      }
    }
    return static_cast<size_t>(id) < index.size() ? index[static_cast<size_t>(id)] : nullptr;
  }
  // As Find, noting a missing picture once.
  TSpriteBitmap* Need(uint16_t group, int32_t id) {
    TSpriteBitmap* found = Find(group, id);
    if (found == nullptr) {
      const ZO_PictureRef ref{group, static_cast<uint16_t>(id)};
      // The linear search keeps each missing ref once, in the order it was first asked for.
      if (std::find(Missing.begin(), Missing.end(), ref) == Missing.end()) Missing.push_back(ref);
    }
    return found;
  }

  // Ownership moves into the owned vector. The returned pointer stays valid when that vector
  // reallocates, because only the unique_ptr moves. It is lost when the stage's next build clears
  // the vector.
  TSpriteBitmap* Keep(std::unique_ptr<TSpriteBitmap> picture) {
    if (picture == nullptr) return nullptr;
    owned_.push_back(std::move(picture));
    return owned_.back().get();
  }
  TSpriteBitmap* Cut(TSpriteBitmap* parent, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
    return Keep(TSpriteBitmap::MakeCutOut(parent, left, top, right, bottom, false));
  }
  // The mirror is made from, and paired with, the same plain picture.
  Mirrored WithMirror(TSpriteBitmap* plain) {
    return {plain, Keep(TSpriteBitmap::MakeMirror(plain))};
  }

  std::vector<ZO_PictureRef> Missing;

 private:
  TGraphicsArchives& archives_;
  std::vector<std::unique_ptr<TSpriteBitmap>>& owned_;
  std::array<std::vector<TSpriteBitmap*>, kLastGroup + 1> index_;
  // Value-initialised, so every group starts unindexed.
  std::array<bool, kLastGroup + 1> indexed_{};
};

TPictureTables::TPictureTables(TGraphicsArchives& archives) : archives_(archives) {}
TPictureTables::~TPictureTables() = default;

std::vector<ZO_PictureRef> TPictureTables::BuildStartupTables() {
  // Stays false unless this build finds every picture.
  startup_built_ = false;
  // The tables are emptied before startup_owned_ is cleared, so no table is left holding pointers
  // to freed cut-outs.
  body_ = expressions_ = hair_ = armour_a_ = armour_b_ = {};
  digits_ = digit_marks_ = hp_bars_ = chat_tabs_ = chat_icons_ = {};
  ground_.clear();
  walls_.clear();
  scenery_.clear();
  startup_owned_.clear();
  Builder b(archives_, startup_owned_);

  body_.Extents = {kSheets, kSkinRows, kPoses, kHalves};
  body_.Cells.resize(CellCount(body_.Extents));
  for (int32_t s = 0; s < kSheets; ++s) {
    for (int32_t r = 0; r < kSkinRows; ++r) {
      for (int32_t k = 0; k < kPoses; ++k) {
        for (int32_t l = 0; l < kHalves; ++l) {
          // Example: sheet 1, frame 2, half 1 is picture 3, cut 26x61 at column 8+4+1 = 13. For
          // skin row 2 the cut is x 338..364, y 122..183.
          const BodyCell cell = BodyFrameCell(s, k, l);
          TSpriteBitmap* sheet = b.Need(kBodyGroup, cell.Id);
          body_.Cells[static_cast<size_t>(FlatIndex(body_.Extents, {s, r, k, l}))] =
              b.WithMirror(b.Cut(sheet, cell.Width * cell.Column, cell.Height * r,
                                 cell.Width * (cell.Column + 1), cell.Height * (r + 1)));
        }
      }
    }
  }

  expressions_.Extents = {kSheets, kSkinRows, kExpressions};
  expressions_.Cells.resize(CellCount(expressions_.Extents));
  TSpriteBitmap* faces = b.Need(kBodyGroup, kExpressionSheet);
  for (int32_t s = 0; s < kSheets; ++s) {
    for (int32_t r = 0; r < kSkinRows; ++r) {
      for (int32_t e = 0; e < kExpressions; ++e) {
        // The face rows of both sheets are stacked. Example: sheet 1, skin row 2 is row 9, top
        // 126. Expression 4 is x 52..65.
        const int32_t top = kExpressionHeight * (kSkinRows * s + r);
        expressions_.Cells[static_cast<size_t>(FlatIndex(expressions_.Extents, {s, r, e}))] =
            b.WithMirror(b.Cut(faces, kExpressionWidth * e, top, kExpressionWidth * (e + 1),
                               top + kExpressionHeight));
      }
    }
  }

  hair_.Extents = {2, kHairStyles, kHairColours, kHalves, 2};
  hair_.Cells.resize(CellCount(hair_.Extents));
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < kHairStyles; ++j)
      for (int32_t k = 0; k < kHairColours; ++k)
        for (int32_t l = 0; l < kHalves; ++l)
          for (int32_t layer = 0; layer < 2; ++layer)
            hair_.Cells[static_cast<size_t>(FlatIndex(hair_.Extents, {i, j, k, l, layer}))] =
                b.WithMirror(b.Need(HairGroup(i), HairNumber(j, k, l, layer)));

  // Here g * kArmourFrames + f equals FlatIndex for these two extents.
  auto armour = [&](MirroredTable& table, uint16_t group, int32_t graphics) {
    table.Extents = {graphics, kArmourFrames};
    table.Cells.resize(CellCount(table.Extents));
    for (int32_t g = 0; g < graphics; ++g)
      for (int32_t f = 0; f < kArmourFrames; ++f)
        table.Cells[static_cast<size_t>(g * kArmourFrames + f)] =
            b.WithMirror(b.Need(group, ArmourNumber(g, f)));
  };
  armour(armour_a_, kArmourGroupA, kArmourGraphicsA);
  armour(armour_b_, kArmourGroupB, kArmourGraphicsB);

  TSpriteBitmap* bars = b.Need(kInterfaceGroup, kBarSheet);
  TSpriteBitmap* digits = b.Need(kInterfaceGroup, kDigitSheet);
  digits_.Extents = {kDigitStyles, kDigitCells};
  // Filled with nullptr because only some of the cells 10 and 11 get a picture below.
  digits_.Cells.assign(CellCount(digits_.Extents), nullptr);
  for (int32_t style = 0; style < kDigitStyles; ++style) {
    for (int32_t d = 0; d < 10; ++d) {
      // Styles 0 and 1 come from the bar sheet at x 40+9d, rows at y 28 and 39. Styles 2 and 3
      // come from the digit sheet, rows at y 0 and 11.
      digits_.Cells[static_cast<size_t>(style * kDigitCells + d)] =
          style < 2 ? b.Cut(bars, 40 + 9 * d, 28 + 11 * style, 49 + 9 * d, 39 + 11 * style)
                    : b.Cut(digits, 9 * d, 11 * (style - 2), 9 * d + 9, 11 * (style - 2) + 11);
    }
  }
  // Cell 10 exists only for style 0: a 30-wide piece of the bar sheet. Cell 11 exists only for
  // styles 0 and 1. The cells 10 and 11 of styles 2 and 3, and cell 10 of style 1, stay nullptr.
  digits_.Cells[10] = b.Cut(bars, 132, 28, 162, 39);
  digits_.Cells[11] = b.Cut(digits, 99, 11, 108, 22);
  digits_.Cells[kDigitCells + 11] = b.Cut(digits, 99, 0, 108, 11);
  digit_marks_.Extents = {2};
  // Two 9x11 marks from the digit sheet at x 90..99, one from each row.
  digit_marks_.Cells = {b.Cut(digits, 90, 0, 99, 11), b.Cut(digits, 90, 11, 99, 22)};
  hp_bars_.Extents = {3};
  // Three 40x7 strips of the bar sheet, at y 35, 42 and 49.
  for (int32_t i = 0; i < 3; ++i)
    hp_bars_.Cells.push_back(b.Cut(bars, 0, 35 + 7 * i, 40, 42 + 7 * i));

  TSpriteBitmap* tabs = b.Need(kInterfaceGroup, kChatTabSheet);
  // Each row is left, top, right, bottom in the chat tab sheet.
  static constexpr int32_t kTabPieces[10][4] = {
      {0, 16, 132, 31},   {132, 16, 264, 31}, {264, 16, 307, 31}, {307, 16, 350, 31},
      {0, 32, 86, 47},    {86, 32, 172, 47},  {441, 16, 459, 32}, {460, 16, 478, 32},
      {172, 32, 183, 43}, {183, 32, 194, 43}};
  chat_tabs_.Extents = {10};
  for (const auto& r : kTabPieces) {
    TSpriteBitmap* piece = b.Cut(tabs, r[0], r[1], r[2], r[3]);
    // Only pieces that could be cut get the colour key.
    if (piece != nullptr) piece->ColourKey = kPureGreen;
    chat_tabs_.Cells.push_back(piece);
  }
  TSpriteBitmap* chat_icons = b.Need(kInterfaceGroup, kChatIconSheet);
  chat_icons_.Extents = {kChatIcons};
  // The chat icons are stacked vertically, 13 pixels apart.
  for (int32_t i = 0; i < kChatIcons; ++i)
    chat_icons_.Cells.push_back(
        b.Cut(chat_icons, 0, kChatIconSize * i, kChatIconSize, kChatIconSize * (i + 1)));

  // Ground tiles: a 256-wide picture holds four 64-wide animation frames.
  ground_.resize(kGroundCount);
  // Picture k fills entry k - 1, so entry 0 comes from picture 1.
  for (int32_t k = 1; k <= kGroundCount; ++k) {
    ZO_TilePicture& tile = ground_[static_cast<size_t>(k - 1)];
    TSpriteBitmap* picture = b.Need(kGroundGroup, k);
    // Only a width of exactly 256 counts as animated. Any other width is used whole in Frames[0].
    if (picture != nullptr && picture->Width == kAnimatedGroundWidth) {
      for (int32_t f = 0; f < 4; ++f)
        tile.Frames[static_cast<size_t>(f)] =
            b.Cut(picture, 64 * f, 0, 64 * (f + 1), picture->Height);
      tile.Animated = true;
    } else {
      tile.Frames[0] = picture;
    }
  }
  scenery_.resize(kSceneryCount);
  // Picture i fills entry i - 2, so entry 0 comes from picture 2.
  for (int32_t i = 2; i <= kSceneryCount + 1; ++i)
    scenery_[static_cast<size_t>(i - 2)] = b.Need(kSceneryGroup, i);
  walls_.resize(kWallCount);
  for (int32_t i = 2; i <= kWallCount + 1; ++i) {
    ZO_TilePicture& wall = walls_[static_cast<size_t>(i - 2)];
    TSpriteBitmap* picture = b.Need(kWallGroup, i);
    // IsAnimatedWall is given the entry, not the picture number. Entry 533 comes from picture 535.
    if (picture != nullptr && IsAnimatedWall(i - 2)) {
      // Integer division: any remainder columns of the width are left out of all four frames.
      const int32_t quarter = picture->Width / 4;
      for (int32_t f = 0; f < 4; ++f)
        wall.Frames[static_cast<size_t>(f)] =
            b.Cut(picture, quarter * f, 0, quarter * (f + 1), picture->Height);
      wall.Animated = true;
    } else {
      wall.Frames[0] = picture;
    }
  }

  // Missing pictures still leave nullptr cells in the tables. This flag records whether any did.
  startup_built_ = b.Missing.empty();
  return std::move(b.Missing);
}

std::vector<ZO_PictureRef> TPictureTables::StartupPictures() {
  // With archives that hold no pictures, Need notes every distinct startup picture, so the result
  // lists all of them.
  TGraphicsArchives none;
  return TPictureTables(none).BuildStartupTables();
}

void TPictureTables::BuildWorldTables(std::span<const ZO_ItemGraphics> items) {
  // These tables are emptied before world_owned_ is cleared, for the same reason as in the startup
  // build.
  npc_ = items_ = effects_ = emotes_ = spell_icons_ = icons_ = {};
  boots_b_ = boots_a_ = helmets_b_ = helmets_a_ = weapons_b_ = weapons_a_ = shields_b_ =
      shields_a_ = {};
  world_owned_.clear();
  // This stage uses Find only, so nothing it lacks is reported, and world_built_ is set
  // regardless.
  Builder b(archives_, world_owned_);

  npc_.Extents = {kNPCGraphics, kNPCHalves, kNPCFrames};
  npc_.Cells.assign(CellCount(npc_.Extents), nullptr);
  for (int32_t g = 0; g < kNPCGraphics; ++g) {
    // The cells of this graphic stay nullptr.
    if (g == kMissingNPCGraphic) continue;
    // Only halves 0 and 1 are read. Halves 2 and 3 are their mirrors.
    for (int32_t d = 0; d < 2; ++d) {
      for (int32_t j = 0; j < kNPCFrames; ++j) {
        // Example: graphic 100, half 1, frame 2 is back entry 8, picture 1800+8+2+2 = 1812.
        TSpriteBitmap* plain = b.Find(kNPCGroup, NPCNumber(g, NPCFrameEntry(d, j)));
        // An idle frame of nothing but black means the graphic has none.
        if (plain != nullptr && j == 1 && AllBlack(*plain)) plain = nullptr;
        npc_.Cells[static_cast<size_t>(FlatIndex(npc_.Extents, {g, d, j}))] = plain;
        npc_.Cells[static_cast<size_t>(FlatIndex(npc_.Extents, {g, d + 2, j}))] =
            b.Keep(TSpriteBitmap::MakeMirror(plain));
      }
    }
  }

  // Each item gives two cells: view 0 its ground picture, then view 1 its icon.
  items_.Extents = {static_cast<int32_t>(items.size()), 2};
  for (const ZO_ItemGraphics& item : items) {
    items_.Cells.push_back(b.Find(kItemGroup, item.GroundGraphic));
    items_.Cells.push_back(b.Find(kItemGroup, item.IconGraphic));
  }

  int32_t most_frames = 0;
  // The largest count, 15, becomes the row stride of the effect table.
  for (int32_t n : EffectFrameCount) most_frames = std::max(most_frames, n);
  effects_.Extents = {kEffects, most_frames};
  effects_.Cells.assign(CellCount(effects_.Extents), nullptr);
  for (int32_t e = 0; e < kEffects; ++e) {
    TSpriteBitmap* sheet = b.Find(kEffectGroup, EffectNumber(e));
    const int32_t w = kEffectFrameWidth[static_cast<size_t>(e)];
    // Nothing is cut when the sheet is missing. Effect 14, with 0 frames and width 0, gets no
    // cells.
    for (int32_t f = 0; sheet != nullptr && f < EffectFrameCount[static_cast<size_t>(e)]; ++f)
      effects_.Cells[static_cast<size_t>(e * most_frames + f)] =
          b.Cut(sheet, f * w, 0, (f + 1) * w, sheet->Height);
  }

  TSpriteBitmap* emotes = b.Find(kInterfaceGroup, kEmoteSheet);
  emotes_.Extents = {kEmotes, kEmoteFrames};
  for (int32_t i = 0; i < kEmotes; ++i)
    for (int32_t j = 0; j < kEmoteFrames; ++j)
      emotes_.Cells.push_back(b.Cut(emotes, 50 * j + 200 * i, 0, 50 * j + 200 * i + 50, 50));

  auto frames = [&](MirroredTable& table, uint16_t group, int32_t graphics, int32_t max_frames,
                    auto count, auto number) {
    table.Extents = {graphics, max_frames};
    // Frames past count(g) stay empty pairs. For example, weapon graphics 44, 48 and 49 have no
    // frames at all.
    table.Cells.assign(CellCount(table.Extents), {});
    for (int32_t g = 0; g < graphics; ++g)
      for (int32_t f = 0; f < count(g); ++f)
        table.Cells[static_cast<size_t>(g * max_frames + f)] =
            b.WithMirror(b.Find(group, number(g, f)));
  };
  auto sixteen = [](int32_t) { return kBootsFrames; };
  frames(boots_b_, kBootsGroupB, kBootsGraphics, kBootsFrames, sixteen, BootsNumber);
  frames(boots_a_, kBootsGroupA, kBootsGraphics, kBootsFrames, sixteen, BootsNumber);
  auto two = [](int32_t) { return 2; };
  // View 0 is picture 3g+2 and view 1 is 3g+4.
  frames(helmets_b_, kHelmetGroupB, kHelmetGraphics, 2, two, HelmetNumber);
  frames(helmets_a_, kHelmetGroupA, kHelmetGraphics, 2, two, HelmetNumber);
  frames(weapons_b_, kWeaponGroupB, kWeaponGraphics, kMaxWeaponFrames, WeaponFrameCount,
         WeaponNumber);
  frames(weapons_a_, kWeaponGroupA, kWeaponGraphics, kMaxWeaponFrames, WeaponFrameCount,
         WeaponNumber);
  // Example: ShieldNumber(B, 7, 0) is 2 + 7*16 (graphics 0..6 are not worn on the back) + 2 = 116.
  // Group A adds 6 more only from graphic 17 on.
  frames(shields_b_, kShieldGroupB, kShieldGraphics, kMaxShieldFrames, ShieldFrameCount,
         [](int32_t g, int32_t f) { return ShieldNumber(kShieldGroupB, g, f); });
  frames(shields_a_, kShieldGroupA, kShieldGraphics, kMaxShieldFrames, ShieldFrameCount,
         [](int32_t g, int32_t f) { return ShieldNumber(kShieldGroupA, g, f); });

  spell_icons_.Extents = {kSpellIconGraphics, 2};
  for (int32_t g = 0; g < kSpellIconGraphics; ++g) {
    // Picture g+2 holds two 34x32 cells side by side.
    TSpriteBitmap* sheet = b.Find(kSpellIconGroup, g + 2);
    for (int32_t c = 0; c < 2; ++c)
      spell_icons_.Cells.push_back(
          b.Cut(sheet, kSpellIconWidth * c, 0, kSpellIconWidth * (c + 1), kSpellIconHeight));
  }

  TSpriteBitmap* icons = b.Find(kInterfaceGroup, kIconSheet);
  icons_.Extents = {kIconCells};
  for (int32_t i = 0; i < kIconCells; ++i) {
    // Nine cells per row, 31 apart but 32 wide, so neighbours share one pixel column. Example:
    // cell 10 is at x 31, y 322.
    const int32_t x = kIconCellPitch * (i % 9), y = kIconCellPitch * (i / 9) + kIconCellTop;
    icons_.Cells.push_back(b.Cut(icons, x, y, x + kIconCellSize, y + kIconCellSize));
  }
  world_built_ = true;
}

// The arguments come in a different order from the table: mirrored comes before frame and half.
TSpriteBitmap* TPictureTables::BodyFrames(int32_t sheet, int32_t row, bool mirrored, int32_t frame,
                                          int32_t half) const {
  return body_.At({sheet, row, frame, half}, mirrored);
}
TSpriteBitmap* TPictureTables::ExpressionCells(int32_t sheet, int32_t row, bool mirrored,
                                               int32_t cell) const {
  return expressions_.At({sheet, row, cell}, mirrored);
}
TSpriteBitmap* TPictureTables::HairFrames(int32_t set, int32_t style, int32_t colour, int32_t half,
                                          bool mirrored, int32_t layer) const {
  return hair_.At({set, style, colour, half, layer}, mirrored);
}
TSpriteBitmap* TPictureTables::ArmourFramesA(int32_t graphic, int32_t frame, bool mirrored) const {
  return armour_a_.At({graphic, frame}, mirrored);
}
TSpriteBitmap* TPictureTables::ArmourFramesB(int32_t graphic, int32_t frame, bool mirrored) const {
  return armour_b_.At({graphic, frame}, mirrored);
}
TSpriteBitmap* TPictureTables::DigitCells(int32_t style, int32_t cell) const {
  return digits_.At({style, cell});
}
TSpriteBitmap* TPictureTables::DigitMarks(int32_t i) const {
  return digit_marks_.At({i});
}
TSpriteBitmap* TPictureTables::HPBarImages(int32_t i) const {
  return hp_bars_.At({i});
}
TSpriteBitmap* TPictureTables::ChatTabPieces(int32_t i) const {
  return chat_tabs_.At({i});
}
TSpriteBitmap* TPictureTables::ChatIconCells(int32_t i) const {
  return chat_icons_.At({i});
}

// The pointer is into ground_ and is valid only until the next BuildStartupTables.
const ZO_TilePicture* TPictureTables::GroundTiles(int32_t entry) const {
  if (entry < 0 || static_cast<size_t>(entry) >= ground_.size()) return nullptr;
  return &ground_[static_cast<size_t>(entry)];
}
TSpriteBitmap* TPictureTables::SceneryObjects(int32_t entry) const {
  if (entry < 0 || static_cast<size_t>(entry) >= scenery_.size()) return nullptr;
  return scenery_[static_cast<size_t>(entry)];
}
const ZO_TilePicture* TPictureTables::WallPartSprites(int32_t entry) const {
  if (entry < 0 || static_cast<size_t>(entry) >= walls_.size()) return nullptr;
  return &walls_[static_cast<size_t>(entry)];
}

TSpriteBitmap* TPictureTables::NPCFrames(int32_t graphic, int32_t half, int32_t frame) const {
  return npc_.At({graphic, half, frame});
}
TSpriteBitmap* TPictureTables::ItemPictures(int32_t type, int32_t view) const {
  return items_.At({type, view});
}
TSpriteBitmap* TPictureTables::EffectPictures(int32_t effect, int32_t frame) const {
  // A frame at or past the effect's own count is refused before the table lookup. This also guards
  // effects_ before any world build.
  if (effect < 0 || effect >= kEffects || frame >= EffectFrameCount[static_cast<size_t>(effect)])
    return nullptr;
  return effects_.At({effect, frame});
}
TSpriteBitmap* TPictureTables::EmoteFrames(int32_t emote, int32_t frame) const {
  return emotes_.At({emote, frame});
}
// Group11 through Group20 read the boots, helmet, weapon and shield tables built from the archive
// group of the same number, and Group25 reads the spell icons.
TSpriteBitmap* TPictureTables::Group11Frames(int32_t g, int32_t f, bool m) const {
  return boots_b_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group12Frames(int32_t g, int32_t f, bool m) const {
  return boots_a_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group15Views(int32_t g, int32_t v, bool m) const {
  return helmets_b_.At({g, v}, m);
}
TSpriteBitmap* TPictureTables::Group16Views(int32_t g, int32_t v, bool m) const {
  return helmets_a_.At({g, v}, m);
}
TSpriteBitmap* TPictureTables::Group17Frames(int32_t g, int32_t f, bool m) const {
  return weapons_b_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group18Frames(int32_t g, int32_t f, bool m) const {
  return weapons_a_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group19Frames(int32_t g, int32_t f, bool m) const {
  return shields_b_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group20Frames(int32_t g, int32_t f, bool m) const {
  return shields_a_.At({g, f}, m);
}
TSpriteBitmap* TPictureTables::Group25Cells(int32_t g, int32_t c) const {
  return spell_icons_.At({g, c});
}
TSpriteBitmap* TPictureTables::IconCells(int32_t cell) const {
  return icons_.At({cell});
}
