#pragma once

#include <cstdint>

// Fixed values of the protocol and of the scrambled cache files. The client and the dev
// server both include this header, so the two ends can never disagree.

// The second state word of every RN_Gen after Seed.
inline constexpr uint32_t kRNGenSecondWord = 0x6D2B79F5u;

// The four fixed keystream seeds. The client's two send generators are seeded with the
// kSend* values and its first two receive generators with the kRecv* values; the server
// mirrors them.
inline constexpr uint32_t kSendSeedA = 0x3C6EF372u;
inline constexpr uint32_t kSendSeedB = 0xA54FF53Au;
inline constexpr uint32_t kRecvSeedA = 0x510E527Fu;
inline constexpr uint32_t kRecvSeedB = 0x9B05688Cu;

// The map cache file is scrambled with an RN_Gen seeded with its byte length times this.
inline constexpr uint32_t kMapCacheSeedMultiplier = 0x2C1B3C6Du;
// The friend and ignore list cache is scrambled the same way with this multiplier.
inline constexpr uint32_t kNameCacheSeedMultiplier = 0x45D9F3B5u;

// The game server's TCP port unless configured otherwise.
inline constexpr uint16_t kDefaultGamePort = 7531;

// The protocol version the client announces in its hello (shown as 0.036.001).
inline constexpr uint8_t kVersionMajor = 0;
inline constexpr uint8_t kVersionMinor = 36;
inline constexpr uint8_t kVersionPatch = 1;
