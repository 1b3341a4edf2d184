#pragma once

// The skill master's pages in the NPC interaction window: learning a spell (with its
// requirements), forgetting one by name, and resetting the character. The master's offer is
// the window's page data.

#include <cstdint>
#include <string_view>

#include "game/windows/interaction_window.h"

// Opens the master's window on its main page, unless an interaction window is open.
void OpenSkillMaster(GameContext& game, uint32_t npc_ref, SkillMasterInfo master);

ZO_NPC_InteractionWindow::Menu SkillMainPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu LearnPage(ZO_NPC_InteractionWindow& window);
ZO_NPC_InteractionWindow::Menu RequirementsPage(const SpellOffer& spell);
ZO_NPC_InteractionWindow::Menu ResetPage();

// Whether a spell bar slot holds the spell.
bool HasSpell(const GameContext& game, int32_t spell);
// The spell a typed name means (any case), or -1; "None" (spell 0) is no spell.
int32_t SpellByName(std::string_view name);
