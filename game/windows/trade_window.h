#pragma once

// The trade window: the partner's offer on the left, the player's own on the right, five
// stacks of each at a time. The server runs the trade and sends both offers and both
// agreements whole; the window asks to add (dragging a stack from the inventory onto the
// world), to remove (a right click on an own stack), to agree or to abort.

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "protocol/trade_messages.h"
#include "ui/window.h"

class ZO_Button;
class ZO_ScrollBar;
class ZO_TextLabel;
class ZO_TradeItem;

class ZO_TradeWindow : public ZO_Window {
 public:
  static constexpr int32_t kLayer = 8;
  static constexpr int32_t kRowsShown = 5;

  ZO_TradeWindow(GameContext& game, const std::string& partner, const std::string& own);
  ~ZO_TradeWindow() override;

  bool HandleMouse(const MouseEvent& event) override;
  void HandleMessage(ServerMessage& message, uint8_t kind) override;

  // Both offers as the server sent them; the agreements go back to "Trading" only when it says.
  void SetOffers(const std::vector<StoredStack>& partner, const std::vector<StoredStack>& own);
  void SetAgreement(bool own_side, bool trading);
  void Layout();
  // Sends the abort and closes at once.
  void Cancel();

  GameContext& Game;
  ZO_Button* AgreeButton = nullptr;
  ZO_Button* CancelButton = nullptr;
  ZO_TextLabel* PartnerName = nullptr;
  ZO_TextLabel* OwnName = nullptr;
  ZO_TextLabel* PartnerState = nullptr;
  ZO_TextLabel* OwnState = nullptr;
  ZO_ScrollBar* PartnerScroll = nullptr;
  ZO_ScrollBar* OwnScroll = nullptr;
  std::vector<ZO_TradeItem*> PartnerItems;
  std::vector<ZO_TradeItem*> OwnItems;
};

// Sends a trade action (abort, add, remove, agree).
void SendTradeAction(GameContext& game, const TradeAction& action);
