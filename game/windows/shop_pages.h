#pragma once

// A shop keeper's pages in the NPC interaction window: the main page (buy, sell, craft), the
// page of what it sells, of what it buys that the player holds, and of what it crafts. The
// shop's offer is the window's page data; the requests name the window's NPC.

#include <cstdint>

#include "game/windows/interaction_window.h"

// Opens the shop's window on its main page, unless an interaction window is open.
void OpenShop(GameContext& game, uint32_t npc_ref, ShopInfo shop);

ZO_NPC_InteractionWindow::Menu ShopMainPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu BuyPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu SellPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu CraftPage(ZO_NPC_InteractionWindow& window);

// The item's ground picture in the 64 x 32 box at the point's left, 5 pixels further left.
void AddItemPicture(ZO_Interaction_MenuPoint& point, const GameContext& game, int32_t type);
