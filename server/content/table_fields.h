#pragma once

// Fields of the tab-separated content tables: whole numbers, and NPCs and items named either
// by their number or by their name in the compiled tables.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A whole decimal number and nothing else.
std::optional<uint64_t> WholeNumber(std::string_view text);
// The NPC table number of a number or a name of the NPC table.
std::optional<uint8_t> NpcNamed(std::string_view text);
// The item type of a number or a name of the item table.
std::optional<uint16_t> ItemNamed(std::string_view text);
// The fields of a line, split at every tab.
std::vector<std::string_view> SplitTabs(std::string_view line);
