// The tables of the residents' services: the committed shops, recipes, skill masters and chest
// contents load against the committed maps; broken rows name the file, the line and the
// column.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "server/content/chest_table.h"
#include "server/content/shop_table.h"
#include "server/content/skill_master_table.h"
#include "tests/temp_folder.h"

namespace {

// Item type numbers that the committed recipe table is checked against: Fenn's first recipe must
// make type 114 and must take type 14 as its first ingredient.
constexpr uint16_t kFoxPelt = 14;
constexpr uint16_t kLeatherGloves = 114;

// One map with a shop keeper, a skill master, a chest and a guard.
std::vector<ServerMap> Residents() {
  // The broken rows below are checked against these four residents. Tamsin is the valid shop and
  // Aldric the valid skill master. Garrick's guard role gives the wrong-role cases, and the Old
  // Chest's 4 is the chest number that rows for chest 4 find and chest 5 does not.
  ServerMap map;
  map.Residents = {{1, 1, 146, 0, "Tamsin", "shop", "", 0, 0, ""},
                   {2, 2, 139, 0, "Aldric", "skills", "", 0, 0, ""},
                   {3, 3, 111, 0, "Old Chest", "chest", "", 4, 0, ""},
                   {4, 4, 136, 0, "Garrick", "guard", "", 0, 0, ""}};
  return {map};
}

// A failed map load fails the test without stopping it. The message is streamed only when the
// expectation fails, so std::get never runs on a successful load. The empty vector returned then
// leaves the later loaders with no maps to check against.
std::vector<ServerMap> CommittedMaps() {
  auto maps = LoadMaps(std::string(MORVANE_CONTENT_DIR) + "/maps");
  EXPECT_TRUE(std::holds_alternative<std::vector<ServerMap>>(maps))
      << std::get<ContentError>(maps).ToString();
  auto* loaded = std::get_if<std::vector<ServerMap>>(&maps);
  return loaded ? std::move(*loaded) : std::vector<ServerMap>();
}

TEST(ServiceTables, TheCommittedTablesLoadAgainstTheCommittedMaps) {
  const std::string content = MORVANE_CONTENT_DIR;
  const std::vector<ServerMap> maps = CommittedMaps();
  // Shops and recipes load together, so a recipe row can name the same keepers as the shop rows.
  const auto shops = LoadShops(content + "/shops.tsv", content + "/recipes.tsv", maps);
  ASSERT_FALSE(std::holds_alternative<ContentError>(shops))
      << std::get<ContentError>(shops).ToString();
  const auto& stocks = std::get<std::vector<ShopStock>>(shops);
  // This is a linear search by keeper name. It returns nullptr when no stock has that keeper,
  // which the ASSERT_NE below reports together with the name.
  auto stock = [&](const char* keeper) -> const ShopStock* {
    for (const ShopStock& s : stocks) {
      if (s.Keeper == keeper) return &s;
    }
    return nullptr;
  };
  // Each of these three keepers must both sell and buy at least one item.
  for (const char* keeper : {"Tamsin", "Brom", "Wren"}) {
    ASSERT_NE(stock(keeper), nullptr) << keeper;
    EXPECT_FALSE(stock(keeper)->Selling.empty()) << keeper;
    EXPECT_FALSE(stock(keeper)->Buying.empty()) << keeper;
  }
  // The apprentice only makes things, from what the monsters leave.
  const ShopStock* fenn = stock("Fenn");
  // Fenn must be present with an empty sell list, an empty buy list and at least one recipe.
  ASSERT_NE(fenn, nullptr);
  EXPECT_TRUE(fenn->Selling.empty());
  EXPECT_TRUE(fenn->Buying.empty());
  ASSERT_FALSE(fenn->Craftable.empty());
  // The first recipe in table order must make the gloves from fox pelts.
  EXPECT_EQ(fenn->Craftable[0].Type, kLeatherGloves);
  EXPECT_EQ(fenn->Craftable[0].Ingredients[0].Type, kFoxPelt);

  const auto masters = LoadSkillMasters(content + "/skill_masters.tsv", maps);
  ASSERT_FALSE(std::holds_alternative<ContentError>(masters))
      << std::get<ContentError>(masters).ToString();
  const auto& offers = std::get<std::vector<SkillMasterOffer>>(masters);
  // The committed table must hold exactly one master.
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].Master, "Aldric");
  // A new character (level 1, 5 in every stat, 100 gold) can learn something.
  bool learnable = false;
  // A spell counts only if its level, its cost and every one of its stat requirements are all
  // within reach. For example, level 1, cost 100 and all stats 5 passes, but one stat of 6 fails
  // that spell. Any single passing spell is enough.
  for (const SpellOffer& o : offers[0].Spells) {
    bool ready = o.MinLevel <= 1 && o.Cost <= 100;
    for (uint16_t stat : o.Stats) ready = ready && stat <= 5;
    learnable = learnable || ready;
  }
  EXPECT_TRUE(learnable);

  // The committed chest table must load against the committed maps and hold at least one stack.
  const auto chests = LoadChestContents(content + "/chests.tsv", maps);
  ASSERT_FALSE(std::holds_alternative<ContentError>(chests))
      << std::get<ContentError>(chests).ToString();
  EXPECT_FALSE(std::get<std::vector<ChestStack>>(chests).empty());
}

// Text is the whole file, header line included. Field is the exact ContentError::Field expected,
// and Message is a substring expected somewhere in the error's message.
struct BrokenRow {
  const char* File;  // shops, recipes, skills or chests
  std::string Text;
  const char* Field;
  const char* Message;
};

