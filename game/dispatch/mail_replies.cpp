// Mail and the town boards: a board's posts and the mail list open their windows, and a post's
// outcome is told. The answers to reading, sending and deleting are read by their waiting
// handlers.

#include "game/dispatch/dispatcher.h"
#include "game/windows/feature_windows.h"
#include "game/windows/mail_window.h"
#include "game/windows/town_board_window.h"
#include "protocol/mail_messages.h"
#include "protocol/messages.h"
#include "ui/dialogs.h"

namespace replies {

bool TownBoardOpened(TDispatcher& d, ServerMessage& message) {
  const std::optional<BoardListing> listing = ReadBoardListing(*message.Payload);
  if (!listing) return false;
  if (d.MayOpen()) OpenTownBoard(d.Game, *listing);
  return true;
}

bool BoardPostAnswered(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadMailCode(*message.Payload);
  if (!code) return false;
  if (!d.MayOpen()) return true;
  if (*code == 0) {
    ShowNotice("The message was successfully posted.", "Posted message");
  } else if (*code == 1) {
    ShowNotice("Couldn't post message.", "Posting message failed");
  }
  return true;
}

bool MailListArrived(TDispatcher& d, ServerMessage& message) {
  // Read only while no mail window is open: the open one keeps its own list.
  if (d.Game.Windows == nullptr || d.Game.Windows->Mail() != nullptr) return true;
  const std::optional<MailListing> listing = ReadMailListing(*message.Payload);
  if (!listing) return false;
  if (d.MayOpen()) OpenMailWindow(d.Game, *listing);
  return true;
}

}  // namespace replies
