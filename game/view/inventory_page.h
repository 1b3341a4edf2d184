#pragma once

// The inventory page of the HUD: a control for every stack of the inventory, the carried
// weight, the paperdoll button and the drop and junk targets, and what a stack dragged out of
// the grid does where it is let go.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/game_context.h"
#include "library/sprite.h"
#include "ui/pictures.h"

class GameHud;
class ZO_Button;
class ZO_Inventory_Item;
class ZO_Label;
class ZO_TextLabel;

class InventoryPage {
 public:
  // The weight label is centred on this x.
  static constexpr int32_t kWeightCentreX = 530, kWeightY = 369;

  InventoryPage(GameContext& game, GameHud& hud) : Game(game), Hud(hud) {}
  InventoryPage(const InventoryPage&) = delete;
  InventoryPage& operator=(const InventoryPage&) = delete;

  void Build(ZO_Label* page);
  // Follows the inventory: a control per stack, in its place and with its amount; the weight.
  void Sync();
  // Leaving the game: every stack's control goes.
  void Clear();
  // A dragged stack let go at (x, y): moved in the grid, dropped, junked, put on a hotkey slot
  // or worn, by where it landed.
  void Release(ZO_Inventory_Item& item, int32_t x, int32_t y);
  double PageX() const;
  double PageY() const;
  // The control of a stack, or none.
  ZO_Inventory_Item* ItemControl(int32_t type) const;
  // The glow every highlighted cell is drawn with, made on first use.
  TSprite& HighlightCell();

  GameContext& Game;
  GameHud& Hud;
  ZO_Label* Page = nullptr;
  ZO_Button* PaperdollButton = nullptr;
  ZO_Button* DropButton = nullptr;
  ZO_Button* JunkButton = nullptr;
  ZO_TextLabel* WeightLabel = nullptr;

 private:
  void UpdateWeight();
  // Sends the request for one item at once, or opens the quantity prompt first.
  void AskAmount(ZO_Inventory_Item& item, const std::string& question, ZO_Picture picture,
                 std::function<void(uint32_t)> send);
  void SendDrop(int32_t type, uint32_t amount, int32_t x, int32_t y);
  void SendJunk(int32_t type, uint32_t amount);

  std::map<int32_t, ZO_Inventory_Item*> items_;
  std::unique_ptr<TSprite> highlight_;
};
