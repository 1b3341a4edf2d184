// The quests: the committed file loads against the committed maps and monsters, each quest
// with a giver who lives there; a broken quest names its place and field.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "server/content/quest_table.h"

namespace {

// One map with two residents; "Mayor Hollis" is the giver of the quest in Good().
std::vector<ServerMap> Town() {
  ServerMap map;
  map.Residents = {{1, 1, 150, 0, "Mayor Hollis", "", "", 0, 0, ""},
                   {4, 4, 136, 0, "Garrick", "guard", "", 0, 0, ""}};
  return {map};
}

// With one monster row, only "Rat" can be a kill goal, so "Wolf" fails.
const std::vector<MonsterStats> kRatOnly = {{0, 1, 12, 2, 30, 0, 40}};

// One good quest; each case spoils one field.
std::string Good(const std::string& replace_from = "", const std::string& replace_to = "") {
  // The quest's "\n" entry in "offer" stays a line of its own in the result.
  std::string text = R"([{"id": 1, "name": "Rats", "description": "Kill rats",
    "giver": "Mayor Hollis", "icon": 3, "goal": {"kill": "Rat", "count": 5},
    "reward": {"gold": 60, "experience": 120, "items": [{"item": "Fox Pelt", "amount": 2}]},
    "offer": ["Kill five rats.", "\n", "Please."], "offer_answers": ["Yes", "No"],
    "reminder": ["Not yet?"], "hand_in": ["Thanks."], "hand_in_answers": ["Here", "Later"],
    "done": ["Thanks again."]}])";
  if (!replace_from.empty()) {
    // Only the first match is replaced. The EXPECT_NE fails the test if the text to replace no
    // longer appears, so a case cannot quietly end up testing the good quest.
    const size_t at = text.find(replace_from);
    EXPECT_NE(at, std::string::npos) << replace_from;
    if (at != std::string::npos) text.replace(at, replace_from.size(), replace_to);
  }
  return text;
}

TEST(QuestTable, TheCommittedQuestsLoadWithGiversOnTheMaps) {
  const std::string content = MORVANE_CONTENT_DIR;
  auto maps = LoadMaps(content + "/maps");
  auto monsters = LoadMonsters(content + "/monsters.tsv");
  ASSERT_TRUE(std::holds_alternative<std::vector<ServerMap>>(maps));
  ASSERT_TRUE(std::holds_alternative<std::vector<MonsterStats>>(monsters));
  const auto quests = LoadQuests(content + "/quests.json", std::get<std::vector<ServerMap>>(maps),
                                 std::get<std::vector<MonsterStats>>(monsters));
  ASSERT_TRUE(std::holds_alternative<std::vector<QuestDefinition>>(quests))
      << std::get<ContentError>(quests).ToString();
  const auto& list = std::get<std::vector<QuestDefinition>>(quests);
  EXPECT_GE(list.size(), 5u);
  std::set<std::string> givers;
  bool kill = false, bring = false;
  for (const QuestDefinition& q : list) {
    givers.insert(q.Giver);
    kill = kill || q.Goal == QuestGoalKind::kKill;
    bring = bring || q.Goal == QuestGoalKind::kBring;
  }
  EXPECT_GE(givers.size(), 3u);
  EXPECT_TRUE(kill && bring);
}

TEST(QuestTable, AGoodQuestReadsWhole) {
  // ReadQuests takes the text directly; the file name serves only to label errors.
  const auto quests = ReadQuests("quests.json", Good(), Town(), kRatOnly);
  ASSERT_TRUE(std::holds_alternative<std::vector<QuestDefinition>>(quests))
      << std::get<ContentError>(quests).ToString();
  const QuestDefinition& q = std::get<std::vector<QuestDefinition>>(quests).at(0);
  EXPECT_EQ(q.Goal, QuestGoalKind::kKill);
  // "Rat" resolves through the monster rows to NPC 0.
  EXPECT_EQ(q.Monster, 0);
  EXPECT_EQ(q.Count, 5u);
  EXPECT_EQ(q.Reward.Gold, 60u);
  ASSERT_EQ(q.Reward.Items.size(), 1u);
  // "Fox Pelt" resolves to item type 14.
  EXPECT_EQ(q.Reward.Items[0].Type, 14);
  EXPECT_EQ(q.Offer, (std::vector<std::string>{"Kill five rats.", "\n", "Please."}));
}

TEST(QuestTable, ABrokenQuestNamesItsPlaceAndField) {
  struct Case {
    std::string text;
    std::string field;
  };
  // "{" is not JSON and "{}" is not a list, so the error names no field. The last case puts a
  // second copy of the good quest, with its outer brackets stripped, in front of the original, so
  // quest 2 repeats id 1.
  const Case cases[] = {
      {"{", ""},
      {"{}", ""},
      {Good("\"id\": 1", "\"id\": 0"), "quest 1, id"},
      {Good("\"id\": 1", "\"id\": 65536"), "quest 1, id"},
      {Good("\"Mayor Hollis\"", "\"Nobody\""), "quest 1, giver"},
      {Good("\"icon\": 3", "\"icon\": 8"), "quest 1, icon"},
      {Good("\"name\": \"Rats\"", "\"name\": \"" + std::string(64, 'n') + "\""), "quest 1, name"},
      {Good("\"kill\": \"Rat\"", "\"kill\": \"Wolf\""), "quest 1, goal.kill"},
      {Good("\"kill\": \"Rat\"", "\"bring\": \"Gold\""), "quest 1, goal.bring"},
      {Good("\"kill\": \"Rat\", ", ""), "quest 1, goal"},
      {Good("\"count\": 5", "\"count\": 0"), "quest 1, count"},
      {Good("\"gold\": 60", "\"gold\": -1"), "quest 1, gold"},
      {Good("\"item\": \"Fox Pelt\"", "\"item\": \"Nothing\""), "quest 1, reward.items"},
      {Good("[\"Yes\", \"No\"]", "[\"Yes\"]"), "quest 1, offer_answers"},
      {Good("\"Not yet?\"", "\"" + std::string(256, 'x') + "\""), "quest 1, reminder line 1"},
      {Good("\"done\": [\"Thanks again.\"]", "\"done\": []"), "quest 1, done"},
      {Good("\"icon\": 3", "\"icon\": 3, \"after\": 1"), "quest 1, after"},
      {Good("[{", "[" + Good().substr(1, Good().size() - 2) + ", {"), "quest 2, id"},
  };
  for (const Case& c : cases) {
    const auto quests = ReadQuests("quests.json", c.text, Town(), kRatOnly);
    ASSERT_TRUE(std::holds_alternative<ContentError>(quests)) << c.field;
    const ContentError& error = std::get<ContentError>(quests);
    EXPECT_EQ(error.File, "quests.json");
    EXPECT_EQ(error.Field, c.field) << error.ToString();
  }
  // A missing file is reported as an error.
  EXPECT_TRUE(std::holds_alternative<ContentError>(
      LoadQuests("/nonexistent/quests.json", Town(), kRatOnly)));
}

}  // namespace
