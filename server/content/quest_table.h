#pragma once

// The quests: content/quests.json, an array of quests, each given by a resident (named as on
// the map) and either "kill" N of a monster (a row of monsters.tsv) or "bring" N of an item.
// A dialogue is a list of lines; a line "\n" alone ends a page. The offer and the hand-in each
// have two answers, yes first. "after" names a quest the player must have finished before it
// is offered. README.md has the limits.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"
#include "server/content/map_content.h"
#include "server/content/monster_table.h"

// The reply context carries the quest number in 16 bits.
inline constexpr uint32_t kMaxQuestId = 65535;
inline constexpr uint32_t kMaxQuestGoal = 1000;
inline constexpr uint32_t kMaxQuestGold = 1000000;
inline constexpr uint32_t kMaxQuestExperience = 1000000;
// Lines of one dialogue; every line of it is a Str8.
inline constexpr size_t kMaxQuestLines = 200;
inline constexpr size_t kMaxQuestLine = 255;
// The quest list carries the name as a Str6 and the description as a Str7.
inline constexpr size_t kMaxQuestName = 63;
inline constexpr size_t kMaxQuestDescription = 127;
inline constexpr uint8_t kMaxQuestIcon = 7;

enum class QuestGoalKind : uint8_t { kKill, kBring };

struct QuestReward {
  uint32_t Gold = 0;
  uint32_t Experience = 0;
  struct Stack {
    uint16_t Type = 0;
    uint32_t Amount = 0;
  };
  std::vector<Stack> Items;
};

struct QuestDefinition {
  uint16_t Id = 0;
  std::string Name;
  std::string Description;
  std::string Giver;
  uint8_t Icon = 0;
  uint16_t After = 0;  // 0: none
  QuestGoalKind Goal = QuestGoalKind::kKill;
  uint8_t Monster = 0;  // NPC table number, for kill goals
  uint16_t Item = 0;    // item type, for bring goals
  uint32_t Count = 1;
  QuestReward Reward;
  std::vector<std::string> Offer, Reminder, HandIn, Done;
  std::vector<std::string> OfferAnswers, HandInAnswers;
};

// Every quest in file order; or the first fault, naming the quest and its field.
std::variant<std::vector<QuestDefinition>, ContentError> LoadQuests(
    const std::string& path, const std::vector<ServerMap>& maps,
    const std::vector<MonsterStats>& monsters);
// The same from the file's text, named `file_name` in errors.
std::variant<std::vector<QuestDefinition>, ContentError> ReadQuests(
    const std::string& file_name, const std::string& text, const std::vector<ServerMap>& maps,
    const std::vector<MonsterStats>& monsters);
