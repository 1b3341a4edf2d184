#pragma once

// The spell table, compiled in from content/spells.tsv. Spell numbers arrive from the
// server in 5 bits (up to 31) against 25 spells: look them up through FindSpell or
// SpellOrNone.

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int32_t ZO_SpellCount = 25;

struct ZO_SpellData {
  std::string_view Name;
  std::string_view AltName;  // kept with the spell; the client shows it nowhere
  int32_t Icon = 0;          // spell-bar picture 0..13
  int32_t Number2 = 0;       // kept with the spell; the client uses it nowhere
  int32_t Delay = 0;         // milliseconds after the last cast
  int32_t TPCost = 0;
  uint8_t NeedsTarget = 0;
  int32_t SpellId = -1;
};

extern const std::array<ZO_SpellData, ZO_SpellCount> SpellTable;

constexpr bool IsSpellNumber(int32_t number) {
  return number >= 0 && number < ZO_SpellCount;
}
const ZO_SpellData* FindSpell(int32_t number);
// An empty row (no name, SpellId -1, icon 0, no cost) for a number outside the table.
const ZO_SpellData& SpellOrNone(int32_t number);
