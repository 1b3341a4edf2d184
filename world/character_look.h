#pragma once

// The appearance record every player character is drawn from: gender, skin, hair, the fifteen
// equipped item types with the worn graphics of the five that show on the body, facing, pose,
// face and an optional NPC shape.

#include <array>
#include <cstdint>

struct CharacterLook;
class TBitStream;

inline constexpr uint8_t kNoWornGraphic = 255;
inline constexpr int32_t kEquipmentEntries = 15;
inline constexpr int32_t kPaperdollSlots = 15;

// Largest value of each appearance field; values from outside are clamped to these.
inline constexpr int32_t kMaxSkin = 6, kMaxHairStyle = 19, kMaxHairColour = 9;
inline constexpr int32_t kMaxPose = 10, kMaxExpression = 10;

struct VPlayerInformation {
  uint8_t Gender = 1;
  uint8_t Skin = 0;
  uint8_t HairColour = 0;
  uint8_t HairStyle = 0;
  // Worn graphics of equipment entries 0..4; kNoWornGraphic for none.
  uint8_t ArmourGraphic = kNoWornGraphic;
  uint8_t BootsGraphic = kNoWornGraphic;
  uint8_t HelmetGraphic = kNoWornGraphic;
  uint8_t WeaponGraphic = kNoWornGraphic;
  uint8_t ShieldGraphic = kNoWornGraphic;
  // Item types in storage order: entry 0 is paperdoll slot 13 (armour), 1..4 slots 6..9,
  // 5..10 slots 0..5, 11 slot 11, 12 slot 12, 13 slot 10, 14 slot 14.
  std::array<uint16_t, kEquipmentEntries> Equipment{};
  uint8_t Direction = 1;  // 1 and 3 face the viewer, 3 and 4 are mirrored
  uint8_t Frame = 0;      // the pose, 0..10
  int16_t Expression = -1;
  int16_t Shape = -1;  // NPC table number the character is drawn as

  // The equipment entry of a paperdoll slot, or null for a slot outside 0..14. An index
  // rather than stored pointers, so that copies of the record refer to their own entries.
  uint16_t* PDSlot(int32_t slot);
  const uint16_t* PDSlot(int32_t slot) const;
};

// The storage entry of a paperdoll slot, -1 outside 0..14.
int32_t EquipmentEntryOfSlot(int32_t slot);

// Recomputes the five worn graphics from equipment entries 0..4: item 52 and items without a
// worn graphic give kNoWornGraphic, as do item types outside the item table.
void UpdateWornGraphics(VPlayerInformation& record);

// Brings every field into its table: gender 0 or 1, skin, hair and pose up to their largest
// value, direction 1..4, an expression or shape outside its table none.
void ClampAppearance(VPlayerInformation& record);

// Takes a decoded look into the record (values minus one that came out as -1 become 0, larger
// ones their largest) and recomputes the worn graphics. Direction, pose, face and shape are
// left to the message that carries the look.
void ApplyLook(VPlayerInformation& record, const CharacterLook& look);
// Reads a look field into the record.
void ReadLook(TBitStream& stream, VPlayerInformation& record);
