// The worn items' attack and defence: the committed table loads and names wearable items;
// broken rows are reported with the file, the line and the column.
#include <gtest/gtest.h>

#include <string>

#include "protocol/equipment_lists.h"
#include "server/content/equipment_table.h"
#include "tests/temp_folder.h"

namespace {

// The three tab-separated column names that a valid file must start with.
constexpr const char* kHeader = "item\tattack\tdefence\n";

TEST(EquipmentTable, TheCommittedTableLoads) {
  const auto loaded = LoadEquipment(std::string(MORVANE_CONTENT_DIR) + "/equipment.tsv");
  ASSERT_FALSE(std::holds_alternative<ContentError>(loaded))
      << std::get<ContentError>(loaded).ToString();
  const auto& rows = std::get<std::vector<EquipmentStats>>(loaded);
  ASSERT_FALSE(rows.empty());
  // The second-row case below writes the sword by name and then as 31. The loader reports it as a
  // second row, so both forms name the same item.
  EXPECT_EQ(rows[0].Item, 31);  // the wooden sword, by name
  for (const EquipmentStats& row : rows) EXPECT_NE(EquipmentClassOf(row.Item), kNotWearable);
}

TEST(EquipmentTable, BrokenRowsNameTheLineAndColumn) {
  struct Case {
    std::string Text;
    const char* Field;
    const char* Message;
  };
  const Case cases[] = {
      {"item\tattack\n", "line 1", "3 columns"},
      {"item\tattack\tdefense\n", "line 1", "named"},
      {std::string(kHeader) + "Rusty Spoon\t1\t0\n", "line 2, item", "no item"},
      {std::string(kHeader) + "# potions\nSmall Healing Potion\t1\t0\n", "line 3, item",
       "cannot be worn"},
      {std::string(kHeader) + "Wooden Sword\t1001\t0\n", "line 2, attack", "0 to 1000"},
      {std::string(kHeader) + "Wooden Sword\t1\t-1\n", "line 2, defence", "0 to 1000"},
      {std::string(kHeader) + "Wooden Sword\t1\t0\n31\t2\t0\n", "line 3, item", "second row"},
      {"# nothing\n", "line 1", "no column names"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("equipment.tsv", c.Text);
    const auto loaded = LoadEquipment(folder.Path() + "/equipment.tsv");
    ASSERT_TRUE(std::holds_alternative<ContentError>(loaded)) << c.Text;
    const ContentError& error = std::get<ContentError>(loaded);
    EXPECT_EQ(error.File, "equipment.tsv");
    EXPECT_EQ(error.Field, c.Field) << error.ToString();
    EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.ToString();
  }
}

}  // namespace
