#pragma once

// Doors are wall parts whose graphic has an open twin: the server opens them and the client
// swaps the picture, so both look doors up here.

#include <cstdint>
#include <optional>
#include <span>

// The wall graphic a closed door shows when open; none when the graphic is not a closed door
// (an open door included).
std::optional<uint16_t> OpenDoorGraphic(int32_t closed);
// Every closed door graphic, ascending; each opens to the next number.
std::span<const uint16_t> ClosedDoorGraphics();
