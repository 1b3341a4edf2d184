/*
 * Opens and closes door wall parts. Opening takes the open graphic from the door table, remembers
 * the closed graphic and the time, and makes the tile walkable. Closing restores the closed
 * graphic and blocks the tile again.
 */
#include "world/map_object.h"

#include "data/door_table.h"
#include "world/map.h"

std::optional<int32_t> ZO_WallPart::OpenDoor(uint64_t now_ms) {
  std::optional<uint16_t> open = OpenDoorGraphic(Graphic);
  if (IsOpen || !open) return std::nullopt;
  IsOpen = true;
  OpenedAt = now_ms;
  ClosedGraphic = Graphic;
  Graphic = *open;
  if (ZO_Map_Tile* tile = Tile()) tile->Walkable = true;
  return kDoorOpenSound;
}

std::optional<int32_t> ZO_WallPart::CloseDoor() {
  if (!IsOpen) return std::nullopt;
  IsOpen = false;
  Graphic = ClosedGraphic;
  if (ZO_Map_Tile* tile = Tile()) tile->Walkable = false;
  return kDoorCloseSound;
}
