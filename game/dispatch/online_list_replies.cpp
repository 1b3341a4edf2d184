// Who is playing: the server's online list replaces the last one and shows on view 0.

#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/messages.h"
#include "protocol/online_list_messages.h"
#include "world/world.h"

namespace replies {

bool OnlineList(TDispatcher& d, ServerMessage& message) {
  const std::optional<std::vector<OnlineListEntry>> entries = ReadOnlineList(*message.Payload);
  if (!entries) return false;
  d.Game.State.OnlineList.Read(*entries, d.Game.TickCount());
  if (d.Game.View != nullptr) d.Game.View->Hud.Online.ListChanged();
  return true;
}

}  // namespace replies
