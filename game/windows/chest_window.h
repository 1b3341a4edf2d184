#pragma once

// The chest window: a chest's stacks, at most five rows. A right click on a row asks to take
// that stack; an inventory stack dropped onto the world while it is open is stored. The
// server tells every change; the window only shows what it was told.

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_context.h"
#include "protocol/container_messages.h"
#include "ui/window.h"

class ZO_Button;
class ZO_TradeItem;

class ZO_ContainerWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 9;

  ZO_ContainerWindow(GameContext& game, uint16_t container);
  ~ZO_ContainerWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // Shows the first five stacks.
  void SetItems(const std::vector<StoredStack>& stacks);

  GameContext& Game;
  uint16_t ContainerID = 0;
  std::array<ZO_TradeItem*, kChestRows> Rows{};
  ZO_Button* CloseButton = nullptr;

 private:
  ZO_KillCheckRef saved_focus_;
};

// Shows a chest's contents: in the open chest window, or in a new one.
void ShowChest(GameContext& game, const ChestContents& contents);
