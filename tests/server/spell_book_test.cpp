// The server's spell rules against the client's spell table: every spell does something, the
// rules aim exactly the spells the table aims, and every cast shows an effect the client can
// draw.
#include "server/world/spell_book.h"

#include <gtest/gtest.h>

#include "data/spell_table.h"

namespace {

TEST(SpellBook, EverySpellHasARuleThatAgreesWithTheSpellTable) {
  EXPECT_EQ(SpellRuleOf(0).Family, SpellFamily::kNone);
  EXPECT_EQ(SpellRuleOf(-1).Family, SpellFamily::kNone);
  EXPECT_EQ(SpellRuleOf(ZO_SpellCount).Family, SpellFamily::kNone);
  EXPECT_EQ(SpellRuleOf(31).Family, SpellFamily::kNone);
  for (int32_t number = 1; number < ZO_SpellCount; ++number) {
    const SpellRule& rule = SpellRuleOf(number);
    const ZO_SpellData& spell = SpellTable[static_cast<size_t>(number)];
    SCOPED_TRACE(std::string(spell.Name));
    ASSERT_NE(rule.Family, SpellFamily::kNone);
    EXPECT_EQ(SpellNeedsTarget(rule.Family), spell.NeedsTarget != 0);
    EXPECT_GT(spell.TPCost, 0);
    const bool lasts = rule.Family == SpellFamily::kWard || rule.Family == SpellFamily::kMend ||
                       rule.Family == SpellFamily::kHaste;
    EXPECT_EQ(rule.DurationMs > 0, lasts);
    if (rule.Family == SpellFamily::kWard) {
      EXPECT_GT(rule.Power, 0);
      EXPECT_LT(rule.Power, 100);
    } else if (rule.Family != SpellFamily::kHaste) {
      EXPECT_GT(rule.Power, 0);
    }
    // The spell's number2; the client has effects 0..57, and 14 has no pictures.
    const std::optional<uint8_t> effect = SpellEffectOf(number);
    ASSERT_TRUE(effect);
    EXPECT_LT(*effect, 58);
    EXPECT_NE(*effect, 14);
    if (spell.Number2 != 14) {
      EXPECT_EQ(*effect, spell.Number2);
    }
  }
  EXPECT_EQ(SpellEffectOf(6), 13);
  EXPECT_FALSE(SpellEffectOf(31));
}

TEST(SpellBook, LevelAndStatsStrengthenSpells) {
  CharacterRecord c;
  const SpellRule& bolt = SpellRuleOf(kSpellSmallThunder);
  const SpellRule& heal = SpellRuleOf(kSpellSelfHeal);
  const SpellRule& mend = SpellRuleOf(kSpellRegeneration);
  EXPECT_EQ(MaxSpellDamage(c, bolt), 6u + 2u + 5u);
  EXPECT_EQ(SpellHealing(c, heal), 12u + 1u + 5u);
  EXPECT_EQ(SpellHealing(c, mend), 3u + 1u);
  c.Level = 10;
  c.BaseStats = {5, 25, 15, 5, 5, 5};
  EXPECT_EQ(MaxSpellDamage(c, bolt), 6u + 20u + 25u);
  EXPECT_EQ(SpellHealing(c, heal), 12u + 10u + 15u);
  EXPECT_EQ(SpellHealing(c, mend), 3u + 5u);
}

}  // namespace
