#pragma once

#include <string>

namespace platform {

// Converts UTF-8 text to the game's 8-bit code page (Windows-1252). Characters the code page
// cannot hold, and malformed sequences, are dropped.
std::string Utf8ToCp1252(const std::string& utf8);

// Converts Windows-1252 text to UTF-8 (the five unassigned bytes become U+FFFD).
std::string Cp1252ToUtf8(const std::string& cp1252);

}  // namespace platform
