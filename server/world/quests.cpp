// Quests: a giver's dialogue shows the player's standing with its quests (an offer, a reminder,
// a hand-in, or thanks when all are done); the answer must carry the reply context this
// player was last given, and answers it once. Kills count toward the killer's quests; a
// hand-in takes the items asked for and gives the reward in one step, saved with the
// character.
#include <algorithm>

#include "library/log.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Only the low 30 bits of Random() go into a reply context.
constexpr uint32_t kNonceMask = (1u << 30) - 1;

// The pointer points into c.Quests, so it must not be kept across a push_back on that vector.
QuestState* StateOf(CharacterRecord& c, uint16_t quest) {
  const auto it = std::find_if(c.Quests.begin(), c.Quests.end(),
                               [&](const QuestState& q) { return q.Quest == quest; });
  return it == c.Quests.end() ? nullptr : &*it;
}

bool Finished(const CharacterRecord& c, uint16_t quest) {
  return std::any_of(c.Quests.begin(), c.Quests.end(), [&](const QuestState& q) {
    return q.Quest == quest && q.State == kQuestFinished;
  });
}

}  // namespace

// This is a linear search of the configured quests. It returns null when a stored quest id is no
// longer in the content.
const QuestDefinition* TWorld::QuestNumbered(uint16_t id) const {
  const auto it = std::find_if(Options.Quests.begin(), Options.Quests.end(),
                               [&](const QuestDefinition& q) { return q.Id == id; });
  return it == Options.Quests.end() ? nullptr : &*it;
}

bool TWorld::QuestFulfilled(const Player& player, const QuestDefinition& quest,
                            const QuestState& state) const {
  // Bring quests count the items held right now, so the answer can change between the dialogue and
  // the hand-in. That is why HandInQuest checks again.
  if (quest.Goal == QuestGoalKind::kKill) return state.Progress >= quest.Count;
  return AmountHeld(player.Character.Items, quest.Item) >= quest.Count;
}

bool TWorld::TalkAboutQuests(Player& player, const WorldNpc& giver) {
  CharacterRecord& c = player.Character;
  std::vector<const QuestDefinition*> given;
  // The quests keep the order of Options.Quests, and that order decides the priority below. A
  // giver with an empty name gets none.
  for (const QuestDefinition& quest : Options.Quests) {
    if (!giver.Name.empty() && quest.Giver == giver.Name) given.push_back(&quest);
  }
  if (given.empty()) return false;

  auto show = [&](const QuestDefinition& quest, const std::vector<std::string>& lines,
                  const std::vector<std::string>* answers, bool hand_in) {
    QuestDialogue dialogue;
    dialogue.Title = quest.Name;
    dialogue.Lines = lines;
    // Any earlier context is dropped first. Only dialogues with answers store a new one, so any
    // reply to a reminder or a thanks dialogue is refused.
    player.QuestAsked.reset();
    if (answers) {
      dialogue.Answers = *answers;
      QuestQuestion asked;
      // The random part makes a reply to an older dialogue fail the match even when it is for the
      // same quest, giver and kind.
      asked.Context = {static_cast<uint32_t>(Random()) & kNonceMask, quest.Id, hand_in ? 1u : 0u,
                       giver.Id & 0xFF};
      asked.Quest = quest.Id;
      asked.HandIn = hand_in;
      asked.Giver = giver.Id;
      dialogue.Context = asked.Context;
      player.QuestAsked = asked;
    }
    SendPayload(player.Session, server_kind::kQuestDialogue, QuestDialoguePayload(dialogue));
    return true;
  };
  // The first in-progress quest of this giver wins: a hand-in if it is fulfilled, otherwise a
  // reminder. Later in-progress quests are not looked at.
  for (const QuestDefinition* quest : given) {
    const QuestState* state = StateOf(c, quest->Id);
    if (!state || state->State != kQuestInProgress) continue;
    if (QuestFulfilled(player, *quest, *state)) {
      return show(*quest, quest->HandIn, &quest->HandInAnswers, true);
    }
    return show(*quest, quest->Reminder, nullptr, false);
  }
  for (const QuestDefinition* quest : given) {
    // A quest is offered only if it has never been taken and its After quest is finished; an After
    // of 0 means no prerequisite.
    if (!StateOf(c, quest->Id) && (quest->After == 0 || Finished(c, quest->After))) {
      return show(*quest, quest->Offer, &quest->OfferAnswers, false);
    }
  }
  // The list is walked in reverse, so the thanks come from the last-listed finished quest.
  for (auto it = given.rbegin(); it != given.rend(); ++it) {
    if (Finished(c, (*it)->Id)) return show(**it, (*it)->Done, nullptr, false);
  }
  // Nothing to offer yet: the giver talks as anyone else.
  return false;
}

void TWorld::CloseQuestDialogue(Player& player) {
  QuestDialogue close;
  close.Code = quest_dialogue_code::kClose;
  SendPayload(player.Session, server_kind::kQuestDialogue, QuestDialoguePayload(close));
}

