#pragma once

// Moves the server announces for the objects around the player: where a walk message leads
// and how the object gets there (a step, a turn on the spot or a jump).

#include <cstdint>
#include <optional>

#include "protocol/object_messages.h"

class ZO_ActorHost;
class ZO_Object;

struct TileTarget {
  int32_t X = 0, Y = 0;
  int32_t Direction = 1;  // 1 +X, 2 -Y, 3 +Y, 4 -X
};

// The tile a walk message names for the object and the direction it then faces. Relative
// steps along X run the other way for NPCs. None for objects that do not walk.
std::optional<TileTarget> WalkTarget(const ZO_Object& object, const ObjectWalks& walk);

// The object reaches the target: a turn when it is already there, a step onto a neighbouring
// tile, a jump anywhere else. The target must be on the object's map.
void MoveFromServer(ZO_ActorHost& host, ZO_Object& object, const TileTarget& target);
