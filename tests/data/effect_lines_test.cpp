/*
 * Tests how item buff effects become display text. EffectLine gives one line per effect, or ""
 * when the effect has nothing to show. FormatRate turns a multiplier into a signed percent.
 * ItemEffects builds a new linked list of an item's effects from the table, and EffectLines maps
 * such a list to lines, emptying the list when asked to free it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_effects.h"

namespace {

// Copies the returned list of lines into a vector so the tests compare plain strings; free_effects
// goes straight through to EffectLines.
std::vector<std::string> Lines(LinkedList<ZO_BuffEffect>& effects, bool free_effects) {
  auto lines = EffectLines(effects, free_effects);
  std::vector<std::string> out;
  for (int32_t i = 0; i < lines->NodeCount; ++i) out.push_back(*lines->At(i));
  return out;
}

struct LineCase {
  ZO_BuffEffect Effect;
  const char* Line;  // "" when the effect has no line
};

TEST(EffectLine, TextPerKind) {
  const LineCase cases[] = {
      {{10, 0, 0, 0.9}, "-10% damage"},
      {{10, 0, 0, 1.25}, "+25% damage"},
      {{10, 0, 0, 1.0}, ""},
      {{10, 0, 0, 1.125}, "+13% damage"},
      {{11, 0, 0, 1.15}, "+15% magic damage"},
      {{11, 0, 0, 0.8}, "-20% magic damage"},
      {{15, 6, 0, 1.1}, "+10% fire damage"},
      {{15, 0, 0, 0.9}, "-10% light damage"},
      {{15, 2, 0, 1.0}, ""},
      {{15, 7, 0, 1.1}, ""},
      {{12, 10, 0, 1.5}, "10% chance of reducing damage by 50%"},
      {{2, 50, 0, 0}, "+50 HP"},
      {{2, -10, 0, 0}, "-10 HP"},
      {{2, 0, 0, 0}, ""},
      {{3, -5, 0, 0}, "-5 TP"},
      {{3, 20, 0, 0}, "+20 TP"},
      {{1, 3, -2, 0}, "-2 AGI"},
      {{1, 0, 2, 0}, "+2 STR"},
      {{1, 5, 1, 0}, "+1 CHA"},
      {{1, 4, 0, 0}, ""},
      {{1, 6, 2, 0}, ""},
      {{13, 0, 0, 0.055}, "+5.5% evasion rate"},
      {{13, 0, 0, 0}, ""},
      {{14, 0, 0, 0.05}, "+5% critical hit rate"},
      {{14, 0, 0, -0.025}, "-2.5% critical hit rate"},
      {{4, 3, 0, 0}, ""},
      {{6, 1, 5, 0}, ""},
      {{7, 1, 0, 0.2}, ""},
      {{9, 0, 0, 0.1}, ""},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(EffectLine(c.Effect), c.Line)
        << "kind " << c.Effect.Kind << " param " << c.Effect.Param << " factor " << c.Effect.Factor;
  }
}

// The multiplier is shown as (m - 1) * 100 with a dot between thousands. 11.5 gives 1050, printed
// "+1.050%", and 12.345 gives "+1.134.5%". A decimal appears only when it is not zero, and no
// change still prints "+0%".
TEST(FormatRate, SignDecimalAndGrouping) {
  const std::pair<double, const char*> cases[] = {
      {1.055, "+5.5%"},  {1.1, "+10%"},         {1.0, "+0%"},   {0.9, "-10%"},    {0.945, "-5.5%"},
      {11.5, "+1.050%"}, {12.345, "+1.134.5%"}, {1.25, "+25%"}, {1.075, "+7.5%"},
  };
  for (const auto& [m, text] : cases) EXPECT_EQ(FormatRate(m), text) << m;
}

// Item 0 (Gold) has no effects, but it still gets a list object, just an empty one.
TEST(ItemEffects, ListsOfTheTableItems) {
  auto sword = ItemEffects(71);
  EXPECT_EQ(Lines(*sword, false), std::vector<std::string>{"-10% damage"});
  auto axe = ItemEffects(68);
  EXPECT_EQ(Lines(*axe, false),
            (std::vector<std::string>{"+25% damage", "+2 STR", "+2 AGI", "-5 TP"}));
  auto gold = ItemEffects(0);
  EXPECT_EQ(gold->NodeCount, 0);
  EXPECT_TRUE(Lines(*gold, false).empty());
}

TEST(ItemEffects, EachCallGivesAFreshList) {
  auto first = ItemEffects(68);
  auto second = ItemEffects(68);
  ASSERT_EQ(first->NodeCount, 4);
  // Changing the first list must not reach the second list or a later call: each keeps the table's
  // 1.25.
  first->At(0)->Factor = 2;
  EXPECT_EQ(second->At(0)->Factor, 1.25);
  EXPECT_EQ(ItemEffects(68)->At(0)->Factor, 1.25);
}

TEST(EffectLines, FreeFlagEmptiesTheEffectList) {
  auto kept = ItemEffects(68);
  // The lines are thrown away; only what the call leaves in the list is checked.
  Lines(*kept, false);
  EXPECT_EQ(kept->NodeCount, 4);
  auto freed = ItemEffects(68);
  // Freeing still yields all four lines, and only then leaves the list empty.
  EXPECT_EQ(Lines(*freed, true).size(), 4u);
  EXPECT_EQ(freed->NodeCount, 0);
}

}  // namespace
