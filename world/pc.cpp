/*
 * Moves, animates and attacks with player characters. The main character follows held keys:
 * StepOrTurn turns first and steps only once KeyLatch reaches 3, checks the tile with CanEnter and
 * reports each turn and step to the server, while Update, once per pass, ends steps, repeats them
 * while keys are held, runs attacks and clears emote faces. Other players move without tile checks
 * and are deleted once their death fade ends.
 */
#include "world/pc.h"

#include <algorithm>
#include <array>
#include <optional>

#include "data/effect_table.h"
#include "data/item_classes.h"
#include "data/item_table.h"
#include "protocol/walk_request.h"
#include "world/actor_host.h"
#include "world/ground_item.h"
#include "world/map.h"
#include "world/npc.h"

namespace {

constexpr std::array<int32_t, 11> kWaterGrounds = {44,  104, 109, 116, 298, 440,
                                                   456, 586, 617, 652, 653};
// A step lasts until the step counter passes this.
constexpr int32_t kStepUpdates = 3;
constexpr int32_t kDeathUpdates = 7;
constexpr int32_t kFaceUpdates = 8;

constexpr int32_t kPoseStanding = 0, kPoseMeleeSwing = 6, kPoseMeleeHit = 7, kPoseChair = 8,
                  kPoseFloor = 9, kPoseShot = 10;

enum : int32_t {
  kSoundMelee = 10,
  kSoundWeapon = 15,
  kSoundShot = 38,
  kSoundHeavyShot = 53,
};
constexpr int32_t kHeavyBow = 393;
// The look's equipment entry of the weapon.
constexpr size_t kWeaponEntry = 3;

// Blocking item numbers and NPC kinds that never block.
constexpr int32_t kBlockingItemA = 614, kBlockingItemB = 615;
constexpr int32_t kPassableNpc = 189;

}  // namespace

bool IsWaterGround(int32_t ground) {
  return std::find(kWaterGrounds.begin(), kWaterGrounds.end(), ground) != kWaterGrounds.end();
}

bool ZO_PC::CanEnter(const ZO_Map* map, int32_t x, int32_t y) {
  if (map == nullptr || !map->IsInMap(x, y)) return false;
  const ZO_Map_Tile* tile = map->Tile(x, y);
  if (tile == nullptr || !tile->Walkable) return false;
  for (const ZO_Object* object : tile->Objects) {
    if (object->Type == OT_PC) return false;
    if (object->Type == OT_NPC) {
      if (object->NPCKind() == kPassableNpc) continue;
      // A dying NPC stops blocking once its DeathCount reaches 4.
      if (object->Dying && object->DeathCount >= 4) continue;
      return false;
    }
    if (object->Type == OT_ITEM) {
      // Only the two blocking item numbers block; any other item is walked over.
      const int32_t item = static_cast<const ZO_Item*>(object)->ItemType;
      if (item == kBlockingItemA || item == kBlockingItemB) return false;
    }
  }
  return true;
}

void ZO_PC::StepOrTurn(ZO_ActorHost& host, int32_t d) {
  if (d < 1 || d > 4) return;
  // A key in a new direction only turns and leaves KeyLatch at 1; Update's latch count then steps
  // on the second update after, if the key is still held. The current direction steps at once by
  // raising the latch to 3.
  if (KeyLatch < 3) {
    if (d == Look.Direction) {
      KeyLatch = 3;
      StepOrTurn(host, d);
    } else {
      Look.Direction = static_cast<uint8_t>(d);
      if (IsMain) host.SendWalk(static_cast<uint8_t>(d), false, Pos().X, Pos().Y);
    }
    KeyLatch = 1;
    return;
  }
  DrawFromPosition();
  const TileStep step = DirectionStep(d);
  const int32_t tx = Pos().X + step.X, ty = Pos().Y + step.Y;
  bool moved = false;
  // Other players follow the server without a tile check; the main character steps only onto a
  // tile CanEnter allows.
  if (!IsMain || CanEnter(Pos().Map, tx, ty)) moved = SetPosition(Pos().Map, tx, ty);
  // An interactive tile asks for the door even when the step was refused.
  if (IsMain && Pos().Map != nullptr && Pos().Map->IsInteractive(tx, ty)) host.RequestDoor(tx, ty);
  if (moved) {
    Look.Expression = -1;
    FaceCount = 0;
    Look.Direction = static_cast<uint8_t>(d);
    if (IsMain) host.SendWalk(static_cast<uint8_t>(d), true, Pos().X, Pos().Y);
    Walking = true;
    StepCount = 0;
    Look.Frame = 1;
    // A step onto water starts the splash effect and plays its sound, if the effect has one.
    if (const ZO_Map_Tile* tile = Tile(); tile != nullptr && IsWaterGround(tile->Ground)) {
      if (const std::optional<int32_t> sound = ShowSpellEffect(kSplashEffect, false)) {
        host.PlaySound(*sound);
      }
    }
  }
  KeyLatch = 0;
}

void ZO_PC::StartAttack(ZO_ActorHost& host) {
  // No attack starts mid-step.
  if (Walking) return;
  if (IsMain) host.SendAttack();
  Look.Expression = -1;
  FaceCount = 0;
  Attacking = true;
  KeyLatch = 0;
  AttackCount = 0;
  Look.Frame = kPoseStanding;
}

