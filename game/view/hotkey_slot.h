#pragma once

// One of the six hotkey slots beside the pages: an item the player uses with one click, its
// name while the mouse is over it, and how many the inventory holds.

#include <cstdint>

#include "game/game_context.h"
#include "ui/control.h"

class ZO_Label;
class ZO_TextLabel;

class ZO_HotkeyUsable : public ZO_Control {
 public:
  static constexpr int32_t kSlots = 6;

  ZO_HotkeyUsable(GameContext& game, int32_t x, int32_t y, int32_t slot);

  bool HandleMouse(const MouseEvent& event) override;
  void Draw() override {}

  // Puts an item type into the slot (the empty item clears it); with `request`, the server is
  // told. Types outside the item table clear the slot.
  void SetHotkeyItem(int32_t type, bool request);
  // Counts the item in the inventory again and shows the count where it matters.
  void UpdateHotkeyCount();
  // Uses the item: a usable item is used at once; a weapon or another worn item is put on,
  // after taking off what its slot holds.
  void UseHotkey();

  GameContext& Game;
  int32_t Item;
  int32_t Count = 0;
  int32_t SlotNumber;
  ZO_Label* Picture = nullptr;
  ZO_TextLabel* Caption = nullptr;
  ZO_TextLabel* CountLabel = nullptr;

 private:
  bool Worn() const;
  int32_t x_, y_;
};
