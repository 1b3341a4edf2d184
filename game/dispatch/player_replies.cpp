// The player's own values as the server changes them: TP, the vital values and maximum weight,
// and the base stats. The HUD's bars and the statistics page follow each change.

#include <algorithm>

#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/messages.h"
#include "protocol/spell_messages.h"
#include "protocol/status_messages.h"
#include "world/world.h"

namespace {

void ValuesChanged(TDispatcher& d) {
  if (d.Game.View != nullptr) d.Game.View->PlayerValuesChanged();
}

}  // namespace

namespace replies {

bool TpChanges(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<TpChange> change = ReadTpChange(*message.Payload, world.Widths);
  if (!change) return false;
  ZO_Object* object = world.Aware1(change->Oid1);
  if (object == nullptr) return false;
  if (object != world.MainChar) return true;
  PlayerValues& player = world.Player;
  const int64_t tp = int64_t{player.Tp} - change->Value;
  player.Tp = static_cast<uint32_t>(std::clamp<int64_t>(tp, 0, player.TpMax));
  ValuesChanged(d);
  return true;
}

bool Vitals(TDispatcher& d, ServerMessage& message) {
  const std::optional<::Vitals> vitals = ReadVitals(*message.Payload);
  if (!vitals) return false;
  PlayerValues& player = d.Game.State.Player;
  d.Game.State.Inventory.MaxWeight = vitals->MaxWeight;
  player.HpMax = vitals->HpMax;
  player.Hp = vitals->Hp;
  player.TpMax = vitals->TpMax;
  player.Tp = vitals->Tp;
  ValuesChanged(d);
  return true;
}

bool BaseStats(TDispatcher& d, ServerMessage& message) {
  const auto stats = ReadBaseStats(*message.Payload);
  if (!stats) return false;
  d.Game.State.Player.BaseStats = *stats;
  ValuesChanged(d);
  return true;
}

}  // namespace replies
