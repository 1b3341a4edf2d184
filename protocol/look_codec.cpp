/*
 * Chooses the equipment list for each worn item and reads or writes the look in wire order: the
 * gender bit, skin, hair style, hair colour, then five items.
 */
#include "protocol/look_codec.h"

#include "protocol/equipment_lists.h"

int32_t LookItemList(int32_t index, uint8_t gender) {
  static constexpr int32_t kLists[5] = {3, 9, 4, 0, 1};
  // Item 0 depends on gender (1 gives list 2, otherwise 3); items 1 to 4 use kLists, so index 2
  // gives 4; any other index gives -1.
  if (index == 0) return gender == 1 ? 2 : 3;
  return index > 0 && index < 5 ? kLists[index] : -1;
}

CharacterLook ReadLook(TBitStream& stream) {
  CharacterLook look;
  look.Gender = stream.ReadBool() ? 1 : 0;
  look.Skin = static_cast<int32_t>(stream.ReadBits(3)) - 1;
  look.HairStyle = static_cast<int32_t>(stream.ReadBits(5)) - 1;
  look.HairColour = static_cast<int32_t>(stream.ReadBits(4)) - 1;
  for (int32_t i = 0; i < 5; ++i) {
    look.WornItems[i] = ReadEquipmentItem(stream, LookItemList(i, look.Gender));
  }
  return look;
}

void WriteLook(TBitStream& stream, const CharacterLook& look) {
  stream.WriteBool(look.Gender == 1);
  stream.WriteBits(static_cast<uint32_t>(look.Skin + 1), 3);
  stream.WriteBits(static_cast<uint32_t>(look.HairStyle + 1), 5);
  stream.WriteBits(static_cast<uint32_t>(look.HairColour + 1), 4);
  for (int32_t i = 0; i < 5; ++i) {
    WriteEquipmentItem(stream, LookItemList(i, look.Gender), look.WornItems[i]);
  }
}
