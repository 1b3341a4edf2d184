// A crowded street of the town as the game screen draws it, pixel for pixel
// (MORVANE_UPDATE_GOLDEN=1 rewrites the picture): players facing every way, one of them
// mid-step, townsfolk and monsters (a translucent ghost and a fading one), items on the
// ground, speech bubbles over a player and an NPC, a heal and a hit with its HP bar, and the
// hover label of the player under the
// mouse.

#include <gtest/gtest.h>

#include <variant>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "server/content/map_content.h"
#include "tests/game/enter_game_fixture.h"
#include "tests/ui/golden_image.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

class CrowdedStreet : public EnterGameTest {
 protected:
  template <typename T>
  T& Put(std::unique_ptr<T> object, int32_t dx, int32_t dy) {
    World& world = *client->State;
    const int32_t x = world.MainChar->Pos().X + dx, y = world.MainChar->Pos().Y + dy;
    T& added = static_cast<T&>(world.AddAware(std::move(object), x, y));
    EXPECT_EQ(added.Pos().Map, world.CurrentMap.get());
    return added;
  }
  ZO_PC& Player(const char* name, int32_t dx, int32_t dy, uint8_t direction, uint8_t hair) {
    auto pc = std::make_unique<ZO_PC>(0, false);
    pc->Name = name;
    pc->Look.Direction = direction;
    pc->Look.HairStyle = hair;
    pc->Look.Gender = hair % 2;
    return Put(std::move(pc), dx, dy);
  }
  ZO_NPC& Npc(int32_t kind, int32_t dx, int32_t dy, int32_t direction) {
    auto npc = std::make_unique<ZO_NPC>(0);
    npc->Kind = kind;
    npc->Direction = direction;
    return Put(std::move(npc), dx, dy);
  }
};

TEST_F(CrowdedStreet, Town) {
  auto maps = LoadMaps(MORVANE_CONTENT_DIR "/maps");
  ASSERT_TRUE(std::holds_alternative<std::vector<ServerMap>>(maps));
  const ServerMap* town = nullptr;
  for (const ServerMap& map : std::get<std::vector<ServerMap>>(maps)) {
    if (map.Start) town = &map;
  }
  ASSERT_NE(town, nullptr);
  welcome.Map = town->Id;
  welcome.X = town->Start->first;
  welcome.Y = town->Start->second;
  welcome.Direction = 2;
  welcome.Pose = 0;
  LogInAndChoose();
  ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
  World& world = *client->State;
  ASSERT_NE(world.MapCache.StorePayload(town->Id, town->Packed), 0u);
  world.EnterCachedMap(town->Id);
  world.SetWorldReady(true);

  ZO_PC& ada = Player("Ada", 1, 0, 1, 2);
  ada.Say("Welcome to Brackenford, traveller! The market opens at dawn.", 0, 0,
          client->Game->Fonts());
  Player("Bram", -1, 1, 2, 3).GuildTag = "OAK";
  Player("Cyra", 2, -2, 3, 4).TakeDamage(-8, 15);
  ZO_PC& walker = Player("Dov", -2, -1, 4, 5);
  walker.DrawX = static_cast<int16_t>(walker.DrawX + 1);  // stepping in from +X
  walker.Walking = true;
  walker.Look.Frame = 2;
  Npc(0, 3, 1, 1).Say("Squeak!", 0, 0, client->Game->Fonts());
  Npc(12, -3, 2, 3).TakeDamage(14, 6);
  Npc(72, 2, 3, 2);  // a ghost, drawn translucent
  ZO_NPC& fading = Npc(5, -2, 3, 4);
  fading.Dying = true;
  fading.DeathCount = 4;
  Put(std::make_unique<ZO_Item>(0, 1, 250), 0, 2);
  Put(std::make_unique<ZO_Item>(0, 40, 1), 1, 2);

  // The mouse on Ada's tile names her.
  window->Inject([](platform::WindowEventSink& sink) { sink.OnMouseMove(288, 210); });
  Pass();
  world.AnimFrame = 1;
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 315), "crowded_street"),
      "");
}

}  // namespace
