#pragma once

// "keys.ini" beside config.ini: the player's key bindings.

#include <string>

#include "platform/key_bindings.h"

// The bindings of the file at `path`. A missing file is written as the commented template and
// gives the default keys; an unreadable or damaged one gives the default keys and one log line
// saying why, and is left as it is for the player to mend.
platform::KeyBindings LoadKeyBindings(const std::string& path);
