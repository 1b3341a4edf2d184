#pragma once

// What the moving objects need from the game around them: the pass counter, the keys held,
// whether an interaction window is open, and the requests and sounds their moves cause. The
// game screen implements it; tests use a recording fake.

#include <cstdint>

class ZO_ActorHost {
 public:
  virtual ~ZO_ActorHost() = default;

  virtual uint32_t FrameCounter() const = 0;
  // A virtual key (arrows 37..40, Ctrl 17) is held down.
  virtual bool KeyHeld(int32_t key) const = 0;
  virtual bool InteractionWindowOpen() const = 0;

  // The player's own character turned (moving false) or stepped to (x, y).
  virtual void SendWalk(uint8_t direction, bool moving, int32_t x, int32_t y) = 0;
  virtual void SendAttack() = 0;
  // The player's character walked into a door or sign tile.
  virtual void RequestDoor(int32_t x, int32_t y) = 0;
  virtual void PlaySound(int32_t sound) = 0;
};

// Virtual keys the moving objects look at.
inline constexpr int32_t kKeyCtrl = 17;
inline constexpr int32_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
