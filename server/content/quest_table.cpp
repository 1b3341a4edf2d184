/*
 * Parses the quest list from JSON and checks each quest against the maps (for givers) and the
 * monster rows (for kill goals). ReadQuests walks the array in order and gives each quest to a
 * QuestReader together with the quests already accepted, so ids must be unique and "after" can
 * only name a quest that comes earlier in the file. Any check throws a Fault carrying the field's
 * path. ReadQuests adds the quest number to it and returns it as the ContentError. LoadQuests only
 * reads the file and passes its text on.
 */
#include "server/content/quest_table.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "server/content/table_fields.h"

namespace {

using json = nlohmann::json;

// Gold comes as the reward's own amount, never as a stack or a goal.
constexpr uint16_t kGold = 0;

// A fault found while reading; carries the field at fault.
struct Fault {
  std::string Field;
  std::string Message;
};

// Holds references to the maps and monster rows for as long as one ReadQuests call runs; it must
// not outlive those vectors.
class QuestReader {
 public:
  QuestReader(const std::vector<ServerMap>& maps, const std::vector<MonsterStats>& monsters)
      : maps_(maps), monsters_(monsters) {}

  // `earlier` holds the quests already accepted. Because the quest being read is not in it yet,
  // "after" cannot name the quest itself.
  QuestDefinition Read(const json& q, const std::vector<QuestDefinition>& earlier) {
    if (!q.is_object()) throw Fault{"", "a quest must be an object"};
    QuestDefinition d;
    d.Id = static_cast<uint16_t>(Number(q, "id", 1, kMaxQuestId));
    // The duplicate check happens right after the id is read, so with two quests numbered 4 the
    // second fails on "id" before any other field is read.
    if (std::any_of(earlier.begin(), earlier.end(),
                    [&](const QuestDefinition& e) { return e.Id == d.Id; })) {
      throw Fault{"id", "the number " + std::to_string(d.Id) + " is taken by another quest"};
    }
    d.Name = Text(q, "name", kMaxQuestName, false);
    d.Description = Text(q, "description", kMaxQuestDescription, true);
    d.Giver = Text(q, "giver", kMaxQuestLine, false);
    if (!GiverExists(d.Giver)) throw Fault{"giver", "no resident \"" + d.Giver + "\" on a map"};
    d.Icon = static_cast<uint8_t>(Number(q, "icon", 0, kMaxQuestIcon));
    if (q.contains("after")) {
      d.After = static_cast<uint16_t>(Number(q, "after", 1, kMaxQuestId));
      if (std::none_of(earlier.begin(), earlier.end(),
                       [&](const QuestDefinition& e) { return e.Id == d.After; })) {
        throw Fault{"after", "no earlier quest " + std::to_string(d.After)};
      }
    }
    ReadGoal(q, d);
    ReadReward(q, d.Reward);
    d.Offer = Lines(q, "offer");
    d.Reminder = Lines(q, "reminder");
    d.HandIn = Lines(q, "hand_in");
    d.Done = Lines(q, "done");
    d.OfferAnswers = Answers(q, "offer_answers");
    d.HandInAnswers = Answers(q, "hand_in_answers");
    return d;
  }

 private:
  // Turns an absent key into a "missing" Fault. On a non-object, contains is false, so the result
  // is also "missing".
  static const json& Field(const json& o, const char* name) {
    if (!o.contains(name)) throw Fault{name, "missing"};
    return o.at(name);
  }

  static uint32_t Number(const json& o, const char* name, uint32_t low, uint32_t high) {
    const json& v = Field(o, name);
    // Only non-negative JSON integers pass: -1, 2.5 and "3" all fail the unsigned test, whatever
    // their value.
    if (!v.is_number_unsigned() || v.get<uint64_t>() < low || v.get<uint64_t>() > high) {
      throw Fault{name,
                  "not a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
    }
    return static_cast<uint32_t>(v.get<uint64_t>());
  }

  static std::string Text(const json& o, const char* name, size_t longest, bool may_be_empty) {
    const json& v = Field(o, name);
    if (!v.is_string()) throw Fault{name, "not a text"};
    std::string text = v.get<std::string>();
    // size() counts bytes, so a name of 63 characters with multi-byte letters can exceed
    // kMaxQuestName.
    if (text.size() > longest) {
      throw Fault{name, "longer than " + std::to_string(longest) + " characters"};
    }
    if (text.empty() && !may_be_empty) throw Fault{name, "empty"};
    return text;
  }

  static std::vector<std::string> Lines(const json& o, const char* name) {
    const json& v = Field(o, name);
    // A dialogue needs at least one line; lines inside it may be empty.
    if (!v.is_array() || v.empty() || v.size() > kMaxQuestLines) {
      throw Fault{name, "not a list of 1 to " + std::to_string(kMaxQuestLines) + " lines"};
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_string() || v[i].get<std::string>().size() > kMaxQuestLine) {
        throw Fault{std::string(name) + " line " + std::to_string(i + 1),
                    "not a text of at most " + std::to_string(kMaxQuestLine) + " characters"};
      }
      lines.push_back(v[i].get<std::string>());
    }
    return lines;
  }

  static std::vector<std::string> Answers(const json& o, const char* name) {
    std::vector<std::string> answers = Lines(o, name);
    // A single "\n" would only end a page, so neither it nor an empty string counts as an answer;
    // exactly two answers are required.
    if (answers.size() != 2 ||
        std::any_of(answers.begin(), answers.end(),
                    [](const std::string& a) { return a.empty() || a == "\n"; })) {
      throw Fault{name, "not two answers, yes first"};
    }
    return answers;
  }

