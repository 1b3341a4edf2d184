#pragma once

// A non-player character: townsfolk and monsters, drawn from the NPC pictures of its table
// entry. It follows the server without collision tests; a step lasts four updates.

#include <cstdint>
#include <string>

#include "world/object.h"

class ZO_NPC : public ZO_Actor {
 public:
  explicit ZO_NPC(uint32_t created_at) : ZO_Actor(OT_NPC, created_at) {}

  int32_t NPCKind() const override { return Kind; }
  // The name to show: its own, or the table's.
  std::string DisplayName() const;

  // A step in direction d onto the neighbouring tile; a step off the map only turns.
  void NPCStep(int32_t d);
  // A step the server announced onto the neighbouring tile (x, y), facing d.
  void NPCStepTo(int32_t x, int32_t y, int32_t d);
  void StopWalk();
  void StopAttack();
  void StartNPCAttack();

  bool Update(ZO_ActorHost& host) override;
  void Draw(ObjectPainter& painter) override;

  int32_t Kind = 255;  // NPC table number; 255 until set
  int32_t Direction = 1;
  int32_t Frame = 0;
  uint32_t NPCID = 0;
  std::string Name;  // empty: the table's name
  bool IdleAnim = false;
  int32_t IdleCount = 0;
};
