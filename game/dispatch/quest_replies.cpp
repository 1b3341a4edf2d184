// Quests: the dialogue an NPC opens and closes, and the player's list of quests.

#include "game/dispatch/dispatcher.h"
#include "game/windows/feature_windows.h"
#include "game/windows/quest_dialogue_window.h"
#include "game/windows/quest_progress_window.h"
#include "protocol/messages.h"
#include "protocol/quest_messages.h"

namespace replies {

bool QuestDialogueMessage(TDispatcher& d, ServerMessage& message) {
  std::optional<QuestDialogue> dialogue = ReadQuestDialogue(*message.Payload);
  if (!dialogue) return false;
  if (dialogue->Code == quest_dialogue_code::kClose) {
    CloseQuestDialogue(d.Game);
  } else if (dialogue->Code == quest_dialogue_code::kOpen && d.MayOpen()) {
    OpenQuestDialogue(d.Game, std::move(*dialogue));
  }
  return true;
}

bool QuestProgressArrived(TDispatcher& d, ServerMessage& message) {
  // Read only while no list is open: the open one stays as it is.
  if (d.Game.Windows == nullptr || d.Game.Windows->QuestProgress() != nullptr) return true;
  std::optional<std::vector<QuestRecord>> quests = ReadQuestProgress(*message.Payload);
  if (!quests) return false;
  if (d.MayOpen()) OpenQuestProgress(d.Game, std::move(*quests));
  return true;
}

}  // namespace replies
