#pragma once

// The map's own objects, made only from its payload: scenery and wall parts. Some wall parts
// are doors; a door does not play its sound itself but tells the caller which one to play.

#include <cstdint>
#include <optional>

#include "world/object.h"

inline constexpr int32_t kDoorOpenSound = 24;
inline constexpr int32_t kDoorCloseSound = 23;
// An open door closes at the first update more than this long after it opened.
inline constexpr uint64_t kDoorOpenMs = 4000;

class ZO_SceneryObject : public ZO_Object {
 public:
  explicit ZO_SceneryObject(int32_t graphic) : ZO_Object(OT_SCENERY), Graphic(graphic) {}
  // A number past the scenery set (or -1 from object code 0) draws nothing.
  int32_t Graphic;
};

class ZO_WallPart : public ZO_Object {
 public:
  explicit ZO_WallPart(int32_t graphic) : ZO_Object(OT_WALL), Graphic(graphic) {}

  // A closed door opens: its open graphic shows, its tile may be entered, and the result is
  // the sound to play. Nothing happens (none) when the graphic is not a closed door.
  std::optional<int32_t> OpenDoor(uint64_t now_ms);
  // An open door closes: its closed graphic shows and its tile is blocked again.
  std::optional<int32_t> CloseDoor();
  bool DoorExpired(uint64_t now_ms) const { return IsOpen && now_ms - OpenedAt > kDoorOpenMs; }

  // Changes while a door is open; a number past the wall set draws nothing.
  int32_t Graphic;
  bool IsOpen = false;
  uint64_t OpenedAt = 0;
  int32_t ClosedGraphic = 0;
};
