#pragma once

// What a new character carries: content/starting_items.tsv, one item per row ("item" the
// item's type number or its name in the item table, "amount"). Lines starting with '#' and
// blank lines are skipped; the first other line names the columns.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"

inline constexpr size_t kMaxStartingItems = 60;
inline constexpr uint32_t kMaxItemAmount = (1u << 24) - 1;  // 24 bits in the welcome

struct StartingItem {
  uint16_t Type = 0;  // item table number
  uint32_t Amount = 1;
};

// The items in file order, or the first broken line's error (file, "line 7", what is wrong).
std::variant<std::vector<StartingItem>, ContentError> LoadStartingItems(const std::string& path);
