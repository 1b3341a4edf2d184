#include "game/dispatch/dispatcher.h"

#include "game/malformed_log.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/chat_window.h"

void TDispatcher::Dispatch(ServerMessage& message) {
  // A kind the protocol does not define has no row: it is taken and ignored unread.
  const DispatchEntry* entry = FindDispatchEntry(message.Type);
  if (entry != nullptr && entry->Handler != nullptr &&
      (entry->Gate != KindGate::kGame ||
       (Game.Screens != nullptr && Game.Screens->GameScreenVisible()))) {
    if (!entry->Handler(*this, message)) Game.Malformed.Report(message);
  }
  Game.Malformed.Seen(message.Type);
}

void TDispatcher::BreakConnection() {
  // The notice of this disconnect would go with the rest of the batch; it comes next pass.
  Game.Connection.Disconnect(false);
  NoticeNextPass = true;
}

bool TDispatcher::TakeNoticeForNextPass() {
  const bool pending = NoticeNextPass;
  NoticeNextPass = false;
  return pending;
}

void TDispatcher::StatusLine(std::string_view text, int32_t kind) {
  if (Game.Chat != nullptr) Game.Chat->AddStatusLine(text, kind);
}

bool TDispatcher::MayOpen() {
  if (ConnectionSeen != Game.Connection.DisconnectCount) {
    ConnectionSeen = Game.Connection.DisconnectCount;
    OpeningsThisConnection = 0;
  }
  if (OpeningsThisPass >= kOpeningsPerPass || OpeningsThisConnection >= kOpeningsPerConnection) {
    if (RefusedOpenings.Allow(Game.TickCount())) {
      LogWarning("dispatch", "the server opens too many boxes and notifications; " +
                                 std::to_string(RefusedOpenings.Suppressed() + 1) +
                                 " dropped since the last line");
    }
    return false;
  }
  ++OpeningsThisPass;
  ++OpeningsThisConnection;
  return true;
}