  // Matches residents by name on any map, whatever their role.
  bool GiverExists(const std::string& name) const {
    return std::any_of(maps_.begin(), maps_.end(), [&](const ServerMap& map) {
      return std::any_of(map.Residents.begin(), map.Residents.end(),
                         [&](const MapResident& r) { return r.Name == name; });
    });
  }

  void ReadGoal(const json& q, QuestDefinition& d) const {
    const json& goal = Field(q, "goal");
    if (!goal.is_object()) throw Fault{"goal", "not an object"};
    d.Count = Number(goal, "count", 1, kMaxQuestGoal);
    const bool kill = goal.contains("kill"), bring = goal.contains("bring");
    // Both false or both true fail, so a goal names exactly one of "kill" and "bring".
    if (kill == bring) throw Fault{"goal", "needs either \"kill\" or \"bring\""};
    const std::string what = Text(goal, kill ? "kill" : "bring", kMaxQuestLine, false);
    if (kill) {
      const std::optional<uint8_t> npc = NpcNamed(what);
      // The name must resolve to an NPC and that NPC must have a row in monsters.tsv; a peaceful
      // NPC is refused.
      if (!npc || std::none_of(monsters_.begin(), monsters_.end(),
                               [&](const MonsterStats& m) { return m.Npc == *npc; })) {
        throw Fault{"goal.kill", "no monster \"" + what + "\" in monsters.tsv"};
      }
      d.Goal = QuestGoalKind::kKill;
      d.Monster = *npc;
    } else {
      const std::optional<uint16_t> item = ItemNamed(what);
      // Gold is refused here because it is given only as the reward's own amount.
      if (!item || *item == kGold) {
        throw Fault{"goal.bring", "no item \"" + what + "\" other than gold in items.tsv"};
      }
      d.Goal = QuestGoalKind::kBring;
      d.Item = *item;
    }
  }

  static void ReadReward(const json& q, QuestReward& reward) {
    const json& r = Field(q, "reward");
    if (!r.is_object()) throw Fault{"reward", "not an object"};
    // Gold and experience may be left out and then default to 0; when present they must be in
    // range.
    reward.Gold = r.contains("gold") ? Number(r, "gold", 0, kMaxQuestGold) : 0;
    reward.Experience =
        r.contains("experience") ? Number(r, "experience", 0, kMaxQuestExperience) : 0;
    if (!r.contains("items")) return;
    const json& items = r.at("items");
    // An absent "items" key means no item stacks. A list longer than 8 stacks is refused.
    if (!items.is_array() || items.size() > 8) {
      throw Fault{"reward.items", "not a list of at most 8 stacks"};
    }
    for (const json& stack : items) {
      if (!stack.is_object()) throw Fault{"reward.items", "a stack must be an object"};
      const std::string name = Text(stack, "item", kMaxQuestLine, false);
      const std::optional<uint16_t> type = ItemNamed(name);
      if (!type || *type == kGold) {
        throw Fault{"reward.items", "no item \"" + name + "\" other than gold in items.tsv"};
      }
      // Each stack's amount shares the 1..kMaxQuestGoal range with goal counts.
      reward.Items.push_back({*type, Number(stack, "amount", 1, kMaxQuestGoal)});
    }
  }

  const std::vector<ServerMap>& maps_;
  const std::vector<MonsterStats>& monsters_;
};

}  // namespace

std::variant<std::vector<QuestDefinition>, ContentError> ReadQuests(
    const std::string& file_name, const std::string& text, const std::vector<ServerMap>& maps,
    const std::vector<MonsterStats>& monsters) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception&) {
    return ContentError{file_name, "", "not JSON"};
  }
  if (!root.is_array()) return ContentError{file_name, "", "not a list of quests"};
  QuestReader reader(maps, monsters);
  std::vector<QuestDefinition> quests;
  for (size_t i = 0; i < root.size(); ++i) {
    const std::string where = "quest " + std::to_string(i + 1);
    try {
      // The quest is appended only when Read returns, so a failing quest never enters `earlier`
      // for later checks.
      quests.push_back(reader.Read(root[i], quests));
    } catch (const Fault& fault) {
      // For example, a bad gold amount in the third quest is reported at "quest 3, gold".
      return ContentError{file_name, fault.Field.empty() ? where : where + ", " + fault.Field,
                          fault.Message};
    } catch (const json::exception&) {
      // A json::exception that escapes the reader's own checks is reported against the whole
      // quest.
      return ContentError{file_name, where, "a field of the wrong type"};
    }
  }
  return quests;
}

std::variant<std::vector<QuestDefinition>, ContentError> LoadQuests(
    const std::string& path, const std::vector<ServerMap>& maps,
    const std::vector<MonsterStats>& monsters) {
  // find_last_of gives npos when there is no '/', and npos + 1 wraps to 0, so "quests.json" stays
  // whole while "content/quests.json" becomes "quests.json".
  const std::string file_name = path.substr(path.find_last_of('/') + 1);
  std::ifstream in(path, std::ios::binary);
  if (!in) return ContentError{file_name, "", "cannot be read"};
  std::ostringstream text;
  // The whole file is copied into one string before parsing; an empty file then fails as "not
  // JSON".
  text << in.rdbuf();
  return ReadQuests(file_name, text.str(), maps, monsters);
}
