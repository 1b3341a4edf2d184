// What the world makes of a stored character before it reaches a client.
#include <gtest/gtest.h>

#include "data/item_table.h"
#include "protocol/equipment_lists.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"

namespace {

// Each case breaks one part of an otherwise sound record. SanitiseCharacter must return false,
// repair the record and leave the sword and spell 24 as they were. Items are {type, amount,
// place}. Places count from 1 with 14 to a row, so place 15 is column 0 of row 1.
TEST(CharacterStateTest, PutsRightWhatTheWireOrTheTablesCannotCarry) {
  struct Case {
    const char* What;
    void (*Break)(CharacterRecord&);
    bool (*Fixed)(const CharacterRecord&);
  };
  const Case cases[] = {
      {"a spell past the table", [](CharacterRecord& c) { c.Spells[2] = 30; },
       [](const CharacterRecord& c) { return c.Spells[2] == kNoSpell; }},
      {"a hotkey past the table", [](CharacterRecord& c) { c.Hotkeys[1] = 900; },
       [](const CharacterRecord& c) { return c.Hotkeys[1] == kNoHotkey; }},
      {"a sword worn as a helmet",
       [](CharacterRecord& c) { c.Equipment[7] = static_cast<uint16_t>(EquipmentList(5)[1]); },
       [](const CharacterRecord& c) { return c.Equipment[7] == 52 && c.Look.WornItems[2] == 52; }},
      {"an empty stack",
       [](CharacterRecord& c) {
         c.Items.push_back({2, 0, 30});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"a second stack of a type",
       [](CharacterRecord& c) {
         c.Items.push_back({31, 1, 30});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"an unknown item",
       [](CharacterRecord& c) {
         c.Items.push_back({800, 1, 30});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"a stack without a place",
       [](CharacterRecord& c) {
         c.Items.push_back({2, 1, 0});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"a stack over another",
       [](CharacterRecord& c) {
         // Place 15 is column 0 of row 1, which lies inside the sword's rows 0 to 2.
         c.Items.push_back({2, 1, 15});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"a stack past the grid's edge",
       [](CharacterRecord& c) {
         // Gold is two columns wide, so at place 14 (the last column of row 0) it runs past the
         // edge.
         c.Items.push_back({0, 1, 14});
       },
       [](const CharacterRecord& c) { return c.Items.size() == 1; }},
      {"more life than its maximum", [](CharacterRecord& c) { c.Hp = 500; },
       [](const CharacterRecord& c) { return c.Hp == c.HpMax; }},
  };
  for (const Case& k : cases) {
    CharacterRecord c;
    c.Items = {{31, 1, 1}};  // a wooden sword: one column, rows 0 to 2
    c.Spells[0] = 24;
    const uint16_t helmet = static_cast<uint16_t>(EquipmentList(4)[1]);
    c.Equipment[7] = helmet;
    // SyncLook sets the look from the equipment, so the base record passes unchanged.
    c.SyncLook();
    CharacterRecord clean = c;
    // Checking a clean copy first proves the base passes, so a later false comes from the break.
    EXPECT_TRUE(SanitiseCharacter(clean)) << k.What;
    k.Break(c);
    EXPECT_FALSE(SanitiseCharacter(c)) << k.What;
    EXPECT_TRUE(k.Fixed(c)) << k.What;
    // What was sound stays.
    EXPECT_EQ(c.Items.front(), (InventoryEntry{31, 1, 1})) << k.What;
    EXPECT_EQ(c.Spells[0], 24) << k.What;
  }
}

TEST(CharacterStateTest, TheWelcomeCarriesTheWeightOfThePlacedStacks) {
  CharacterRecord c;
  c.Name = "Mary";
  c.Map = 1;
  c.Items = {{31, 1, 1}, {2, 3, 2}, {0, 1000, 3}};
  ASSERT_TRUE(SanitiseCharacter(c));
  // The single 200-character news item is cut to 127 characters in the welcome.
  WelcomeMessage welcome = BuildWelcome(c, {{true, std::string(200, 'x')}}, 10);
  // 105 + 3 x 30 tenths, rounded up; gold weighs nothing.
  EXPECT_EQ(welcome.Weight, 20u);
  EXPECT_EQ(welcome.News[0].Text.size(), 127u);
  // Writes into a 420-byte stream and seeks back to 0 so the welcome reads back from the start.
  auto payload = std::make_unique<TBitStream>(0, 420, 420);
  ASSERT_TRUE(WriteWelcome(*payload, welcome));
  payload->Seek(0);
  std::optional<WelcomeMessage> read = ReadWelcome(*payload);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Items.size(), 3u);
  EXPECT_EQ(read->Weight, 20u);
}

TEST(InventoryTest, NewStacksGoWhereTheClientWouldPutThem) {
  // Leftmost column with room, then the topmost row in it.
  std::vector<InventoryEntry> items;
  // On an empty grid a 2x1 stack takes place 1.
  EXPECT_EQ(FindFreePlace(items, 2, 1), 1);
  items.push_back({0, 1, 1});  // gold: columns 0 and 1 of row 0
  // Row 0 of column 0 holds gold, so a 1x3 stack starts at row 1 of that column (place 15).
  EXPECT_EQ(FindFreePlace(items, 1, 3), 15);
  items.push_back({31, 1, 15});  // a sword: column 0, rows 1 to 3
  // Column 0 is now full over the four rows, so a 1x1 stack goes to column 1, row 1 (place 16).
  EXPECT_EQ(FindFreePlace(items, 1, 1), 16);
  // Columns 0 and 1 hold gold in row 0, so a 1x4 stack needs column 2 (place 3).
  EXPECT_EQ(FindFreePlace(items, 1, 4), 3);
  // No row is free across all 14 columns.
  EXPECT_EQ(FindFreePlace(items, 14, 1), std::nullopt);
}

TEST(InventoryTest, StacksGrowShrinkAndMoveAsTheClientsDo) {
  // Gold in columns 0 and 1 of row 0, a sword in column 2 of rows 0 to 2.
  const std::vector<InventoryEntry> start = {{0, 10, 1}, {31, 1, 3}};
  struct Case {
    const char* What;
    bool (*Change)(std::vector<InventoryEntry>&);
    bool Done;
    std::vector<InventoryEntry> After;
  };
  // Type 2 lands at place 15. 10 + (kMaxStackAmount - 9) is one over the limit, so that add
  // changes nothing. For CanMoveTo, place 14 is free, place 2 holds gold, and place 29 would run
  // the sword past row 3.
  const Case cases[] = {
      {"gold onto its stack",
       [](auto& items) { return AddItems(items, 0, 5) == AddOutcome::kAdded; },
       true,
       {{0, 15, 1}, {31, 1, 3}}},
      {"a new stack where the client would put it",
       [](auto& items) { return AddItems(items, 2, 1) == AddOutcome::kAdded; },
       true,
       {{0, 10, 1}, {31, 1, 3}, {2, 1, 15}}},
      {"a stack past 24 bits",
       [](auto& items) { return AddItems(items, 0, kMaxStackAmount - 9) == AddOutcome::kTooMany; },
       true,
       {{0, 10, 1}, {31, 1, 3}}},
      {"a type outside the table",
       [](auto& items) { return AddItems(items, 715, 1) == AddOutcome::kAdded; },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
      {"the last sword goes",
       [](auto& items) { return RemoveItems(items, 31, 1); },
       true,
       {{0, 10, 1}}},
      {"the last coin leaves the gold stack at 0 in its place",
       [](auto& items) { return RemoveItems(items, 0, 10); },
       true,
       {{0, 0, 1}, {31, 1, 3}}},
      {"more than held",
       [](auto& items) { return RemoveItems(items, 0, 11); },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
      {"none",
       [](auto& items) { return RemoveItems(items, 0, 0); },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
      {"the sword to free cells",
       [](auto& items) { return CanMoveTo(items, 31, 14); },
       true,
       {{0, 10, 1}, {31, 1, 3}}},
      {"the sword over the gold",
       [](auto& items) { return CanMoveTo(items, 31, 2); },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
      {"the sword past the bottom row",
       [](auto& items) { return CanMoveTo(items, 31, 29); },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
      {"a stack not held",
       [](auto& items) { return CanMoveTo(items, 2, 30); },
       false,
       {{0, 10, 1}, {31, 1, 3}}},
  };
  for (const Case& k : cases) {
    std::vector<InventoryEntry> items = start;
    // Each case starts from its own copy of start.
    EXPECT_EQ(k.Change(items), k.Done) << k.What;
    EXPECT_EQ(items, k.After) << k.What;
  }
  // A full grid takes no new stack but more of one it holds.
  std::vector<InventoryEntry> full;
  // Fills places 1, 2 and onward with 1x1 types until every place is taken.
  for (int32_t type = 1; type < ZO_ItemCount && full.size() < kMaxInventoryPlace; ++type) {
    const ZO_ItemData& item = ItemTable[static_cast<size_t>(type)];
    if (type == kNoneItem || item.SlotWidth != 1 || item.SlotHeight != 1) continue;
    full.push_back({static_cast<uint16_t>(type), 1, static_cast<uint8_t>(full.size() + 1)});
  }
  ASSERT_TRUE(FitsTheGrid(full));
  ASSERT_EQ(full.size(), size_t{kMaxInventoryPlace});
  EXPECT_EQ(AddItems(full, 31, 1), AddOutcome::kNoRoom);
  // A full grid still adds to a stack it already holds.
  EXPECT_EQ(AddItems(full, full[0].Type, 1), AddOutcome::kAdded);
  EXPECT_EQ(full[0].Amount, 2u);
}

}  // namespace