void ZO_PC::StopWalk() {
  Walking = false;
  DrawFromPosition();
  Look.Frame = kPoseStanding;
  StepCount = 0;
  KeyLatch = 0;
}

void ZO_PC::StopAttack() {
  AttackCount = 0;
  Attacking = false;
  Look.Frame = kPoseStanding;
}

void ZO_PC::ContinueWalk(ZO_ActorHost& host) {
  constexpr std::array<std::pair<int32_t, int32_t>, 4> kKeys = {
      {{kKeyLeft, 2}, {kKeyRight, 3}, {kKeyUp, 4}, {kKeyDown, 1}}};
  for (const auto& [key, direction] : kKeys) {
    // Once one key starts a step, Walking holds back the later keys; a blocked key lets the next
    // held key try.
    if (host.KeyHeld(key) && !Walking) StepOrTurn(host, direction);
  }
}

void ZO_PC::SetPose(uint8_t state) {
  StopAttack();
  StopWalk();
  if (state == 1 || state == 2) {
    Look.Frame = static_cast<uint8_t>(state == 1 ? kPoseFloor : kPoseChair);
    Seated = true;
  } else {
    Look.Frame = kPoseStanding;
    Seated = false;
  }
}

bool ZO_PC::ShowEmote(int32_t index) {
  if (!ZO_Object::ShowEmote(index)) return false;
  const int32_t face = FaceOfEmote[static_cast<size_t>(index)];
  // Emotes without a face leave the face as it is.
  if (face != kNoFace) {
    Look.Expression = static_cast<int16_t>(face);
    FaceCount = 1;
  }
  return true;
}

bool ZO_PC::RangedWeapon() const {
  if (Look.WeaponGraphic == kNoWornGraphic) return false;
  return ItemOrNone(Look.Equipment[kWeaponEntry]).Class == kClassRangedWeapon;
}

bool ZO_PC::Update(ZO_ActorHost& host) {
  AgeOverlays(host.FrameCounter());
  // An emote face starts at FaceCount 1 and lasts until the count passes 8, then the expression
  // goes back to -1.
  if (FaceCount > 0 && ++FaceCount > kFaceUpdates) {
    Look.Expression = -1;
    FaceCount = 0;
  }
  const bool arrow_held = host.KeyHeld(kKeyLeft) || host.KeyHeld(kKeyRight) ||
                          host.KeyHeld(kKeyUp) || host.KeyHeld(kKeyDown);
  if (Walking) {
    // Other players skip the first update of a step with StepCount -1 and resume at 1, so their
    // step ends on the fifth update against the main character's fourth; that update also skips
    // attack and death counting.
    if (!IsMain && StepCount == 0) {
      StepCount = -1;
      return true;
    }
    StepCount = StepCount == -1 ? 1 : StepCount + 1;
    // Holding Ctrl without an arrow on the last step update turns the walk into an attack;
    // StopWalk zeroes StepCount, so the step-end branch below does not run.
    if (StepCount == 4 && IsMain && !arrow_held && host.KeyHeld(kKeyCtrl)) {
      StopWalk();
      StartAttack(host);
    }
    if (StepCount > kStepUpdates) {
      Walking = false;
      DrawFromPosition();
      Look.Frame = kPoseStanding;
      if (IsMain && !host.InteractionWindowOpen()) {
        // Latch 3 lets a held key step again at once, unless an interaction window is open.
        KeyLatch = 3;
        ContinueWalk(host);
      }
      KeyLatch = 0;
    } else if (Walking) {
      // Walk frames cycle 1 to 4.
      Look.Frame = static_cast<uint8_t>(Look.Frame >= 4 ? 1 : Look.Frame + 1);
    }
  }
  if (IsMain && !Walking && !Attacking && !Seated && KeyLatch > 0) {
    // A latch left by a turn counts up while idle; from 3 a held key steps.
    if (++KeyLatch > 2 && !host.InteractionWindowOpen()) ContinueWalk(host);
  }
  if (Attacking) {
    const int32_t n = AttackCount++;
    // Melee: the swing pose on the first update, the hit pose and sound on the second. Ranged: the
    // shot pose and sound on the first.
    if (!RangedWeapon()) {
      if (n == 0) Look.Frame = kPoseMeleeSwing;
      if (AttackCount == 2) {
        Look.Frame = kPoseMeleeHit;
        host.PlaySound(Look.WeaponGraphic == kNoWornGraphic || Look.Shape >= 0 ? kSoundMelee
                                                                               : kSoundWeapon);
      }
    } else if (n == 0) {
      Look.Frame = kPoseShot;
      host.PlaySound(Look.Shape >= 0                             ? kSoundMelee
                     : Look.Equipment[kWeaponEntry] == kHeavyBow ? kSoundHeavyShot
                                                                 : kSoundShot);
    }
    const bool ctrl = IsMain && host.KeyHeld(kKeyCtrl);
    // Without Ctrl the main character stops after four updates; with Ctrl it stops on the fifth
    // and starts again. Other players never count Ctrl, so their attacks stop on the fifth update.
    if (AttackCount == 4 && IsMain && !ctrl) {
      StopAttack();
    } else if (AttackCount > 4) {
      StopAttack();
      if (ctrl) StartAttack(host);
    }
  }
  // Only other players are removed after fading, on the eighth update after death; the main
  // character stays.
  if (Dying && !IsMain && ++DeathCount > kDeathUpdates) return false;
  return true;
}
