/*
 * Moves and animates an NPC as the server drives it. NPCStep and NPCStepTo put it on the new tile
 * at once and start a walk, StartNPCAttack starts a swing, and Update, called once per pass,
 * counts both down, fades a dying NPC and cycles an idle pose. During a step DrawX/DrawY keep the
 * tile being left.
 */
#include "world/npc.h"

#include "data/npc_table.h"
#include "protocol/walk_request.h"
#include "world/actor_host.h"
#include "world/map.h"

namespace {

constexpr int32_t kStepUpdates = 3;
constexpr int32_t kAttackUpdates = 6;
constexpr int32_t kDeathUpdates = 7;
constexpr int32_t kSoundMelee = 10;
constexpr int32_t kFrameSwing = 6, kFrameHit = 7;

}  // namespace

std::string ZO_NPC::DisplayName() const {
  return Name.empty() ? std::string(NPCOrNone(Kind).Name) : Name;
}

void ZO_NPC::NPCStep(int32_t d) {
  // A direction outside 1..4 changes nothing, not even the facing.
  if (d < 1 || d > 4) return;
  DrawFromPosition();
  const TileStep step = DirectionStep(d);
  SetPosition(Pos().Map, Pos().X + step.X, Pos().Y + step.Y);  // off the map it stays put
  Direction = d;
  Walking = true;
  StepCount = 0;
  Frame = 2;
}

void ZO_NPC::NPCStepTo(int32_t x, int32_t y, int32_t d) {
  DrawFromPosition();
  SetPosition(Pos().Map, x, y);
  Direction = d;
  Walking = true;
  StepCount = 0;
  Frame = 2;
}

void ZO_NPC::StopWalk() {
  Walking = false;
  DrawFromPosition();
  Frame = 0;
  StepCount = 0;
}

void ZO_NPC::StopAttack() {
  AttackCount = 0;
  Attacking = false;
  Frame = 0;
}

void ZO_NPC::StartNPCAttack() {
  Attacking = true;
  AttackCount = 0;
  Frame = kFrameSwing;
}

bool ZO_NPC::Update(ZO_ActorHost& host) {
  AgeOverlays(host.FrameCounter());
  if (Walking) {
    if (++StepCount > kStepUpdates) {
      Walking = false;
      DrawFromPosition();
      Frame = 0;
    } else {
      // Walk frames run 2, 3, 4, 5 and wrap to 2; with kStepUpdates 3, the fourth update ends the
      // step.
      Frame = Frame >= 5 ? 2 : Frame + 1;
    }
  }
  if (Attacking) {
    // Post-increment: n is the count before this update, so the hit frame and sound come on the
    // third update and the attack ends on the sixth.
    const int32_t n = AttackCount++;
    if (n == 2) {
      Frame = kFrameHit;
      host.PlaySound(kSoundMelee);
    }
    if (AttackCount == kAttackUpdates) StopAttack();
  }
  // DeathCount starts at 0 in TakeDamage; the eighth update after that returns false and the NPC
  // is deleted.
  if (Dying && ++DeathCount > kDeathUpdates) return false;
  if (IdleAnim && !Walking && !Attacking && !Dying) {
    ++IdleCount;
    // An idle cycle lasts 8 updates: pose 1 on counts 4 to 7, then pose 0 again and the count
    // restarts.
    if (IdleCount > 7) {
      Frame = 0;
      IdleCount = 0;
    } else if (IdleCount > 3) {
      Frame = 1;
    }
  }
  return true;
}
