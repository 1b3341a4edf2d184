#pragma once

// The server asks for a new character name: an input box, and the server's verdict on the
// name typed. Only a renamed character closes the box; a refused name may be corrected.

#include "game/game_context.h"

void OpenCharacterRename(GameContext& game);
