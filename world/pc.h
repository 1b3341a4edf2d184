#pragma once

// A player character: the player's own (the main character) or another player near it. It
// turns, steps, attacks, sits and, for another player, fades out when it dies. Its timers run
// in updates of 125 ms: a step lasts four updates for the main character and five for others
// (other players' steps start one update late, so moves announced by the server overlap).

#include <cstdint>
#include <string>

#include "world/character_look.h"
#include "world/object.h"

class ZO_ActorHost;
class TCanvasPort;
class TFontGlyphs;

// Ground graphics of water: stepping onto one splashes.
bool IsWaterGround(int32_t ground);
// The splash effect started by such a step.
inline constexpr int32_t kSplashEffect = 12;

class ZO_PC : public ZO_Actor {
 public:
  ZO_PC(uint32_t created_at, bool main) : ZO_Actor(OT_PC, created_at), IsMain(main) {}

  // Whether the main character may step onto (x, y): a walkable map tile with no player, no
  // NPC that blocks and no blocking item on it.
  static bool CanEnter(const ZO_Map* map, int32_t x, int32_t y);

  // A key or server move in direction d (1 +X, 2 -Y, 3 +Y, 4 -X): a turn first, a step when
  // already facing that way or latched.
  void StepOrTurn(ZO_ActorHost& host, int32_t d);
  void StartAttack(ZO_ActorHost& host);
  void StopWalk();
  void StopAttack();
  // The main character walks on in the direction of a held arrow key.
  void ContinueWalk(ZO_ActorHost& host);
  // Seated (pose 9 floor, 8 chair) or standing, as the server says.
  void SetPose(uint8_t state);

  // The emote, and the face that goes with it for a while.
  bool ShowEmote(int32_t index) override;

  bool Update(ZO_ActorHost& host) override;
  void Draw(ObjectPainter& painter) override;
  // Players' bubbles go over everything of the world, after the objects.
  void DrawBubble(TCanvasPort* port, TFontGlyphs* fonts);

  const bool IsMain;
  VPlayerInformation Look;
  std::string Name;
  std::string GuildTag;
  bool Seated = false;
  // 0 free; 1 after a key turn or step (walking waits until the keys are released); 3 while a
  // step is being continued.
  int32_t KeyLatch = 0;
  int32_t FaceCount = 0;
  uint64_t LastCastTime = 0;

 private:
  bool RangedWeapon() const;
};
