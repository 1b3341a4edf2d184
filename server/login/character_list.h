#pragma once

// The character list of the login replies (kinds 4, 7 and 9): a 2-bit count, then per
// character its name, its level in 7 bits and its look.

#include <vector>

#include "library/bit_stream.h"
#include "server/store/account_store.h"

// At most three characters; levels above 127 are sent as 127.
void WriteCharacterList(TBitStream& stream, const std::vector<CharacterRecord>& characters);
