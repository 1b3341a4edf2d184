#pragma once

// Bonus effects of item types, compiled in from content/item_effects.tsv, and the text lines
// the item information box shows for them.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "data/item_table.h"
#include "library/linked_list.h"

struct ZO_BuffEffect {
  int16_t Kind = 0;    // 1..15
  int16_t Param = 0;   // stat, element, chance or amount, by kind
  int16_t Amount = 0;  // kinds 1 and 6
  double Factor = 0;   // multiplier or rate, by kind
};

// Effect rows of one item type: ItemEffectRows[First .. First + Count).
struct ZO_EffectRange {
  uint16_t First = 0;
  uint8_t Count = 0;
};

inline constexpr int32_t kMaxItemEffects = 8;
// Item types that have at least one effect.
inline constexpr int32_t kEffectListCount = 242;

extern const std::array<ZO_EffectRange, ZO_ItemCount> ItemEffectRanges;
extern const std::span<const ZO_BuffEffect> ItemEffectRows;

// The effects of an item type in list order, without copying; empty for item types without
// effects and for numbers outside the item table.
std::span<const ZO_BuffEffect> ItemEffectView(int32_t type);
// A new list (owning its elements) of copies of the item type's effects.
std::unique_ptr<LinkedList<ZO_BuffEffect>> ItemEffects(int32_t type);

// One text line per effect that has one, in list order (the list owns its strings). With
// free_effects the effect list is emptied and its effects deleted.
std::unique_ptr<LinkedList<std::string>> EffectLines(LinkedList<ZO_BuffEffect>& effects,
                                                     bool free_effects);
// The line of one effect, or "" for effects without a line.
std::string EffectLine(const ZO_BuffEffect& effect);
// A rate multiplier as a signed percentage with a decimal point: 1.055 gives "+5.5%".
std::string FormatRate(double m);
