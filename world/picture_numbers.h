#pragma once

// Where the frames of the character, equipment, NPC and effect sheets lie in the archives:
// group numbers, picture numbers and cell rectangles. Shared by the picture tables and by the
// art kit that draws the sheets, so both always agree.

#include <array>
#include <cstdint>

namespace pictures {

// Archive groups of the sheets.
constexpr uint16_t kInterfaceGroup = 2;
constexpr uint16_t kGroundGroup = 3, kSceneryGroup = 4, kWallGroup = 6;
constexpr uint16_t kBodyGroup = 8;
constexpr uint16_t kHairGroupSet1 = 9, kHairGroupSet0 = 10;
constexpr uint16_t kBootsGroupB = 11, kBootsGroupA = 12;
constexpr uint16_t kArmourGroupB = 13, kArmourGroupA = 14;
constexpr uint16_t kHelmetGroupB = 15, kHelmetGroupA = 16;
constexpr uint16_t kWeaponGroupB = 17, kWeaponGroupA = 18;
constexpr uint16_t kShieldGroupB = 19, kShieldGroupA = 20;
constexpr uint16_t kNPCGroup = 21, kItemGroup = 23, kEffectGroup = 24, kSpellIconGroup = 25;

// Interface sheets of group 2 that the tables cut.
constexpr uint16_t kIconSheet = 28, kChatIconSheet = 33, kChatTabSheet = 36, kEmoteSheet = 39;
constexpr uint16_t kBarSheet = 59, kDigitSheet = 70;

// ---- Map pictures ----------------------------------------------------------------------------

constexpr int32_t kGroundCount = 866;          // entries 0..865 from pictures 1..866
constexpr int32_t kSceneryCount = 569;         // entries 0..568 from pictures 2..570
constexpr int32_t kWallCount = 1094;           // entries 0..1093 from pictures 2..1095
constexpr int32_t kAnimatedGroundWidth = 256;  // four 64-pixel frames side by side
constexpr std::array<int32_t, 20> kAnimatedWalls = {533, 534, 535, 536, 569,  570, 595,
                                                    596, 605, 606, 652, 685,  874, 879,
                                                    882, 883, 903, 904, 1014, 1015};
constexpr bool IsAnimatedWall(int32_t entry) {
  for (int32_t w : kAnimatedWalls)
    if (w == entry) return true;
  return false;
}

// ---- Character body (group 8) ----------------------------------------------------------------

constexpr int32_t kSheets = 2, kSkinRows = 7, kPoses = 11, kHalves = 2;

// The cell of pose `frame` for `sheet` and direction `half`: picture number, cell size, column.
struct BodyCell {
  uint16_t Id;
  int32_t Width, Height, Column;
};
constexpr BodyCell BodyFrameCell(int32_t sheet, int32_t frame, int32_t half) {
  const int32_t pair = 2 * sheet + half;
  if (frame == 0) return {2, 18, 58, pair};
  if (frame <= 4) return {3, 26, 61, 8 * sheet + 4 * half + (frame - 1)};
  if (frame == 5) return {5, 18, 62, pair};
  if (frame <= 7) return {4, 24, 58, 4 * sheet + 2 * half + (frame - 6)};
  if (frame == 8) return {6, 24, 52, pair};
  if (frame == 9) return {7, 24, 43, pair};
  return {8, 25, 58, pair};
}

// Face cells of 8/9: eleven expressions a row, one row per sheet and skin.
constexpr uint16_t kExpressionSheet = 9;
constexpr int32_t kExpressions = 11, kExpressionWidth = 13, kExpressionHeight = 14;

// ---- Hair (groups 10 and 9) ------------------------------------------------------------------

constexpr int32_t kHairStyles = 20, kHairColours = 10;
// Layer 0 is the main hair, layer 1 the second picture drawn behind the head.
constexpr uint16_t HairNumber(int32_t style, int32_t colour, int32_t half, int32_t layer) {
  return static_cast<uint16_t>(40 * style + 4 * colour + (layer == 0 ? 3 : 2) + 2 * half);
}
constexpr uint16_t HairGroup(int32_t set) {
  return set == 0 ? kHairGroupSet0 : kHairGroupSet1;
}

// ---- Equipment --------------------------------------------------------------------------------

constexpr int32_t kArmourFrames = 22, kArmourGraphicsA = 55, kArmourGraphicsB = 59;
constexpr uint16_t ArmourNumber(int32_t graphic, int32_t frame) {
  return static_cast<uint16_t>(22 * graphic + frame + 2);
}

constexpr int32_t kBootsFrames = 16, kBootsGraphics = 55;
constexpr uint16_t BootsNumber(int32_t graphic, int32_t frame) {
  return static_cast<uint16_t>(16 * graphic + frame + 2);
}

constexpr int32_t kHelmetGraphics = 52;
constexpr uint16_t HelmetNumber(int32_t graphic, int32_t view) {
  return static_cast<uint16_t>(3 * graphic + (view == 0 ? 2 : 4));
}

constexpr int32_t kWeaponGraphics = 76, kMaxWeaponFrames = 23;
constexpr int32_t WeaponFrameCount(int32_t graphic) {
  if (graphic == 44 || graphic == 48 || graphic == 49) return 0;
  if (graphic == 41) return 19;
  if (graphic == 42 || graphic == 57) return 23;
  if (graphic == 74) return 22;
  return 17;
}
constexpr uint16_t WeaponNumber(int32_t graphic, int32_t frame) {
  int32_t n = 17 * graphic + frame + 2;
  if (graphic >= 42) n += 2;
  if (graphic >= 43) n += 5;
  if (graphic >= 45) n += 5;
  if (graphic >= 50) n += 4;
  if (graphic >= 58) n += 5;
  if (graphic >= 75) n += 5;
  return static_cast<uint16_t>(n);
}

// Shield-slot graphics: shields of sixteen frames, and five-frame things worn on the back.
constexpr int32_t kShieldGraphics = 23, kMaxShieldFrames = 16;
constexpr bool IsWornOnBack(int32_t graphic) {
  for (int32_t g : {9, 10, 13, 14, 15, 17, 18, 19, 20, 22})
    if (g == graphic) return true;
  return false;
}
constexpr int32_t ShieldFrameCount(int32_t graphic) {
  return IsWornOnBack(graphic) ? 5 : 16;
}
constexpr uint16_t ShieldNumber(uint16_t group, int32_t graphic, int32_t frame) {
  int32_t n = 2;
  for (int32_t g = 0; g < graphic; ++g) n += ShieldFrameCount(g);
  if (graphic >= 6) n += 2;
  if (group == kShieldGroupA && graphic >= 17) n += 6;
  return static_cast<uint16_t>(n + frame);
}

// ---- NPCs (group 21) --------------------------------------------------------------------------

constexpr int32_t kNPCGraphics = 179, kNPCHalves = 4, kNPCFrames = 8;
constexpr int32_t kMissingNPCGraphic = 96;
// Sheet entry of frame j: direction halves 0 and 2 face the viewer, 1 and 3 face away.
constexpr int32_t NPCFrameEntry(int32_t half, int32_t frame) {
  constexpr int32_t kFront[8] = {0, 1, 4, 5, 6, 7, 12, 13};
  constexpr int32_t kBack[8] = {2, 3, 8, 9, 10, 11, 14, 15};
  return half % 2 == 0 ? kFront[frame] : kBack[frame];
}
constexpr uint16_t NPCNumber(int32_t graphic, int32_t entry) {
  return static_cast<uint16_t>(18 * graphic + entry + 2 + (graphic >= 97 ? 2 : 0));
}

// ---- Effects (group 24), emotes, spell icons --------------------------------------------------

constexpr int32_t kEffects = 58;
constexpr std::array<int32_t, kEffects> kEffectFrameWidth = {
    100, 100, 100, 86, 110, 110, 110, 100, 29, 29, 100, 108, 64,  68,  0,  26, 50, 112, 112, 40,
    40,  86,  86,  80, 80,  115, 115, 55,  60, 60, 60,  106, 106, 112, 68, 68, 26, 26,  68,  68,
    110, 92,  92,  92, 92,  66,  80,  80,  90, 90, 60,  60,  92,  92,  86, 86, 47, 47};
// Frames of each effect.
constexpr std::array<int32_t, kEffects> EffectFrameCount = {
    4, 4, 4, 4, 8, 8, 8, 7, 5, 5, 4, 4, 5, 5, 0, 4, 4, 4, 4, 6, 6, 6,  6,  4, 4, 7, 7, 7, 4,
    4, 4, 5, 5, 7, 5, 5, 6, 6, 5, 5, 4, 5, 5, 5, 5, 4, 5, 5, 6, 6, 15, 15, 6, 6, 4, 4, 5, 5};
// Updates per frame of each effect; 0 only for the effect without frames.
constexpr std::array<int32_t, kEffects> EffectFrameTime = {
    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
    2, 2, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr uint16_t EffectNumber(int32_t effect) {
  return static_cast<uint16_t>(effect + 2);
}

constexpr int32_t kEmotes = 15, kEmoteFrames = 4, kEmoteSize = 50;
constexpr int32_t kSpellIconGraphics = 14, kSpellIconWidth = 34, kSpellIconHeight = 32;
constexpr int32_t kIconCells = 25, kIconCellSize = 32, kIconCellPitch = 31, kIconCellTop = 291;
constexpr int32_t kChatIcons = 27, kChatIconSize = 13;

// Damage digits: 9 x 11 glyphs.
constexpr int32_t kDigitStyles = 4, kDigitCells = 12, kDigitWidth = 9, kDigitHeight = 11;

}  // namespace pictures
