// The monster table: the committed file loads and names real NPCs and items; broken rows are
// reported with the file, the line and the column.
#include <gtest/gtest.h>

#include <string>

#include "data/item_table.h"
#include "server/content/monster_table.h"
#include "tests/temp_folder.h"

namespace {

// These seven tab-separated column names are what the loader requires as the header.
constexpr const char* kHeader = "npc\tlevel\thp\tdamage\texperience\tdrop\tdrop_chance\n";

TEST(Monsters, TheCommittedTableLoads) {
  // This reads the table from the content folder the build points MORVANE_CONTENT_DIR at.
  const auto monsters = LoadMonsters(std::string(MORVANE_CONTENT_DIR) + "/monsters.tsv");
  ASSERT_FALSE(std::holds_alternative<ContentError>(monsters))
      << std::get<ContentError>(monsters).ToString();
  const auto& rows = std::get<std::vector<MonsterStats>>(monsters);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].Npc, 0);   // the rat, by name
  EXPECT_EQ(rows[0].Drop, 0);  // gold, by name
  // A drop is either kNoDrop or a real item type.
  for (const MonsterStats& m : rows) EXPECT_TRUE(m.Drop == kNoDrop || IsItemType(m.Drop));
}

TEST(Monsters, BrokenRowsNameTheLineAndColumn) {
  struct Case {
    std::string Text;
    const char* Field;
    const char* Message;
  };
  const Case cases[] = {
      {"npc\thp\n", "line 1", "7 columns"},
      {"npc\tlevel\thp\tdamage\texperience\tdrop\tchance\n", "line 1", "named"},
      {std::string(kHeader) + "Dragonfly\t1\t5\t1\t1\t-\t0\n", "line 2, npc", "no NPC"},
      {std::string(kHeader) + "# rats\nRat\t0\t5\t1\t1\t-\t0\n", "line 3, level", "1 to 127"},
      {std::string(kHeader) + "Rat\t1\t70000\t1\t1\t-\t0\n", "line 2, hp", "1 to 60000"},
      {std::string(kHeader) + "Rat\t1\t5\t-3\t1\t-\t0\n", "line 2, damage", "not a number"},
      {std::string(kHeader) + "Rat\t1\t5\t1\t1\tNONE\t10\n", "line 2, drop", "no item"},
      {std::string(kHeader) + "Rat\t1\t5\t1\t1\tGold\t101\n", "line 2, drop_chance", "0 to 100"},
      {std::string(kHeader) + "Rat\t1\t5\t1\t1\t-\t0\n0\t1\t5\t1\t1\t-\t0\n", "line 3, npc",
       "second row"},
      {"# nothing\n", "line 1", "no column names"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("monsters.tsv", c.Text);
    const auto monsters = LoadMonsters(folder.Path() + "/monsters.tsv");
    ASSERT_TRUE(std::holds_alternative<ContentError>(monsters)) << c.Text;
    const ContentError& error = std::get<ContentError>(monsters);
    // The error carries the bare file name, not the full path.
    EXPECT_EQ(error.File, "monsters.tsv");
    EXPECT_EQ(error.Field, c.Field) << error.ToString();
    EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.ToString();
  }
}

}  // namespace
