#pragma once

#include <optional>
#include <string>
#include <string_view>

// Content files are UTF-8; the game draws and sends 8-bit Windows-1252. The text in the
// game's code page, or none when it is not UTF-8, holds a control character or a character
// the code page lacks.
std::optional<std::string> ToGameText(std::string_view utf8);
