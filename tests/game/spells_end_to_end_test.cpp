// Spells and stats against the dev server's real world: a heal shows its effect and fills the
// HP bar while the TP bar pays for it; bolts kill a monster beside the player, whose experience
// brings a level, and the stat point it gives is spent on the statistics page.

#include <gtest/gtest.h>

#include <algorithm>

#include "data/experience_curve.h"
#include "game/view/game_screen.h"
#include "tests/game/world_server_fixture.h"
#include "world/map_projection.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

constexpr int kKeyF1 = 112, kKeyF2 = 113;

class SpellsEndToEndTest : public WorldServerTest {
 protected:
  // Mira, wounded and one point short of level 2, stands beside the first monster on a map.
  void PlaceBesideAMonster() {
    std::optional<CharacterRecord> mira = store->LoadCharacter(character);
    ASSERT_TRUE(mira);
    for (const auto& [id, npc] : world->AllNpcs()) {
      if (npc.Monster == nullptr) continue;
      const TWorldMap* map = world->Map(npc.Map);
      for (int dx = -1; dx <= 1 && target == 0; ++dx) {
        if (dx != 0 && map->IsWalkable(npc.X + dx, npc.Y)) {
          mira->Map = npc.Map;
          mira->X = static_cast<uint16_t>(npc.X + dx);
          mira->Y = npc.Y;
          target = id;
        }
      }
      if (target != 0) break;
    }
    ASSERT_NE(target, 0u) << "no monster with a free tile beside it";
    mira->Hp = 40;
    mira->Experience = ExpForLevel(2) - 1;
    ASSERT_TRUE(store->SaveCharacter(*mira));
  }
  GameHud& Hud() { return client->View->Hud; }
  // The monster as the client knows it, or none once it is gone.
  ZO_NPC* Target() {
    for (ZO_Object* object : State().AwarenessList) {
      auto* npc = dynamic_cast<ZO_NPC*>(object);
      if (npc != nullptr && npc->NPCID == target) return npc;
    }
    return nullptr;
  }
  // Clicks the middle of the tile the monster stands on.
  void ClickOn(const ZO_NPC& npc) {
    const ZO_PC& main = *State().MainChar;
    const ScreenPoint corner =
        TileCorner(CameraFor(main.Pos().X, main.Pos().Y, 0, 0), npc.Pos().X, npc.Pos().Y);
    Click(corner.X + kTileImageWidth / 2, corner.Y + kTileImageHeight / 2);
  }

  uint32_t target = 0;
};

TEST_F(SpellsEndToEndTest, HealAndBoltShowTheirEffectsMoveTheBarsAndALevelBringsAStatPoint) {
  PlaceBesideAMonster();
  BindServerClock();
  LogInAndEnter();
  const ZO_PointBar& hp = *Hud().Bars[ZO_PointBar::kHp];
  const ZO_PointBar& tp = *Hud().Bars[ZO_PointBar::kTp];
  ASSERT_EQ(tp.Current, tp.Maximum);
  // The new character's bar: Small Thunder, Self Heal, Aura.
  ASSERT_EQ(State().Player.Spells[0], 1);
  ASSERT_EQ(State().Player.Spells[1], 3);

  const int64_t hp_before = hp.Current;
  clock->Advance(2000);  // casts wait for the spell's delay from the last one
  PressKey(kKeyF2);
  ASSERT_TRUE(PassUntil([&] { return State().MainChar->SpellEffect.has_value(); }, 200));
  ASSERT_TRUE(PassUntil([&] { return hp.Current > hp_before && tp.Current < tp.Maximum; }, 200));
  EXPECT_EQ(hp.Text, std::to_string(hp.Current) + " / " + std::to_string(hp.Maximum));

  bool effect_on_target = false;
  for (int cast = 0; cast < 30 && State().Player.Level == 1; ++cast) {
    ZO_NPC* npc = Target();
    if (npc == nullptr || npc->Dying) {
      PassUntil([&] { return State().Player.Level > 1; }, 100);
      break;
    }
    clock->Advance(1500);  // past the spell's delay
    PressKey(kKeyF1);
    ASSERT_EQ(State().SelectedSpell, 1);
    ClickOn(*npc);
    for (int i = 0; i < 10; ++i) {
      Pass();
      npc = Target();
      if (npc != nullptr && npc->SpellEffect) effect_on_target = true;
    }
  }
  EXPECT_TRUE(effect_on_target);
  ASSERT_TRUE(PassUntil([&] { return State().Player.Level == 2; }, 200));
  EXPECT_GE(State().Player.StatPoints, 3u);
  // The bar starts over within level 2.
  const ZO_PointBar& exp = *Hud().Bars[ZO_PointBar::kExperience];
  EXPECT_EQ(exp.Maximum, int64_t{ExpForLevel(3)} - ExpForLevel(2));
  EXPECT_EQ(exp.Current, int64_t{State().Player.Experience} - ExpForLevel(2));

  ClickCentre(Hud().PageButtons[5]);
  ASSERT_EQ(Hud().ShownPage(), GameHud::kStatsPage);
  const uint8_t strength = State().Player.BaseStats[0];
  const uint32_t points = State().Player.StatPoints;
  ASSERT_TRUE(Hud().Stats.RaiseButtons[0]->Visible);
  ClickCentre(Hud().Stats.RaiseButtons[0]);
  ASSERT_TRUE(PassUntil([&] { return client->Interface->ModalControl == nullptr; }, 200));
  EXPECT_EQ(State().Player.BaseStats[0], strength + 1);
  EXPECT_EQ(State().Player.StatPoints, points - 1);
  EXPECT_EQ(Hud().Stats.StatsLabels[0]->Text, std::to_string(strength + 1));
}

}  // namespace
