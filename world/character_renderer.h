#pragma once

// Draws a player character from its appearance record: up to eight picture layers of the
// picture tables, in an order that depends on the facing, with the hair cut under a helmet
// pixel by pixel.

#include <cstdint>
#include <functional>
#include <vector>

struct VPlayerInformation;
class TCanvasPort;
class TPictureTables;
class TSprite;
class TSpriteBitmap;

enum class CharacterLayer : uint8_t {
  kBackItem,    // wings, bag or arrows worn on the back
  kSecondHair,  // the hair picture behind the head
  kWeapon,
  kBody,
  kFace,
  kBoots,
  kArmour,
  kMainHair,
  kHelmet,
  kShield,
};

// How the helmet and the main hair are combined.
enum class HelmetCut : uint8_t {
  kNoHelmet,       // the hair alone
  kHairInWindows,  // the hair shows only through the helmet's window pixels
  kNoHair,         // the helmet hides the hair
  kHairOver,       // hair, helmet without its windows, hair again
  kUncut,          // hair, then helmet, as they are
};

struct PlacedLayer {
  CharacterLayer Layer;
  TSpriteBitmap* Picture;
  int32_t X, Y;
};

// What a character looks like drawn at a tile corner: its layers in drawing order (the main
// hair may come twice), how the helmet cuts the hair, and where the hit sprite goes.
struct CharacterPlan {
  std::vector<PlacedLayer> Layers;
  HelmetCut Helmet = HelmetCut::kNoHelmet;
  TSpriteBitmap* Body = nullptr;
  int32_t HitX = 0, HitY = 0;
};

// The layers of a character drawn as a player (its shape is ignored). Values outside their
// tables are clamped first; a layer whose picture the tables lack is left out, and without a
// body picture the plan is empty.
CharacterPlan PlanCharacter(const TPictureTables& pictures, int32_t x, int32_t y,
                            const VPlayerInformation& record);

// Draws an NPC in place of a character: tile corner, NPC table number, direction 1..4, NPC
// frame, hit sprite or null.
using NPCShapeRenderer = std::function<void(int32_t x, int32_t y, int32_t npc, int32_t direction,
                                            int32_t frame, TSprite* hit)>;

// What the renderer draws with and on.
struct CharacterArt {
  TCanvasPort* Port = nullptr;
  const TPictureTables* Pictures = nullptr;
  // Draws characters that have an NPC shape; without it they are not drawn.
  NPCShapeRenderer DrawNPC;
};

// Draws the character for the tile corner (x, y). A hit sprite receives the body picture and
// its place, for hover and clicks.
void CharacterRenderer(const CharacterArt& art, int32_t x, int32_t y,
                       const VPlayerInformation& record, TSprite* hit);

// The character previews of the interface (selection slots, creation, barber): the character
// drawn on the port for the tile corner (x, y), without a hit sprite or NPC shapes.
using CharacterPreview = std::function<void(const VPlayerInformation&, int32_t x, int32_t y)>;
CharacterPreview MakeCharacterPreview(TCanvasPort* port, const TPictureTables* pictures);
