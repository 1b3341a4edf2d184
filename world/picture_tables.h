#pragma once

// The picture tables: the sprite sheets of the archives cut once into frames, so drawing code
// picks a frame by indices with one array access. Nothing here reads pixels when a table is
// built, except the NPC idle-frame test.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "world/picture_numbers.h"

class TGraphicsArchives;
class TSpriteBitmap;

// A picture of the archives by group and number.
struct ZO_PictureRef {
  uint16_t Group = 0, Id = 0;
  bool operator==(const ZO_PictureRef&) const = default;
};
std::string ToString(const ZO_PictureRef& ref);

// Ground and icon picture numbers (group 23) of one item type, from the item table.
struct ZO_ItemGraphics {
  int32_t GroundGraphic = 0, IconGraphic = 0;
};

// A ground tile or wall part: one picture, or four animation frames.
struct ZO_TilePicture {
  std::array<TSpriteBitmap*, 4> Frames{};
  bool Animated = false;
};

class TPictureTables {
 public:
  // The archives must outlive the tables: every picture is an archive entry or cut from one.
  explicit TPictureTables(TGraphicsArchives& archives);
  ~TPictureTables();
  TPictureTables(const TPictureTables&) = delete;
  TPictureTables& operator=(const TPictureTables&) = delete;

  // Start-up: the character and interface tables, then ground tiles, scenery and wall parts.
  // Returns the pictures the archives lack (empty when complete); start-up treats any as the
  // graphics failure. Building again replaces the earlier tables.
  std::vector<ZO_PictureRef> BuildStartupTables();
  // Every picture the start-up tables name (fixtures give each a picture).
  static std::vector<ZO_PictureRef> StartupPictures();
  // Loop start: NPC, item, effect, emote and equipment tables. A missing picture leaves its
  // slot empty. `items` gives the picture numbers of each item type, in type order.
  void BuildWorldTables(std::span<const ZO_ItemGraphics> items);

  // Every lookup below gives none for indices outside its table.

  // Start-up tables.
  TSpriteBitmap* BodyFrames(int32_t sheet, int32_t row, bool mirrored, int32_t frame,
                            int32_t half) const;
  TSpriteBitmap* ExpressionCells(int32_t sheet, int32_t row, bool mirrored, int32_t cell) const;
  TSpriteBitmap* HairFrames(int32_t set, int32_t style, int32_t colour, int32_t half, bool mirrored,
                            int32_t layer) const;
  TSpriteBitmap* ArmourFramesA(int32_t graphic, int32_t frame, bool mirrored) const;
  TSpriteBitmap* ArmourFramesB(int32_t graphic, int32_t frame, bool mirrored) const;
  // Damage glyphs: cells 0..9 the digits, 10 the miss mark (style 0), 11 the separator.
  TSpriteBitmap* DigitCells(int32_t style, int32_t cell) const;
  // The two 9 x 11 marks beside the digits of 2/70.
  TSpriteBitmap* DigitMarks(int32_t i) const;
  // HP bar strips: 0 full, 1 half, 2 low.
  TSpriteBitmap* HPBarImages(int32_t i) const;
  // The ten chat tab pieces of 2/36, keyed on pure green: six tab faces, the two scroll-lock
  // looks, the two close-mark looks.
  TSpriteBitmap* ChatTabPieces(int32_t i) const;
  // The 27 chat icons of 2/33.
  TSpriteBitmap* ChatIconCells(int32_t i) const;
  // Map pictures: ground entry k - 1 of picture 3/k, scenery and wall entries i - 2 of 4/i, 6/i.
  const ZO_TilePicture* GroundTiles(int32_t entry) const;
  TSpriteBitmap* SceneryObjects(int32_t entry) const;
  const ZO_TilePicture* WallPartSprites(int32_t entry) const;

  // World tables.
  TSpriteBitmap* NPCFrames(int32_t graphic, int32_t half, int32_t frame) const;
  TSpriteBitmap* ItemPictures(int32_t type, int32_t view) const;
  TSpriteBitmap* EffectPictures(int32_t effect, int32_t frame) const;
  TSpriteBitmap* EmoteFrames(int32_t emote, int32_t frame) const;
  // Boots of groups 11 and 12, frames 0..15.
  TSpriteBitmap* Group11Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  TSpriteBitmap* Group12Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  // Helmets of groups 15 and 16, view 0 front, 1 back.
  TSpriteBitmap* Group15Views(int32_t graphic, int32_t view, bool mirrored) const;
  TSpriteBitmap* Group16Views(int32_t graphic, int32_t view, bool mirrored) const;
  // Weapons of groups 17 and 18.
  TSpriteBitmap* Group17Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  TSpriteBitmap* Group18Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  // Shields and things worn on the back, groups 19 and 20.
  TSpriteBitmap* Group19Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  TSpriteBitmap* Group20Frames(int32_t graphic, int32_t frame, bool mirrored) const;
  // Spell-bar pictures, two 34 x 32 cells each.
  TSpriteBitmap* Group25Cells(int32_t graphic, int32_t cell) const;
  // The 25 menu icons of 2/28.
  TSpriteBitmap* IconCells(int32_t cell) const;

  bool StartupBuilt() const { return startup_built_; }
  bool WorldBuilt() const { return world_built_; }

 private:
  class Builder;
  struct Mirrored {
    TSpriteBitmap* Plain = nullptr;
    TSpriteBitmap* Mirror = nullptr;
  };
  // A table of mirrored pairs in row-major order of its dimensions.
  struct MirroredTable {
    std::vector<int32_t> Extents;
    std::vector<Mirrored> Cells;
    TSpriteBitmap* At(std::initializer_list<int32_t> index, bool mirrored) const;
  };
  struct Table {
    std::vector<int32_t> Extents;
    std::vector<TSpriteBitmap*> Cells;
    TSpriteBitmap* At(std::initializer_list<int32_t> index) const;
  };

  TGraphicsArchives& archives_;
  // Cut-outs and mirrors made for the tables, freed with them.
  std::vector<std::unique_ptr<TSpriteBitmap>> startup_owned_, world_owned_;
  bool startup_built_ = false, world_built_ = false;

  MirroredTable body_, expressions_, hair_, armour_a_, armour_b_;
  Table digits_, digit_marks_, hp_bars_, chat_tabs_, chat_icons_;
  std::vector<ZO_TilePicture> ground_, walls_;
  std::vector<TSpriteBitmap*> scenery_;

  Table npc_, items_, effects_, emotes_, spell_icons_, icons_;
  MirroredTable boots_b_, boots_a_, helmets_b_, helmets_a_, weapons_b_, weapons_a_, shields_b_,
      shields_a_;
};
