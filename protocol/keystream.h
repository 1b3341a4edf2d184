#pragma once

#include <cstddef>
#include <cstdint>

#include "library/rn_gen.h"

// Every wire byte carries the sum (modulo 256) of one keystream byte from each generator of
// its direction, drawn for each byte in the order given. A null generator is not drawn from
// (the server's seeded generator before its hello reply).
void AddKeystream(uint8_t* bytes, size_t count, RN_Gen* first, RN_Gen* second, RN_Gen* third);
void RemoveKeystream(uint8_t* bytes, size_t count, RN_Gen* first, RN_Gen* second, RN_Gen* third);
