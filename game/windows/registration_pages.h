#pragma once

// The registration office's pages in the NPC interaction window, where marriage approvals and
// divorces are bought, and the priest's question that starts a wedding.

#include <cstdint>
#include <string>

#include "game/windows/interaction_window.h"

// Opens the office's window on its main page, unless an interaction window is open.
void OpenRegistrationOffice(GameContext& game, uint32_t npc_ref, std::string title);
ZO_NPC_InteractionWindow::Menu RegistrationMainPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu RegistrationServicesPage(const GameContext& game);

// The priest asks whether to start the ceremony; yes sends the wedding request.
void AskForWedding(GameContext& game, uint32_t npc_ref);
