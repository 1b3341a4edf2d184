// Spell effects and emotes shown on objects; the level-up emote also raises the player's own
// level. A message naming an object the client does not have, or an effect or emote past
// their tables, is dropped (and logged by the dispatcher).

#include "data/effect_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/messages.h"
#include "protocol/status_messages.h"
#include "ui/toolkit.h"
#include "world/world.h"

namespace {

constexpr int32_t kSoundLevelUp = 39;
constexpr uint32_t kStatPointsPerLevel = 3;

}  // namespace

namespace replies {

bool SpellEffect(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<SpellEffectShown> shown =
      ReadSpellEffectShown(*message.Payload, world.Widths);
  if (!shown || !IsEffectNumber(shown->Effect)) return false;
  ZO_Object* object = world.Aware1(shown->Oid1);
  if (object == nullptr) return false;
  if (const std::optional<int32_t> sound = object->ShowSpellEffect(shown->Effect, shown->Reversed))
    d.Game.Interface.PlaySound(*sound);
  return true;
}

bool Emote(TDispatcher& d, ServerMessage& message) {
  World& world = d.Game.State;
  const std::optional<EmoteShown> shown = ReadEmoteShown(*message.Payload, world.Widths);
  if (!shown || !IsEmoteNumber(shown->Emote)) return false;
  ZO_Object* object = world.Aware1(shown->Oid1);
  if (object == nullptr) return false;
  object->ShowEmote(shown->Emote);
  if (shown->Emote != kLevelUpEmote) return true;
  d.Game.Interface.PlaySound(kSoundLevelUp);
  if (object == world.MainChar) {
    PlayerValues& player = world.Player;
    player.Level += 1;
    player.StatPoints += kStatPointsPerLevel;
    if (d.Game.View != nullptr) d.Game.View->PlayerValuesChanged();
  }
  return true;
}

}  // namespace replies
