#pragma once

// The locker, shown in the NPC interaction window: one point per stored stack (a press asks
// for it back), the title counting the stacks against the capacity. The window is marked as
// the locker, so the inventory stores what is dropped onto the world while it is open.

#include <cstdint>
#include <string>
#include <vector>

#include "game/windows/interaction_window.h"
#include "protocol/container_messages.h"

// Opens the locker unless an interaction window is open.
void OpenLocker(GameContext& game, const LockerContents& contents);
// The open interaction window when it shows the locker, or none.
ZO_NPC_InteractionWindow* LockerWindow(const GameContext& game);
// Adds to the first stack of the type or appends one, or removes the entry at a position; the
// menu and the title follow. False when the change does not fit the list.
bool ApplyLockerChange(ZO_NPC_InteractionWindow& locker, const LockerChange& change);

std::string LockerTitle(const GameContext& game, size_t stacks, int32_t capacity);
ZO_NPC_InteractionWindow::Menu LockerPage(ZO_NPC_InteractionWindow& window);
