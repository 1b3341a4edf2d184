#pragma once

// The spell bar on the spells page: sixteen slots in two rows of eight, each empty or holding
// the icon of a learnt spell. F1..F8 cast the spells of the first row; the player rearranges
// the bar by dragging icons, and the server is told of every move.

#include <array>
#include <cstdint>

#include "game/game_context.h"
#include "ui/control.h"

class SpellBar;
class ZO_Label;

class ZO_SpellIcon : public ZO_Control {
 public:
  ZO_SpellIcon(SpellBar& bar, int32_t spell, int32_t slot);

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override;

  SpellBar& Bar;
  int32_t Spell;
  int32_t Slot;
  bool Dragging = false;
  int32_t MouseX = 0, MouseY = 0;

  // Moves the icon to its slot's place on the page.
  void PlaceInSlot();

 private:
  ZO_Picture normal_, hover_;
};

class SpellBar {
 public:
  static constexpr int32_t kSlots = 16;
  static constexpr int32_t kPerRow = 8;
  static constexpr int32_t kLeft = 105, kTop = 11, kColumnWidth = 45, kRowHeight = 52;
  // The grab point of a dragged icon, from its corner.
  static constexpr int32_t kGrabX = 17, kGrabY = 16;

  explicit SpellBar(GameContext& game) : Game(game) {}
  SpellBar(const SpellBar&) = delete;
  SpellBar& operator=(const SpellBar&) = delete;

  // The key captions, children of the page.
  void Build(ZO_Label* page);
  // Icons for the player's spells (spell numbers, -1 for an empty slot); numbers outside the
  // spell table leave their slot empty.
  void Fill();
  // Every icon goes.
  void Clear();
  // The slot under a screen point that a dropped icon may go to, or -1. The last slot of the
  // first row takes no dropped icon.
  int32_t DropSlot(int32_t x, int32_t y) const;
  // An icon released at (x, y): moved there and the server told, or back in its own slot.
  void Drop(ZO_SpellIcon& icon, int32_t x, int32_t y);

  GameContext& Game;
  ZO_Label* Page = nullptr;
  std::array<ZO_SpellIcon*, kSlots> Spells{};
};
