// The character drawn from the archives the build generates, compared with a committed
// picture: every facing of both genders, bare and equipped, and the poses.

#include <gtest/gtest.h>

#include <vector>

#include "data/item_table.h"
#include "library/archive.h"
#include "library/frame_buffer.h"
#include "protocol/equipment_lists.h"
#include "protocol/look_codec.h"
#include "tests/ui/golden_image.h"
#include "world/character_look.h"
#include "world/character_renderer.h"
#include "world/picture_tables.h"

namespace {

constexpr int32_t kCellWidth = 64, kCellHeight = 90, kColumns = 10, kRows = 4;
constexpr uint32_t kGround = 0x507868, kGridLine = 0x456658;

// The first item of an equipment list whose worn graphic satisfies `wanted`.
template <typename Wanted>
int32_t ItemOf(int32_t list, Wanted wanted) {
  for (int32_t type : EquipmentList(list))
    if (type != kNoneItem && wanted(ItemOrNone(type).EquipGraphic)) return type;
  return kNoneItem;
}

// A character as the server would describe it: the five worn items by their item types.
VPlayerInformation Character(uint8_t gender, int32_t skin, int32_t style, int32_t colour,
                             std::array<int32_t, 5> worn, int32_t direction, int32_t pose) {
  CharacterLook look;
  look.Gender = gender;
  look.Skin = skin;
  look.HairStyle = style;
  look.HairColour = colour;
  look.WornItems = worn;
  VPlayerInformation r;
  ApplyLook(r, look);
  r.Direction = static_cast<uint8_t>(direction);
  r.Frame = static_cast<uint8_t>(pose);
  return r;
}

class CharacterGolden : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(archives_.IndexArchives(MORVANE_BUILT_ARCHIVES), kArchiveOk);
    ASSERT_TRUE(tables_.BuildStartupTables().empty());
    std::vector<ZO_ItemGraphics> items;
    for (const ZO_ItemData& item : ItemTable)
      items.push_back({item.GroundGraphic, item.IconGraphic});
    tables_.BuildWorldTables(items);
    for (int32_t y = 0; y < port_.Height; ++y) {
      for (int32_t x = 0; x < port_.Width; ++x) {
        const bool line = x % kCellWidth == 0 || y % kCellHeight == kCellHeight - 1;
        port_.Surface->SetPixel(x, y, line ? kGridLine : kGround);
      }
    }
  }

  // Draws the character in cell (column, row), its tile corner 60 pixels below the cell top.
  void Draw(int32_t column, int32_t row, const VPlayerInformation& r) {
    CharacterRenderer({&port_, &tables_, {}}, column * kCellWidth, row * kCellHeight + 60, r,
                      nullptr);
  }

  TGraphicsArchives archives_;
  TPictureTables tables_{archives_};
  TCanvasPort port_{0, 0, kCellWidth* kColumns, kCellHeight* kRows, nullptr};
};

TEST_F(CharacterGolden, FacingsPosesAndEquipment) {
  auto any = [](int32_t g) { return g >= 0; };
  const int32_t plate = ItemOf(2, any), tunic = ItemOf(3, any), boots = ItemOf(9, any);
  const int32_t visor = ItemOf(4, [](int32_t g) { return g >= 0 && g <= 13; });
  const int32_t hood = ItemOf(4, [](int32_t g) { return g == 15 || g == 16 || g == 17; });
  const int32_t sword = ItemOf(0, any);
  const int32_t bow = ItemOf(0, [](int32_t g) { return g == 41 || g == 42; });
  const int32_t shield = ItemOf(1, [](int32_t g) { return g >= 0 && g != 9 && g != 10; });
  const int32_t wings = ItemOf(1, [](int32_t g) { return g == 13; });
  const int32_t wool_hood = ItemOf(4, [](int32_t g) { return g == 14; });  // hair over it

  // Row 0: bare figures, the four facings of each gender (two with a face), then a helmet
  // with the hair drawn over it.
  for (int32_t d = 1; d <= 4; ++d) {
    Draw(d - 1, 0, Character(1, 2, 3, 1, {52, 52, 52, 52, 52}, d, 0));
    VPlayerInformation r = Character(0, 4, 12, 4, {52, 52, 52, 52, 52}, d, 0);
    r.Expression = static_cast<int16_t>(d == 1 ? 4 : 8);
    Draw(d + 3, 0, r);
  }
  Draw(8, 0, Character(1, 3, 9, 5, {52, 52, wool_hood, 52, 52}, 1, 0));
  Draw(9, 0, Character(1, 3, 9, 5, {52, 52, wool_hood, 52, 52}, 2, 0));
  // Row 1: equipped, the four facings of each gender.
  for (int32_t d = 1; d <= 4; ++d) {
    Draw(d - 1, 1, Character(1, 1, 7, 3, {plate, boots, visor, sword, shield}, d, 0));
    Draw(d + 3, 1, Character(0, 5, 16, 8, {tunic, boots, hood, sword, wings}, d, 0));
  }
  // Seated, with a face: on the floor, and on a chair facing the other way.
  VPlayerInformation seated = Character(0, 6, 5, 2, {tunic, boots, 52, sword, 52}, 1, 9);
  seated.Expression = 1;
  Draw(8, 1, seated);
  seated.Direction = 3;
  seated.Frame = 8;
  seated.Expression = 0;
  Draw(9, 1, seated);
  // Rows 2 and 3: the poses facing the viewer, then facing away (mirrored).
  for (int32_t row = 2; row <= 3; ++row) {
    const int32_t d = row == 2 ? 1 : 4;
    for (int32_t pose = 1; pose <= 10; ++pose) {
      const int32_t weapon = pose == 10 ? bow : sword;
      Draw(pose - 1, row, Character(1, 0, 2, 6, {plate, boots, visor, weapon, shield}, d, pose));
    }
  }
  EXPECT_EQ(CompareWithGolden(CaptureFrame(*port_.Surface, 0, 0, port_.Width, port_.Height),
                              "character_poses"),
            "");
}

}  // namespace
