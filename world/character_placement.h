#pragma once

// Where each picture layer of a player character goes and which frame of its sheet it shows,
// by gender, facing and pose. Pure functions over already clamped values: direction 1..4,
// pose 0..10.

#include <cstdint>

// The columns of the placement tables: the body's offset from its anchor, and every other
// layer's offset from the body's top-left corner.
enum class LayerColumn : uint8_t {
  kBody,
  kHair,
  kArmour,
  kBoots,
  kHelmet,
  kWeapon,
  kShield,
  kBack,
  kFace
};

struct LayerOffset {
  int8_t Dx = 0, Dy = 0;
  bool Drawn = false;  // false: the layer is not drawn in that pose
};
LayerOffset PlacementOf(int32_t gender, int32_t direction, int32_t pose, LayerColumn column);

// Directions 1 and 3 face the viewer; 3 and 4 use mirrored pictures; 2 and 4 take the second
// half of each sheet pair.
constexpr bool FacesViewer(int32_t direction) {
  return direction == 1 || direction == 3;
}
constexpr bool IsMirrored(int32_t direction) {
  return direction == 3 || direction == 4;
}

struct FrameChoice {
  int32_t Frame = 0;
  bool Mirrored = false;
};

// Frames of the equipment sheets; `back` is true for directions 2 and 4.
int32_t ArmourFrame(int32_t pose, bool back);  // 0..21
int32_t BootsFrame(int32_t pose, bool back);   // 0..15
int32_t WeaponFrame(int32_t pose, bool back);  // 0..18
int32_t ShieldFrame(int32_t pose, bool back);  // 0..9
constexpr int32_t HelmetView(bool back) {
  return back ? 1 : 0;
}
// A thing worn on the back (wings, bags, arrows): its frame and mirroring for the direction.
FrameChoice BackItemFrame(int32_t pose, int32_t direction);

// Weapon layer: not drawn seated; in pose 7 it is drawn in front of the body when the
// character faces the viewer, else behind it.
constexpr bool WeaponShown(int32_t pose) {
  return pose != 8 && pose != 9;
}
constexpr bool WeaponInFront(int32_t pose, int32_t direction) {
  return pose == 7 && FacesViewer(direction);
}

// Helmet graphics and how they combine with the hair.
bool HairUnderHelmet(int32_t helmet);  // the hair shows through the helmet's window pixels
bool HairOverHelmet(int32_t helmet);   // the hair is drawn again over the helmet
bool HelmetKeepsHair(int32_t helmet);  // hair and helmet drawn as they are, no cutting
bool WornOnBack(int32_t shield_graphic);

// The NPC frame a character drawn as an NPC shows in a pose.
int32_t NPCFrameOfPose(int32_t pose);

// In helmet pictures this colour (red 8, green 0, blue 0) marks where hair may show.
inline constexpr uint32_t kHairWindowColour = 0x000008;
