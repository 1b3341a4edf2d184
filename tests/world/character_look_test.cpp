#include "world/character_look.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/item_table.h"
#include "library/bit_stream.h"
#include "protocol/equipment_lists.h"
#include "protocol/look_codec.h"

namespace {

TEST(CharacterLook, StartsAsAnUnequippedFigureFacingTheViewer) {
  const VPlayerInformation record;
  EXPECT_EQ(record.Gender, 1);
  EXPECT_EQ(record.Direction, 1);
  EXPECT_EQ(record.Frame, 0);
  EXPECT_EQ(record.Expression, -1);
  EXPECT_EQ(record.Shape, -1);
  for (uint8_t g : {record.ArmourGraphic, record.BootsGraphic, record.HelmetGraphic,
                    record.WeaponGraphic, record.ShieldGraphic}) {
    EXPECT_EQ(g, kNoWornGraphic);
  }
}

TEST(CharacterLook, PaperdollSlotsDesignateTheirStorageEntries) {
  constexpr int32_t kEntryOf[15] = {5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 13, 11, 12, 0, 14};
  VPlayerInformation record;
  for (int32_t slot = 0; slot < 15; ++slot) {
    ASSERT_NE(record.PDSlot(slot), nullptr);
    *record.PDSlot(slot) = static_cast<uint16_t>(100 + slot);
  }
  for (int32_t slot = 0; slot < 15; ++slot)
    EXPECT_EQ(record.Equipment[kEntryOf[slot]], 100 + slot) << "slot " << slot;
  // Slot 15 and beyond come from the server too; they designate nothing.
  EXPECT_EQ(record.PDSlot(15), nullptr);
  EXPECT_EQ(record.PDSlot(-1), nullptr);

  // A copy (the barber's) writes its own entries, not the original's.
  VPlayerInformation copy = record;
  *copy.PDSlot(13) = 4;
  EXPECT_EQ(copy.Equipment[0], 4);
  EXPECT_EQ(record.Equipment[0], 113);
}

TEST(CharacterLook, WornGraphicsFollowTheItemTable) {
  VPlayerInformation record;
  record.Equipment = {4, 52, 33, 0, 1023};  // plate, none, hat, gold, beyond the table
  record.Equipment[5] = 207;                // slot 0 is not drawn on the body
  UpdateWornGraphics(record);
  EXPECT_EQ(record.ArmourGraphic, ItemTable[4].EquipGraphic);
  EXPECT_EQ(record.BootsGraphic, kNoWornGraphic);
  EXPECT_EQ(record.HelmetGraphic, ItemTable[33].EquipGraphic);
  EXPECT_EQ(record.WeaponGraphic, kNoWornGraphic);  // an item without a worn graphic
  EXPECT_EQ(record.ShieldGraphic, kNoWornGraphic);

  record.Equipment.fill(kNoneItem);
  UpdateWornGraphics(record);
  EXPECT_EQ(record.ArmourGraphic, kNoWornGraphic);
  EXPECT_EQ(record.HelmetGraphic, kNoWornGraphic);
}

// A look as the wire carries it: every field at its width.
std::unique_ptr<TBitStream> LookBits(bool gender, uint32_t skin, uint32_t style, uint32_t colour,
                                     const std::array<uint32_t, 5>& positions) {
  auto stream = std::make_unique<TBitStream>();
  stream->WriteBool(gender);
  stream->WriteBits(skin, 3);
  stream->WriteBits(style, 5);
  stream->WriteBits(colour, 4);
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t list = LookItemList(i, gender ? 1 : 0);
    stream->WriteBits(positions[static_cast<size_t>(i)], EquipmentPositionBits(list));
  }
  stream->PadToByte();
  stream->Seek(0);
  return stream;
}

TEST(CharacterLook, LookValuesAreClampedToTheirTables) {
  struct Case {
    uint32_t skin, style, colour;
    uint8_t want_skin, want_style, want_colour;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},     // zeros on the wire are -1 after the minus one
      {1, 1, 1, 0, 0, 0},     // the smallest real values
      {7, 20, 10, 6, 19, 9},  // the largest real values
      {7, 31, 15, 6, 19, 9},  // past the tables: held at their ends
  };
  for (const Case& c : cases) {
    VPlayerInformation record;
    ReadLook(*LookBits(false, c.skin, c.style, c.colour, {1, 1, 1, 1, 1}), record);
    EXPECT_EQ(record.Gender, 0);
    EXPECT_EQ(record.Skin, c.want_skin) << c.skin;
    EXPECT_EQ(record.HairStyle, c.want_style) << c.style;
    EXPECT_EQ(record.HairColour, c.want_colour) << c.colour;
  }
}

TEST(CharacterLook, LookFillsTheWornEntriesAndPositionsPastAListReadAsNone) {
  VPlayerInformation record;
  // Armour list 2 (gender 1) has 56 positions in 6 bits: 63 is past its end.
  ReadLook(*LookBits(true, 1, 1, 1, {63, 0, 1, 0, 22}), record);
  EXPECT_EQ(record.Gender, 1);
  EXPECT_EQ(record.Equipment[0], kNoneItem);
  EXPECT_EQ(record.ArmourGraphic, kNoWornGraphic);
  EXPECT_EQ(record.Equipment[2], EquipmentList(4)[1]);
  EXPECT_EQ(record.HelmetGraphic, ItemTable[EquipmentList(4)[1]].EquipGraphic);
  EXPECT_EQ(record.Equipment[4], EquipmentList(1)[22]);

  // The first worn item follows the gender's list.
  ReadLook(*LookBits(true, 1, 1, 1, {1, 0, 0, 0, 0}), record);
  EXPECT_EQ(record.Equipment[0], EquipmentList(2)[1]);
  EXPECT_EQ(record.ArmourGraphic, ItemTable[EquipmentList(2)[1]].EquipGraphic);
  ReadLook(*LookBits(false, 1, 1, 1, {1, 0, 0, 0, 0}), record);
  EXPECT_EQ(record.Equipment[0], EquipmentList(3)[1]);
}

TEST(CharacterLook, ClampingBringsEveryFieldIntoItsTable) {
  VPlayerInformation record;
  record.Gender = 7;
  record.Skin = 200;
  record.HairStyle = 20;
  record.HairColour = 255;
  record.Direction = 0;
  record.Frame = 11;
  record.Expression = 11;
  record.Shape = 217;
  ClampAppearance(record);
  EXPECT_EQ(record.Gender, 1);
  EXPECT_EQ(record.Skin, 6);
  EXPECT_EQ(record.HairStyle, 19);
  EXPECT_EQ(record.HairColour, 9);
  EXPECT_EQ(record.Direction, 1);
  EXPECT_EQ(record.Frame, 10);
  EXPECT_EQ(record.Expression, -1);
  EXPECT_EQ(record.Shape, -1);

  record.Direction = 9;
  record.Expression = -2;
  record.Shape = 216;
  ClampAppearance(record);
  EXPECT_EQ(record.Direction, 4);
  EXPECT_EQ(record.Expression, -1);
  EXPECT_EQ(record.Shape, 216);
}

}  // namespace
