#pragma once

// The character look: gender, skin, hair and five worn items, each item as its position in
// an equipment list. The client only reads it; the dev server writes it.

#include <array>
#include <cstdint>

#include "library/bit_stream.h"

struct CharacterLook {
  uint8_t Gender = 0;
  // Each is the wire value minus one, so -1 when the wire sent 0; the renderer clamps them
  // to its tables.
  int32_t Skin = 0;
  int32_t HairStyle = 0;
  int32_t HairColour = 0;
  // Item types in wire order; each goes to the paperdoll slot of kLookSlots.
  std::array<int32_t, 5> WornItems = {52, 52, 52, 52, 52};
};

inline constexpr std::array<int32_t, 5> kLookSlots = {13, 6, 7, 8, 9};

// The equipment list of the worn item at `index` (the first depends on the gender).
int32_t LookItemList(int32_t index, uint8_t gender);

CharacterLook ReadLook(TBitStream& stream);
// Skin, hair style and hair colour are written plus one; each must fit its field.
void WriteLook(TBitStream& stream, const CharacterLook& look);
