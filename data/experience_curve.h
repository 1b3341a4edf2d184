#pragma once

// The experience curve that client and server share: the total at which each level begins.

#include <cstdint>

// L^2.7 x 133.1, truncated; saturates at the largest 32-bit value.
uint32_t ExpForLevel(uint32_t level);
