#pragma once

#include <cstdint>

// Fixed values of the protocol and of the scrambled cache files. The client and the dev
// server both include this header, so the two ends can never disagree.

// The second state word of every RN_Gen after Seed.
inline constexpr uint32_t kRNGenSecondWord = 0x6D2B79F5u;