// Writes every table into a fresh temporary folder and runs only the loader File selects. The
// shops and recipes files hold only their headers unless the row targets them, because LoadShops
// always reads both. Returns the loader's error, or nullopt when the text loaded without one.
std::optional<ContentError> Load(const BrokenRow& row) {
  TempFolder folder;
  const std::string shops = "shop\tlist\titem\tprice\n",
                    recipes = "shop\titem\tingredient\tamount\n";
  // Converting to std::string makes the == tests below compare text rather than pointers.
  const std::string file = row.File;
  folder.Write("shops.tsv", file == "shops" ? row.Text : shops);
  folder.Write("recipes.tsv", file == "recipes" ? row.Text : recipes);
  folder.Write("skills.tsv", row.Text);
  folder.Write("chests.tsv", row.Text);
  const std::string at = folder.Path() + "/";
  if (file == "skills") {
    auto loaded = LoadSkillMasters(at + "skills.tsv", Residents());
    if (auto* error = std::get_if<ContentError>(&loaded)) return *error;
  } else if (file == "chests") {
    auto loaded = LoadChestContents(at + "chests.tsv", Residents());
    if (auto* error = std::get_if<ContentError>(&loaded)) return *error;
  } else {
    auto loaded = LoadShops(at + "shops.tsv", at + "recipes.tsv", Residents());
    if (auto* error = std::get_if<ContentError>(&loaded)) return *error;
  }
  // A row that loads cleanly returns nullopt, which fails the ASSERT_TRUE in the test and prints
  // the row's text.
  return std::nullopt;
}

TEST(ServiceTables, BrokenRowsNameTheLineAndColumn) {
  const std::string shop = "shop\tlist\titem\tprice\n";
  const std::string recipe = "shop\titem\tingredient\tamount\n";
  const std::string skills = "master\tspell\tcost\tlevel\tstr\tint\twis\tcon\tagi\tcha\n";
  const std::string chest = "chest\titem\tamount\n";
  const BrokenRow rows[] = {
      {"shops", shop + "Tamsin\tsell\t716\t5\n", "line 2, item", "no item a shop may trade"},
      {"shops", shop + "Tamsin\tsell\tGold\t5\n", "line 2, item", "no item a shop may trade"},
      {"shops", shop + "Tamsin\tbuy\tEvent Item\t5\n", "line 2, item", "no item a shop may trade"},
      {"shops", shop + "Tamsin\tsell\tBread\t16777216\n", "line 2, price", "1 to 16777215"},
      {"shops", shop + "Tamsin\tsell\tBread\t0\n", "line 2, price", "1 to 16777215"},
      {"shops", shop + "Tamsin\tsteal\tBread\t3\n", "line 2, list", "\"sell\" or \"buy\""},
      {"shops", shop + "Garrick\tsell\tBread\t3\n", "line 2, shop", "role shop"},
      {"shops", shop + "Tamsin\tsell\tBread\t3\nTamsin\tsell\t487\t4\n", "line 3, item",
       "a second price"},
      {"recipes", recipe + "Tamsin\tLeather Gloves\tFox Pelt\t0\n", "line 2, amount",
       "1 to 16777215"},
      {"recipes", recipe + "Tamsin\tLeather Gloves\t1023\t1\n", "line 2, ingredient",
       "no item a recipe may take"},
      {"recipes", recipe + "Tamsin\tLeather Gloves\tFox Pelt\t3\nTamsin\t114\tFox Pelt\t1\n",
       "line 3, ingredient", "a second row"},
      {"skills", skills + "Aldric\t25\t10\t1\t0\t0\t0\t0\t0\t0\n", "line 2, spell", "no spell"},
      {"skills", skills + "Aldric\tNone\t10\t1\t0\t0\t0\t0\t0\t0\n", "line 2, spell", "no spell"},
      {"skills", skills + "Aldric\tAura\t16777216\t1\t0\t0\t0\t0\t0\t0\n", "line 2, cost",
       "0 to 16777215"},
      {"skills", skills + "Aldric\tAura\t10\t0\t0\t0\t0\t0\t0\t0\n", "line 2, level", "1 to 127"},
      {"skills", skills + "Aldric\tAura\t10\t1\t0\t0\t0\t256\t0\t0\n", "line 2, con", "0 to 255"},
      {"skills", skills + "Tamsin\tAura\t10\t1\t0\t0\t0\t0\t0\t0\n", "line 2, master",
       "role skills"},
      {"skills",
       skills + "Aldric\tAura\t10\t1\t0\t0\t0\t0\t0\t0\nAldric\t9\t5\t1\t0\t0\t0\t0\t0\t0\n",
       "line 3, spell", "a second row"},
      {"chests", chest + "5\tBread\t1\n", "line 2, chest", "no chest numbered"},
      {"chests", chest + "4\tOld Key\t1\n", "line 2, item", "no item a chest may hold"},
      {"chests", chest + "4\tBread\t16777216\n", "line 2, amount", "1 to 16777215"},
      {"chests",
       chest +
           "4\tBread\t1\n4\tApple\t1\n4\tGold\t1\n4\tBandage\t1\n4\tFox Pelt\t1\n4\tFox Bone\t1\n",
       "line 7", "5 stacks at most"},
  };
  // The ASSERT stops the loop at the first row that loads without an error.
  for (const BrokenRow& row : rows) {
    const std::optional<ContentError> error = Load(row);
    ASSERT_TRUE(error) << row.Text;
    EXPECT_EQ(error->Field, row.Field) << error->ToString();
    // The message only has to contain the expected words, not equal them.
    EXPECT_NE(error->Message.find(row.Message), std::string::npos) << error->ToString();
  }
}

}  // namespace
