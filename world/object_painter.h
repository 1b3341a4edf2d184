#pragma once

// What the objects of the map are drawn with: the port, the picture tables and the camera of
// this redraw. Actors are drawn from their drawing tile shifted back by their own step offset;
// the main character always stands on the camera tile's corner.

#include <cstdint>

#include "world/map_projection.h"

class TCanvasPort;
class TFontGlyphs;
class TPictureTables;
class TSprite;

struct ObjectPainter {
  TCanvasPort* Port = nullptr;
  const TPictureTables* Pictures = nullptr;
  // For speech bubbles; none draws no text.
  TFontGlyphs* Fonts = nullptr;
  ZO_Camera Camera;
};

// Draws NPC table entry `npc` facing `direction` (1..4) in pose `frame` for the tile corner
// (x, y), with the hit sprite's translucency, and leaves its picture and place in the hit
// sprite. An entry or pose without a picture draws nothing.
void NPCRenderer(const ObjectPainter& painter, int32_t x, int32_t y, int32_t npc, int32_t direction,
                 int32_t frame, TSprite& hit);
// The same without drawing: only the picture and place; false when there is no picture.
bool PlaceNPC(const ObjectPainter& painter, int32_t x, int32_t y, int32_t npc, int32_t direction,
              int32_t frame, TSprite& hit);

// Whether NPC table entry `npc` has a standing pose to animate with.
bool HasIdlePose(const TPictureTables& pictures, int32_t npc);

// The tile corner an actor drawn from (dx, dy) in walk frame `frame` and direction appears at.
ScreenPoint ActorCorner(const ZO_Camera& camera, int32_t dx, int32_t dy, int32_t frame,
                        int32_t direction);
