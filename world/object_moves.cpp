/*
 * Turns a server walk message into a target tile and facing, then brings a PC or NPC there by
 * turning on the spot, stepping onto a neighbour or jumping; objects of other types are ignored by
 * both steps.
 */
#include "world/object_moves.h"

#include <cstdlib>

#include "protocol/walk_request.h"
#include "world/npc.h"
#include "world/pc.h"

std::optional<TileTarget> WalkTarget(const ZO_Object& object, const ObjectWalks& walk) {
  if (object.Type != OT_PC && object.Type != OT_NPC) return std::nullopt;
  const bool npc = object.Type == OT_NPC;
  // The facing is always Code + 1, for absolute and relative walks alike.
  TileTarget target{object.Pos().X, object.Pos().Y, walk.Code + 1};
  if (!walk.Relative) {
    target.X = walk.X;
    target.Y = walk.Y;
    return target;
  }
  // Code 0 moves a PC +1 in X and an NPC -1; codes of 3 and above do the mirror image.
  switch (walk.Code) {
    case 0:
      target.X += npc ? -1 : 1;
      break;
    case 1:
      target.Y -= 1;
      break;
    case 2:
      target.Y += 1;
      break;
    default:
      target.X += npc ? 1 : -1;
      break;
  }
  return target;
}

namespace {

bool IsNeighbourInDirection(const ZO_Object& object, const TileTarget& target) {
  const TileStep step = DirectionStep(target.Direction);
  // A zero step never counts, so a PC steps only when the target is exactly where its target
  // direction leads.
  return (step.X != 0 || step.Y != 0) && target.X == object.Pos().X + step.X &&
         target.Y == object.Pos().Y + step.Y;
}

void MovePc(ZO_ActorHost& host, ZO_PC& pc, const TileTarget& target) {
  const bool here = target.X == pc.Pos().X && target.Y == pc.Pos().Y;
  if (here) {
    pc.Look.Direction = static_cast<uint8_t>(target.Direction);
    pc.StopWalk();
  } else if (IsNeighbourInDirection(pc, target)) {
    pc.StopWalk();
    // KeyLatch 3 makes StepOrTurn step instead of only turning; it still refuses a blocked tile
    // for the main character.
    pc.KeyLatch = 3;
    pc.StepOrTurn(host, target.Direction);
  } else {
    pc.StopWalk();
    pc.StopAttack();
    pc.SetPosition(pc.Pos().Map, target.X, target.Y);
    // The second StopWalk resets the drawing tile to the new position, so no step is drawn from
    // the old one.
    pc.StopWalk();
    pc.Look.Direction = static_cast<uint8_t>(target.Direction);
  }
}

void MoveNpc(ZO_NPC& npc, const TileTarget& target) {
  const int32_t dx = target.X - npc.Pos().X, dy = target.Y - npc.Pos().Y;
  // A turn on the spot leaves any running walk or attack going, unlike a PC's.
  if (dx == 0 && dy == 0) {
    npc.Direction = target.Direction;
  } else if (std::abs(dx) + std::abs(dy) == 1) {
    npc.StopWalk();
    npc.StopAttack();
    npc.NPCStepTo(target.X, target.Y, target.Direction);
  } else {
    npc.StopWalk();
    npc.StopAttack();
    npc.SetPosition(npc.Pos().Map, target.X, target.Y);
    npc.StopWalk();
    npc.Direction = target.Direction;
  }
}

}  // namespace

void MoveFromServer(ZO_ActorHost& host, ZO_Object& object, const TileTarget& target) {
  if (auto* pc = dynamic_cast<ZO_PC*>(&object)) {
    MovePc(host, *pc, target);
  } else if (auto* npc = dynamic_cast<ZO_NPC*>(&object)) {
    MoveNpc(*npc, target);
  }
}
