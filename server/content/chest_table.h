#pragma once

// What the chests hold when the world first opens them: content/chests.tsv, one stack per row:
// the chest's number (a resident of the maps with the role "chest"), the item and the amount.
// A chest the players have used keeps what they left; this fills only chests never filled.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"
#include "server/content/map_content.h"

// The chest window shows five stacks.
inline constexpr size_t kMaxChestStacks = 5;

struct ChestStack {
  uint16_t Chest = 0;
  uint16_t Type = 0;
  uint32_t Amount = 0;
};

// The rows in file order, or the first broken line's error.
std::variant<std::vector<ChestStack>, ContentError> LoadChestContents(
    const std::string& path, const std::vector<ServerMap>& maps);
