#pragma once

// The NPC table, compiled in from content/npcs.tsv. NPC numbers arrive from the server in up
// to 8 bits (255) against 217 entries: look them up through FindNPC or NPCOrNone.

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int32_t ZO_NPCCount = 217;

struct ZO_NPCData {
  std::string_view Name;
  int32_t Graphic = 0;  // picture set 1..178; 0 only in the empty row
};

extern const std::array<ZO_NPCData, ZO_NPCCount> NPCTable;

constexpr bool IsNPCType(int32_t type) {
  return type >= 0 && type < ZO_NPCCount;
}
const ZO_NPCData* FindNPC(int32_t type);
// An empty row (no name, graphic 0) for a number outside the table.
const ZO_NPCData& NPCOrNone(int32_t type);
