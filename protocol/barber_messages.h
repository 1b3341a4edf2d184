#pragma once

// The barber: the hair style request (client kind 63), the price both ends agree on, and the
// player's own new appearance (server kind 93). Readers are pure: none when the payload ends
// early.

#include <cstdint>
#include <memory>
#include <optional>

#include "library/bit_stream.h"

inline constexpr int32_t kBarberStyles = 20;
inline constexpr int32_t kBarberColours = 10;
inline constexpr int32_t kBarberSkins = 6;

struct HairChoice {
  int32_t Style = 0;
  int32_t Colour = 0;
  int32_t Skin = 0;

  bool operator==(const HairChoice&) const = default;
};

// Gold for changing `current` into `wanted` at the player's level; 0 when nothing differs.
uint64_t BarberPrice(uint32_t level, const HairChoice& current, const HairChoice& wanted);

// Kind 63; the reader takes the fields as sent, the server checks their ranges.
std::optional<HairChoice> ReadHairStyleRequest(TBitStream& payload);
// None when a value is outside its range.
std::unique_ptr<TBitStream> HairStyleRequestPayload(const HairChoice& choice);

// Kind 93: skin, hair style and hair colour 0-based (sent plus one), the shape an NPC table
// row plus one, 0 for none (-1 here).
struct AppearanceChange {
  uint8_t Gender = 0;
  int32_t Skin = 0;
  int32_t HairStyle = 0;
  int32_t HairColour = 0;
  int32_t Shape = -1;

  bool operator==(const AppearanceChange&) const = default;
};
std::optional<AppearanceChange> ReadAppearanceChange(TBitStream& payload);
std::unique_ptr<TBitStream> AppearanceChangePayload(const AppearanceChange& change);