void TWorld::OnQuestAnswer(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "quest answer");
  if (!player) return;
  const std::optional<QuestAnswer> answer = ReadQuestAnswer(payload);
  if (!answer) return Refuse(*player, "quest answer malformed");
  if (!player->QuestAsked || player->QuestAsked->Context != answer->Context) {
    return Refuse(*player, "quest answer to a dialogue this player was not given");
  }
  const QuestQuestion asked = *player->QuestAsked;
  // The context is cleared before the later checks, so it can be answered only once, even when the
  // answer is refused.
  player->QuestAsked.reset();
  CloseQuestDialogue(*player);
  // Only answers 0 and 1 exist; 1 declines, and the dialogue is already closed.
  if (answer->Answer > 1) return Refuse(*player, "quest answer past the answers given");
  const QuestDefinition* quest = QuestNumbered(asked.Quest);
  const WorldNpc* giver = FindNpc(asked.Giver);
  if (!quest || !giver) return;
  // Reach is checked at answer time, since the player may have walked away while the dialogue was
  // open.
  if (!ServiceNpc(*player, giver->Id, giver->Role)) {
    Notice(*player, "[Information] You are too far away.");
    return Log(id, "quest answer out of the giver's reach");
  }
  if (answer->Answer == 1) return;  // declined, or not yet
  if (asked.HandIn) return HandInQuest(*player, *quest);
  AcceptQuest(*player, *quest);
}

void TWorld::AcceptQuest(Player& player, const QuestDefinition& quest) {
  CharacterRecord& c = player.Character;
  // The quest is refused if any entry for it exists, in progress or finished, or if its
  // prerequisite is not finished, or if the list is full.
  if (StateOf(c, quest.Id) || (quest.After != 0 && !Finished(c, quest.After)) ||
      c.Quests.size() >= kMaxCharacterQuests) {
    return Refuse(player, "quest taken that cannot be taken");
  }
  c.Quests.push_back({quest.Id, kQuestInProgress, 0});
  SendText(player, "[Information] New quest: " + quest.Name);
  Save(player);
}

void TWorld::HandInQuest(Player& player, const QuestDefinition& quest) {
  CharacterRecord& c = player.Character;
  QuestState* state = StateOf(c, quest.Id);
  if (!state || state->State != kQuestInProgress) {
    return Refuse(player, "quest handed in that is not in progress");
  }
  // The items may have gone between the dialogue and the answer.
  if (!QuestFulfilled(player, quest, *state)) {
    Notice(player, "[Warning] You have not done what was asked yet.");
    return;
  }
  // The removal and the rewards are tried on a copy. The copy replaces c.Items only when
  // everything fits, so a refusal leaves the inventory untouched.
  std::vector<InventoryEntry> after = c.Items;
  if (quest.Goal == QuestGoalKind::kBring) RemoveItems(after, quest.Item, quest.Count);
  bool room =
      quest.Reward.Gold == 0 || AddItems(after, kGoldItem, quest.Reward.Gold) == AddOutcome::kAdded;
  for (const QuestReward::Stack& stack : quest.Reward.Items) {
    room = room && AddItems(after, stack.Type, stack.Amount) == AddOutcome::kAdded;
  }
  if (!room || !CanCarry(c, after)) {
    Notice(player, "[Warning] Make room in your inventory for the reward first.");
    return;
  }
  c.Items = std::move(after);
  const SessionId id = player.Session;
  // The client takes the items first, then adds the reward, as the messages say.
  if (quest.Goal == QuestGoalKind::kBring) {
    SendPayload(id, server_kind::kItemsRemoved, ItemAmountPayload({quest.Item, quest.Count}));
  }
  if (quest.Reward.Gold > 0) {
    SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({kGoldItem, quest.Reward.Gold}));
  }
  for (const QuestReward::Stack& stack : quest.Reward.Items) {
    SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({stack.Type, stack.Amount}));
  }
  // state still points into c.Quests, which has not changed since it was looked up. Setting
  // Progress to Count makes the quest list show a full count.
  state->State = kQuestFinished;
  state->Progress = quest.Count;
  SendText(player, "[Information] Quest finished: " + quest.Name);
  // Experience is gained before Save, so the saved record includes it.
  GainExperience(player, quest.Reward.Experience);
  Save(player);
}

void TWorld::CountQuestKill(Player& killer, uint8_t monster) {
  for (QuestState& state : killer.Character.Quests) {
    const QuestDefinition* quest = QuestNumbered(state.Quest);
    // Progress never passes Count. Every matching quest counts the same kill, so two quests on one
    // monster both advance.
    if (state.State != kQuestInProgress || !quest || quest->Goal != QuestGoalKind::kKill ||
        quest->Monster != monster || state.Progress >= quest->Count) {
      continue;
    }
    ++state.Progress;
    SendText(killer, "[Information] " + quest->Name + ": " + std::to_string(state.Progress) + "/" +
                         std::to_string(quest->Count));
  }
}

void TWorld::OnQuestList(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "quest list");
  if (!player) return;
  // Any payload bytes at all make this request a refusal.
  if (payload.Length() != 0) return Refuse(*player, "empty request with fields it never has");
  std::vector<QuestRecord> records;
  for (const QuestState& state : player->Character.Quests) {
    const QuestDefinition* quest = QuestNumbered(state.Quest);
    if (!quest) continue;  // gone from the content
    const bool finished = state.State == kQuestFinished;
    uint32_t done = quest->Count;
    if (!finished) {
      // Finished quests show their full count. In-progress kill quests show kills, and bring
      // quests show the items held now.
      done = quest->Goal == QuestGoalKind::kKill ? state.Progress
                                                 : AmountHeld(player->Character.Items, quest->Item);
    }
    records.push_back(
        {static_cast<uint8_t>(finished ? 1 : 0), quest->Name, quest->Description, quest->Icon,
         std::to_string(std::min(done, quest->Count)) + "/" + std::to_string(quest->Count)});
  }
  SendPayload(id, server_kind::kQuestProgress, QuestProgressPayload(records));
}
