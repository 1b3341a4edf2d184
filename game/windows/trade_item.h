#pragma once

// One offered or stored item stack in a list row: the slot background, the item's picture
// centred in the 64 x 32 box, its name and "x amount".

#include <cstdint>

#include "game/game_context.h"
#include "ui/control.h"

class ZO_Label;
class ZO_TextLabel;

class ZO_TradeItem : public ZO_Control {
 public:
  ZO_TradeItem(const GameContext& game, double x, double y, int32_t type, uint32_t amount);
  ~ZO_TradeItem() override;

  void SetItem(int32_t type, uint32_t amount);
  // Places the four parts again relative to (x, y).
  void Place(double x, double y);

  int32_t ItemType = 0;
  uint32_t Amount = 0;
  ZO_Label* Slot = nullptr;
  ZO_Label* ItemIcon = nullptr;
  ZO_TextLabel* ItemName = nullptr;
  ZO_TextLabel* AmountText = nullptr;

 private:
  const GameContext& game_;
};
