#pragma once

// The server asks for a new character name: an input box, and the server's verdict on the
// name typed. Only a renamed character closes the box; a refused name may be corrected.

#include <cstdint>

#include "game/game_context.h"

class ZO_Control;

void OpenCharacterRename(GameContext& game);

// The server's verdict on a new name, the character's or a pet's: a refusal leaves the box
// open and in charge for another try; a rename closes it and tells `renamed`. Unknown codes
// show nothing.
void ShowRenameVerdict(uint8_t code, ZO_Control* box, const char* renamed);
