// The skill master's answers: a spell learnt goes onto the spell bar and its price leaves the
// purse, a spell forgotten leaves the bar, and a reset empties the bar and gives every stat
// point back. Refusals explain themselves in a notice.

#include <algorithm>
#include <string>

#include "data/spell_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/view/game_screen.h"
#include "protocol/messages.h"
#include "protocol/skill_messages.h"
#include "ui/chat_window.h"
#include "ui/dialogs.h"
#include "ui/overlays.h"
#include "world/world.h"

namespace {

constexpr int32_t kLearntLine = 9, kForgottenLine = 5;
constexpr int32_t kResetSound = 34;

// The spell a wire SpellId names, or none past the table.
const ZO_SpellData* SpellOf(uint8_t spell_id) {
  return FindSpell(int32_t{spell_id} + 1);
}

// The fee leaves the gold stack; more than it holds empties it.
void RemoveGold(ZO_Inventory& inventory, uint32_t amount) {
  inventory.RemoveItem(kGoldItem, std::min(amount, inventory.AmountOf(kGoldItem)));
}

void SpellBarChanged(TDispatcher& d) {
  if (d.Game.View == nullptr) return;
  d.Game.View->Hud.Spells.Fill();
  d.Game.View->PlayerValuesChanged();
}

}  // namespace

namespace replies {

bool SkillLearnt(TDispatcher& d, ServerMessage& message) {
  const std::optional<::SkillLearnt> result = ReadSkillLearnt(*message.Payload);
  if (!result) return false;
  if (result->Code != 0) {
    static constexpr const char* kReasons[] = {
        "You don't have enough gold for this skill.",
        "You don't have the required stats for this\nskill.",
        "You can't learn this skill.",
        "Your class doesn't allow you to learn this\nskill.",
    };
    if (result->Code <= std::size(kReasons)) {
      ShowNotice(kReasons[result->Code - 1], "Skill not learned");
    }
    return true;
  }
  const ZO_SpellData* spell = SpellOf(result->SpellId);
  PlayerValues& player = d.Game.State.Player;
  // A spell past the table or a slot that is taken contradicts the bar: dropped.
  if (spell == nullptr || result->Slot >= player.Spells.size() ||
      player.Spells[result->Slot] >= 0) {
    return false;
  }
  RemoveGold(d.Game.State.Inventory, result->Gold);
  player.Spells[result->Slot] = result->SpellId + 1;
  SpellBarChanged(d);
  const std::string name(spell->Name);
  d.StatusLine("You learned " + name, kLearntLine);
  ShowInformation("[Information] You learned the skill " + name + " for " +
                  std::to_string(result->Gold) + " gold");
  ShowNotice("You successfully learned the skill.", "Skill learned");
  return true;
}

bool SkillForgotten(TDispatcher& d, ServerMessage& message) {
  const std::optional<::SkillForgotten> result = ReadSkillForgotten(*message.Payload);
  if (!result) return false;
  if (result->Code == 1) ShowNotice("You can't forget this skill.", "Skill not forgotten");
  if (result->Code != 0) return true;
  const ZO_SpellData* spell = SpellOf(result->SpellId);
  if (spell == nullptr) return false;
  auto& spells = d.Game.State.Player.Spells;
  auto slot = std::find(spells.begin(), spells.end(), result->SpellId + 1);
  if (slot != spells.end()) *slot = -1;
  SpellBarChanged(d);
  const std::string name(spell->Name);
  d.StatusLine("You forgot " + name, kForgottenLine);
  ShowInformation("[Information] You forgot the skill " + name);
  ShowNotice("You forgot " + name + ".", "Forgot skill");
  return true;
}

bool ResetCharacter(TDispatcher& d, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadResetResult(*message.Payload);
  if (!code) return false;
  if (*code == 1) ShowNotice("You can't reset your character.", "Reset failed");
  if (*code != 0) return true;
  PlayerValues& player = d.Game.State.Player;
  player.Spells.fill(-1);
  player.BaseStats.fill(0);
  player.StatPoints = player.Level * 3;
  SpellBarChanged(d);
  d.Game.Interface.PlaySound(kResetSound);
  return true;
}

}  // namespace replies
