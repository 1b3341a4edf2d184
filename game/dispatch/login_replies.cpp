// Logging in: the refusal and the character list. The replies of the account and character
// requests are read by each request's own waiting handler.

#include "game/dispatch/dispatcher.h"
#include "protocol/messages.h"
#include "ui/toolkit.h"

namespace replies {

bool LoginRefused(TDispatcher& d, ServerMessage& message) {
  const uint32_t code = message.Payload->ReadBits(4);
  if (message.Payload->Exhausted()) return false;
  if (d.Game.Screens != nullptr && d.MayOpen()) d.Game.Screens->OnLoginRefused(code);
  return true;
}

bool LoginAccepted(TDispatcher& d, ServerMessage& message) {
  if (d.Game.Screens == nullptr) return true;
  if (d.Game.Screens->OnLoginAccepted(*message.Payload)) return true;
  // The server counts the account as logged in, the client cannot show it: start again.
  d.BreakConnection();
  return false;
}

bool ReadByWaitingHandler(TDispatcher&, ServerMessage&) {
  return true;
}

}  // namespace replies
