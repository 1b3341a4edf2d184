#pragma once

// The guild master's pages in the NPC interaction window: looking guilds up, joining, leaving
// and founding one, managing the own guild (description, rank names, ranks, removing members,
// disbanding) and depositing gold. Which points show depends on the player's guild and rank.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/windows/interaction_window.h"

// Opens the guild master's window on its main page, unless an interaction window is open.
void OpenGuildMaster(GameContext& game, uint32_t npc_ref, std::string title);

ZO_NPC_InteractionWindow::Menu GuildMainPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu GuildInformationPage(const GameContext& game);
ZO_NPC_InteractionWindow::Menu GuildAdministrationPage(const GameContext& game);
ZO_NPC_InteractionWindow::Menu GuildManagementPage(const GameContext& game);

// The first rank (as the forms number them, 1..12) a member of this rank may give or rename;
// none for ranks that may do neither.
std::optional<int32_t> FirstGivableRank(uint32_t own_rank);
// A typed tag in upper case when it is 2 or 3 letters; none after the notice that says why.
std::optional<std::string> CheckGuildTag(std::string_view typed);
