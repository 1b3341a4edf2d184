/*
 * Maps paperdoll slots to equipment storage entries and brings appearance records into range. Worn
 * graphics are looked up in the item table, and values that come from outside are clamped to their
 * largest values. ApplyLook and ReadLook take in a decoded look and then recompute the worn
 * graphics, so afterwards those match equipment entries 0..4.
 */
#include "world/character_look.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/npc_table.h"
#include "protocol/look_codec.h"

namespace {

// Storage entry of each paperdoll slot 0..14.
constexpr std::array<int32_t, kPaperdollSlots> kEntryOfSlot = {5, 6, 7,  8,  9,  10, 1, 2,
                                                               3, 4, 13, 11, 12, 0,  14};

uint8_t WornGraphicOf(int32_t item_type) {
  // The empty-slot item, an unknown item type and an equip graphic outside 0..254 all give
  // kNoWornGraphic, so 255 never reads as a real graphic.
  if (item_type == kNoneItem) return kNoWornGraphic;
  const ZO_ItemData* item = FindItem(item_type);
  if (item == nullptr || item->EquipGraphic < 0 || item->EquipGraphic >= kNoWornGraphic) {
    return kNoWornGraphic;
  }
  return static_cast<uint8_t>(item->EquipGraphic);
}

uint8_t Clamped(int32_t value, int32_t high) {
  // Example: -3 with high 6 becomes 0, and 9 becomes 6.
  return static_cast<uint8_t>(std::clamp(value, 0, high));
}

}  // namespace

int32_t EquipmentEntryOfSlot(int32_t slot) {
  // Guards the table index; PDSlot turns the -1 into null.
  if (slot < 0 || slot >= kPaperdollSlots) return -1;
  return kEntryOfSlot[static_cast<size_t>(slot)];
}

uint16_t* VPlayerInformation::PDSlot(int32_t slot) {
  const int32_t entry = EquipmentEntryOfSlot(slot);
  return entry < 0 ? nullptr : &Equipment[static_cast<size_t>(entry)];
}

const uint16_t* VPlayerInformation::PDSlot(int32_t slot) const {
  const int32_t entry = EquipmentEntryOfSlot(slot);
  return entry < 0 ? nullptr : &Equipment[static_cast<size_t>(entry)];
}

void UpdateWornGraphics(VPlayerInformation& record) {
  record.ArmourGraphic = WornGraphicOf(record.Equipment[0]);
  record.BootsGraphic = WornGraphicOf(record.Equipment[1]);
  record.HelmetGraphic = WornGraphicOf(record.Equipment[2]);
  record.WeaponGraphic = WornGraphicOf(record.Equipment[3]);
  record.ShieldGraphic = WornGraphicOf(record.Equipment[4]);
}

void ClampAppearance(VPlayerInformation& record) {
  // Any nonzero gender counts as 1.
  record.Gender = record.Gender != 0 ? 1 : 0;
  record.Skin = Clamped(record.Skin, kMaxSkin);
  record.HairStyle = Clamped(record.HairStyle, kMaxHairStyle);
  record.HairColour = Clamped(record.HairColour, kMaxHairColour);
  // Direction 0 becomes 1 and 7 becomes 4.
  record.Direction = static_cast<uint8_t>(std::clamp<int32_t>(record.Direction, 1, 4));
  record.Frame = Clamped(record.Frame, kMaxPose);
  // Only -1 (no expression) through kMaxExpression survive; any other value becomes -1 rather than
  // the nearest bound.
  if (record.Expression < -1 || record.Expression > kMaxExpression) record.Expression = -1;
  // A shape that is not an NPC type is dropped, so the character is drawn from the player
  // pictures.
  if (record.Shape != -1 && !IsNPCType(record.Shape)) record.Shape = -1;
}

void ApplyLook(VPlayerInformation& record, const CharacterLook& look) {
  record.Gender = look.Gender != 0 ? 1 : 0;
  record.Skin = Clamped(look.Skin, kMaxSkin);
  record.HairStyle = Clamped(look.HairStyle, kMaxHairStyle);
  record.HairColour = Clamped(look.HairColour, kMaxHairColour);
  for (size_t i = 0; i < look.WornItems.size(); ++i) {
    // Item types are clamped to 0..65535 before narrowing, so -1 becomes 0 instead of wrapping.
    record.Equipment[i] = static_cast<uint16_t>(std::clamp(look.WornItems[i], 0, 0xFFFF));
  }
  UpdateWornGraphics(record);
}

void ReadLook(TBitStream& stream, VPlayerInformation& record) {
  ApplyLook(record, ReadLook(stream));
}
