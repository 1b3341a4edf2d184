// Items between two players on one dev server: Mira drops a potion from her inventory page,
// Bram picks it up and drinks it and his hit points rise; Mira puts on her sword and Bram sees
// her look change.

#include <algorithm>

#include "data/item_table.h"
#include "game/item_actions.h"
#include "game/view/inventory_item.h"
#include "tests/game/two_players_fixture.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "world/pc.h"

namespace {

constexpr int32_t kPotion = 20, kWoodenSword = 31;
constexpr uint16_t kWoundedHp = 40;

class ItemsEndToEndTest : public TwoPlayersTest {
 protected:
  static int CentreX(const ZO_Control* c) { return static_cast<int>(c->X()) + c->Width() / 2; }
  static int CentreY(const ZO_Control* c) { return static_cast<int>(c->Y()) + c->Height() / 2; }
  const ZO_PC* Seen(World& by, const std::string& name) {
    for (const ZO_Object* object : by.AwarenessList) {
      const auto* pc = dynamic_cast<const ZO_PC*>(object);
      if (pc != nullptr && pc->Name == name) return pc;
    }
    return nullptr;
  }
  const ZO_Object* ItemOnTile(World& by, int32_t x, int32_t y) {
    for (const ZO_Object* object : by.AwarenessList) {
      if (object != nullptr && object->Type == OT_ITEM && object->Pos().X == x &&
          object->Pos().Y == y) {
        return object;
      }
    }
    return nullptr;
  }
};

TEST_F(ItemsEndToEndTest, APotionChangesHandsAndASwordChangesMirasLook) {
  // Mira carries potions and a sword; Bram is wounded and carries nothing.
  std::optional<CharacterRecord> record = store->LoadCharacter(character);
  ASSERT_TRUE(record);
  record->Items = {{kPotion, 5, 1}, {kWoodenSword, 1, 2}};
  ASSERT_TRUE(store->SaveCharacter(*record));
  AddSecondPlayer("bob", "Bram", [](CharacterRecord& bram) {
    bram.Hp = kWoundedHp;
    bram.Items.clear();
  });
  StartFirstClient();
  LogInAndEnter();
  EnterSecondClient("bob");
  World& mira = State();
  World& bram = *other.client->State;
  ASSERT_TRUE(PassUntil([&] { return Seen(bram, "Mira") != nullptr; }, 400));
  ASSERT_TRUE(mira.Inventory.HasItem(kPotion, 2));
  ASSERT_FALSE(bram.Inventory.HasItem(kPotion, 1));

  // Mira drops one potion on her own tile through the drop button and the amount prompt.
  client->View->Hud.ShowPage(GameHud::kInventoryPage);
  Pass();
  const uint32_t potions = mira.Inventory.AmountOf(kPotion);
  const auto [px, py] = StackCentre(*client, kPotion);
  ASSERT_GE(px, 0);
  const ZO_Button* drop = client->View->Hud.Inventory.DropButton;
  DragTo(px, py, CentreX(drop), CentreY(drop));
  ConfirmAmount(Newest<ZO_DropWindow>(*client), "1");
  ASSERT_TRUE(PassUntil([&] { return mira.Inventory.AmountOf(kPotion) == potions - 1; }, 400));
  const int32_t tile_x = mira.MainChar->Pos().X, tile_y = mira.MainChar->Pos().Y;
  ASSERT_TRUE(PassUntil([&] { return ItemOnTile(bram, tile_x, tile_y) != nullptr; }, 400));

  // Bram, on the tile beside or the same one, clicks it up.
  bram.MapSelX = tile_x;
  bram.MapSelY = tile_y;
  {
    ZO_ToolkitScope scope(*other.client->Interface);
    MouseEvent press;
    press.Kind = kMouseDown;
    press.Button = 1;
    press.X = 320;
    press.Y = 150;
    other.client->View->HandleMouse(press);
  }
  ASSERT_TRUE(PassUntil([&] { return bram.Inventory.HasItem(kPotion, 1); }, 400));
  EXPECT_EQ(ItemOnTile(mira, tile_x, tile_y), nullptr);

  // He drinks it from his inventory page.
  const uint32_t hp_before = bram.Player.Hp;
  ASSERT_LT(hp_before, bram.Player.HpMax);
  other.client->View->Hud.ShowPage(GameHud::kInventoryPage);
  Pass();
  const auto [bx, by] = StackCentre(*other.client, kPotion);
  ASSERT_GE(bx, 0);
  DoubleClick(bx, by, other.window);
  ASSERT_TRUE(PassUntil([&] { return bram.Player.Hp > hp_before; }, 400));
  EXPECT_TRUE(PassUntil([&] { return !bram.Inventory.HasItem(kPotion, 1); }, 400));

  // Mira puts on her sword; Bram sees it in her hand.
  for (int i = 0; i < ZO_Inventory_Item::kDoubleClickPasses; ++i) Pass();
  const auto [sx, sy] = StackCentre(*client, kWoodenSword);
  ASSERT_GE(sx, 0);
  DoubleClick(sx, sy);
  ASSERT_TRUE(PassUntil([&] { return *mira.MainChar->Look.PDSlot(8) == kWoodenSword; }, 400));
  EXPECT_FALSE(mira.Inventory.HasItem(kWoodenSword, 1));
  const uint8_t sword = static_cast<uint8_t>(ItemOrNone(kWoodenSword).EquipGraphic);
  ASSERT_TRUE(PassUntil(
      [&] {
        const ZO_PC* seen = Seen(bram, "Mira");
        return seen != nullptr && seen->Look.WeaponGraphic == sword;
      },
      400));
}

}  // namespace
