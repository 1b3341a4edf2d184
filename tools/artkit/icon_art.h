#pragma once

#include <cstdint>
#include <vector>

// The program's icon for desktop menus: a grass tile seen at the game's angle with a small
// tower and its banner, on a rounded dark square. RGBA, rows top-down, size x size pixels.
std::vector<uint8_t> BuildIconRgba(int size);
