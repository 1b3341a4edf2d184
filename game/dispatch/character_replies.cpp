// The character's own services: the detailed experience figures, the server asking for a new
// name, reputation verdicts, marriages and divorces, and the server's tables.

#include <optional>

#include "game/dispatch/dispatcher.h"
#include "game/windows/character_rename.h"
#include "game/windows/experience_window.h"
#include "protocol/character_services.h"
#include "protocol/messages.h"
#include "ui/list_box.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace replies {

// Reads the experience figures and shows them; a payload that does not read returns false before
// anything is shown.
bool ExperienceDetailsArrived(TDispatcher& d, ServerMessage& message) {
  const std::optional<ExperienceDetails> details = ReadExperienceDetails(*message.Payload);
  if (!details) return false;
  ShowExperienceDetails(d.Game, *details);
  return true;
}

bool CharacterRenameAsked(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadServiceCode(*message.Payload);
  // Only the ask code opens the rename box, and only when MayOpen allows; any other code that
  // reads is accepted with no effect here.
  if (!code) return false;
  // The verdicts on a name are the rename box's to read.
  if (*code == rename_code::kAsk && d.MayOpen()) OpenCharacterRename(d.Game);
  return true;
}

bool ReputationResult(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadServiceCode(*message.Payload);
  if (!code) return false;
  // Each of the four known codes shows one line. An unknown code that still reads is accepted
  // silently, so only an unreadable payload returns false.
  switch (*code) {
    case reputation_code::kDone:
      ShowInformation("[Information] Reputation adjustment has been successful.");
      break;
    case reputation_code::kWait:
      ShowInformation(
          "[Warning] Please wait before you attempt to do another reputation adjustment.");
      break;
    case reputation_code::kIgnored:
      ShowInformation("[Warning] Reputation adjustment request ignored.");
      break;
    case reputation_code::kFailed:
      ShowInformation("[Warning] Reputation adjustment failed.");
      break;
    default:
      break;
  }
  return true;
}

bool MarriageChanged(TDispatcher& d, ServerMessage& message) {
  const std::optional<MarriageNews> news = ReadMarriageNews(*message.Payload);
  if (!news) return false;
  // The spouse name is a reference into the player's state. The divorce branch clears it, and the
  // marriage branch overwrites it before the shown line is built from it.
  std::string& spouse = d.Game.State.Player.SpouseName;
  if (news->Divorced) {
    spouse.clear();
    ShowInformation("[Information] You have been divorced");
  } else {
    spouse = news->Spouse;
    ShowInformation("[Information] You are now married to " + spouse);
  }
  return true;
}

bool ListWindow(TDispatcher& d, ServerMessage& message) {
  std::vector<ZO_ListBoxColumn> columns;
  std::vector<ZO_ListBoxEntry> entries;
  // Columns and entries are read into locals. The window is created only when the read succeeds
  // and MayOpen allows, and the locals are moved into it.
  if (!ReadListBoxContent(*message.Payload, columns, entries)) return false;
  if (d.MayOpen()) new ZO_ListBox(std::move(columns), std::move(entries));
  return true;
}

}  // namespace replies
