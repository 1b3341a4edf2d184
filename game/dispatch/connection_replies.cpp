// The connection's own messages: the lost-connection notice, the hello reply, the version
// refusal, the pings and the machine identity.

#include "game/dispatch/dispatcher.h"
#include "protocol/handshake.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace replies {

bool LostConnection(TDispatcher& d, ServerMessage&) {
  ScreenFlow* screens = d.Game.Screens;
  ShowNotice("The connection with the game server\nhas been lost.", "Lost connection",
             [screens](ZO_Button*) {
               if (screens != nullptr) screens->ShowStartScreen();
             });
  return true;
}

bool HelloReply(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  if (p.Length() - p.Position() < 4) {
    // Without the seed the two ends cannot agree on the keystream: the connection is over.
    d.Game.Connection.PendingConnectAction = kConnectForNothing;
    d.BreakConnection();
    return false;
  }
  StartScreenActions actions;
  if (d.Game.Screens != nullptr) actions = d.Game.Screens->HelloActions();
  HandleHelloReply(d.Game.Connection, message, actions);
  return true;
}

bool VersionRefused(TDispatcher& d, ServerMessage& message) {
  HandleVersionRefusal(d.Game.Connection, message);
  return true;
}

bool ServerPing(TDispatcher& d, ServerMessage&) {
  d.Game.Connection.SendMessage(client_kind::kPingAnswer, nullptr);
  return true;
}

bool PingAnswer(TDispatcher& d, ServerMessage&) {
  ShowInformation("[Information] Your ping to the server is " +
                  std::to_string(d.Game.TickCount() - d.Game.State.PingSentAt) + " ms");
  return true;
}

bool MachineIdentity(TDispatcher& d, ServerMessage& message) {
  const uint32_t identity = message.Payload->ReadBits(32);
  if (message.Payload->Exhausted()) return false;
  d.Game.Shell.OfferIdentity(identity);
  return true;
}

}  // namespace replies
