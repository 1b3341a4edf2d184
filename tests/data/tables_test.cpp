/*
 * Checks the generated item, NPC, spell and item-effect tables. Chosen rows must hold exact
 * values. Every row must keep the tables' invariants: its index equals its number, icons follow
 * ground graphics, pictures are unique, and sizes and values stay in range. The checked lookups
 * must give null or an empty row for numbers outside the tables, and a reference into the table
 * for numbers inside.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/item_classes.h"
#include "data/item_effects.h"
#include "data/item_table.h"
#include "data/npc_table.h"
#include "data/spell_table.h"

namespace {

// One expected item row, holding only the columns the test compares.
struct ItemRow {
  int32_t Type;
  const char* Name;
  int32_t Ground;
  int32_t Width, Height, Weight, Class, Equip;
};

TEST(ItemTable, TellingRowsAreExact) {
  const ItemRow rows[] = {
      {0, "Gold", 68, 2, 1, 0, kClassGold, -1},
      {1, "Broken Good Wings", 754, 2, 2, 10, kClassOther, -1},
      {2, "Event Item", 346, 1, 1, 30, kClassOther, -1},
      {4, "Gold Plate", 314, 2, 3, 50, kClassArmourFirst, 11},
  };
  for (const ItemRow& row : rows) {
    SCOPED_TRACE(row.Type);
    const ZO_ItemData& item = ItemTable[row.Type];
    EXPECT_EQ(item.Name, row.Name);
    EXPECT_EQ(item.GroundGraphic, row.Ground);
    // An icon is always its ground graphic plus one, so each row lists only the ground graphic.
    EXPECT_EQ(item.IconGraphic, row.Ground + 1);
    EXPECT_EQ(item.SlotWidth, row.Width);
    EXPECT_EQ(item.SlotHeight, row.Height);
    EXPECT_EQ(item.Weight, row.Weight);
    EXPECT_EQ(item.Class, row.Class);
    EXPECT_EQ(item.EquipGraphic, row.Equip);
  }
  EXPECT_EQ(ItemTable[kNoneItem].Name, "NONE");
  EXPECT_EQ(ItemTable[kNoneItem].Class, kClassOther);
}

TEST(ItemTable, EveryRowKnowsItsTypeAndIcon) {
  std::set<int32_t> pictures;
  for (int32_t t = 0; t < ZO_ItemCount; ++t) {
    SCOPED_TRACE(t);
    const ZO_ItemData& item = ItemTable[t];
    EXPECT_EQ(item.ItemType, t);
    EXPECT_FALSE(item.Name.empty());
    EXPECT_EQ(item.IconGraphic, item.GroundGraphic + 1);
    // Ground and icon graphics share one set, so insert fails on any picture used twice, even by
    // two different items.
    EXPECT_TRUE(pictures.insert(item.GroundGraphic).second);
    EXPECT_TRUE(pictures.insert(item.IconGraphic).second);
    // Only Gold-class items may take no slots. Every other item is 1–2 slots wide and 1–4 high.
    const bool pile = item.SlotWidth == 0 && item.SlotHeight == 0;
    if (pile) {
      EXPECT_EQ(item.Class, kClassGold);
    } else {
      EXPECT_TRUE(item.SlotWidth >= 1 && item.SlotWidth <= 2);
      EXPECT_TRUE(item.SlotHeight >= 1 && item.SlotHeight <= 4);
    }
    EXPECT_TRUE(item.Class >= 0 && item.Class < kItemClassCount);
  }
}

TEST(NPCTable, FirstEntryAndGraphics) {
  EXPECT_EQ(NPCTable[0].Name, "Rat");
  EXPECT_EQ(NPCTable[0].Graphic, 1);
  std::set<int32_t> graphics;
  for (const ZO_NPCData& npc : NPCTable) {
    EXPECT_FALSE(npc.Name.empty());
    // Graphic 96 is excluded from the range 1..178, matching the generator's refusals of 96 and
    // 179.
    EXPECT_TRUE(npc.Graphic >= 1 && npc.Graphic <= 178 && npc.Graphic != 96) << npc.Name;
    graphics.insert(npc.Graphic);
  }
  // Several entries share a picture set.
  EXPECT_LT(graphics.size(), NPCTable.size());
}

struct SpellRow {
  int32_t Number;
  const char* Name;
  const char* AltName;
  int32_t Icon, Number2, Delay, TPCost, NeedsTarget;
};

TEST(SpellTable, TellingRowsAreExact) {
  const SpellRow rows[] = {
      {1, "Small Thunder", "small thunder", 4, 15, 750, 1, 1},
      {3, "Self Heal", "heal self", 0, 13, 1100, 1, 0},
      {24, "Doom", "doom", 9, 43, 10000, 50, 1},
  };
  for (const SpellRow& row : rows) {
    SCOPED_TRACE(row.Number);
    const ZO_SpellData& spell = SpellTable[row.Number];
    EXPECT_EQ(spell.Name, row.Name);
    EXPECT_EQ(spell.AltName, row.AltName);
    EXPECT_EQ(spell.Icon, row.Icon);
    EXPECT_EQ(spell.Number2, row.Number2);
    EXPECT_EQ(spell.Delay, row.Delay);
    EXPECT_EQ(spell.TPCost, row.TPCost);
    EXPECT_EQ(spell.NeedsTarget, row.NeedsTarget);
    // A spell's SpellId always equals its index in the table.
    EXPECT_EQ(spell.SpellId, row.Number);
  }
  EXPECT_EQ(SpellTable[0].Name, "None");
}

TEST(SpellTable, NamedSpellsAndRanges) {
  // Looks a spell up by display name with a linear search, giving nullptr when no row matches.
  auto by_name = [](std::string_view name) -> const ZO_SpellData* {
    for (const ZO_SpellData& spell : SpellTable) {
      if (spell.Name == name) return &spell;
    }
    return nullptr;
  };
  ASSERT_NE(by_name("Fire Ball"), nullptr);
  EXPECT_EQ(by_name("Fire Ball")->AltName, "fire from the sky");
  for (const char* self : {"Self Heal", "Group Heal", "Aura"}) {
    ASSERT_NE(by_name(self), nullptr) << self;
    EXPECT_EQ(by_name(self)->NeedsTarget, 0) << self;
  }
  for (int32_t s = 0; s < ZO_SpellCount; ++s) {
    EXPECT_EQ(SpellTable[s].SpellId, s);
    // Delay 750..10000 matches the rows above and the generator refusing 10001.
    EXPECT_TRUE(SpellTable[s].Delay >= 750 && SpellTable[s].Delay <= 10000);
    EXPECT_TRUE(SpellTable[s].Icon >= 0 && SpellTable[s].Icon <= 13);
  }
}

// Each item has at most kMaxItemEffects effects, each of kind 1..15. The number of items with any
// effects must equal kEffectListCount.
TEST(ItemEffectsTable, CountsAndLimits) {
  int32_t with_effects = 0;
  for (int32_t t = 0; t < ZO_ItemCount; ++t) {
    const auto effects = ItemEffectView(t);
    EXPECT_LE(effects.size(), size_t{kMaxItemEffects});
    if (!effects.empty()) ++with_effects;
    for (const ZO_BuffEffect& effect : effects) EXPECT_TRUE(effect.Kind >= 1 && effect.Kind <= 15);
  }
  EXPECT_EQ(with_effects, kEffectListCount);
}

// Item types up to 1023, NPC numbers up to 255 and spell numbers up to 31 come from the
// server; numbers past the tables read as empty rows.
TEST(CheckedLookups, NumbersOutsideTheTablesGiveEmptyRows) {
  // 1023 is the largest item type the server sends. INT32_MIN and INT32_MAX check that extreme
  // values do not wrap into the table.
  for (int32_t t : {-1, ZO_ItemCount, 1023, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(FindItem(t), nullptr);
    const ZO_ItemData& none = ItemOrNone(t);
    EXPECT_TRUE(none.Name.empty());
    EXPECT_EQ(none.ItemType, -1);
    EXPECT_EQ(none.EquipGraphic, -1);
    EXPECT_EQ(none.SlotWidth, 0);
    EXPECT_TRUE(ItemEffectView(t).empty());
    EXPECT_EQ(ItemEffects(t)->NodeCount, 0);
  }
  for (int32_t n : {-1, ZO_NPCCount, 255}) {
    EXPECT_EQ(FindNPC(n), nullptr);
    EXPECT_TRUE(NPCOrNone(n).Name.empty());
    EXPECT_EQ(NPCOrNone(n).Graphic, 0);
  }
  for (int32_t s : {-1, ZO_SpellCount, 31}) {
    EXPECT_EQ(FindSpell(s), nullptr);
    EXPECT_TRUE(SpellOrNone(s).Name.empty());
    EXPECT_EQ(SpellOrNone(s).SpellId, -1);
  }
  // The last valid numbers still resolve. ItemOrNone and SpellOrNone return references into the
  // tables themselves, not copies.
  EXPECT_EQ(FindItem(ZO_ItemCount - 1), &ItemTable[ZO_ItemCount - 1]);
  EXPECT_EQ(&ItemOrNone(0), &ItemTable[0]);
  EXPECT_EQ(FindNPC(ZO_NPCCount - 1), &NPCTable[ZO_NPCCount - 1]);
  EXPECT_EQ(&SpellOrNone(24), &SpellTable[24]);
}

}  // namespace
