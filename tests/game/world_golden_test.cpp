// The world as the game screen draws it, pixel for pixel (MORVANE_UPDATE_GOLDEN=1 rewrites
// the picture): ground of several kinds with an animated one, a path drawn over the objects
// beside it, scenery, walls, an open door, a sign and the player's character.

#include <gtest/gtest.h>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "protocol/map_payload.h"
#include "tests/game/enter_game_fixture.h"
#include "tests/ui/golden_image.h"
#include "world/world.h"

namespace {

constexpr uint16_t kGrass = 5, kCobbles = 130, kWater = 205;

std::vector<uint8_t> Village() {
  MapPayload map;
  map.Width = 12;
  map.Height = 12;
  for (uint16_t y = 0; y < map.Height; ++y) {
    for (uint16_t x = 0; x < map.Width; ++x) {
      std::vector<uint16_t> objects;
      uint16_t ground = kGrass;
      bool walkable = true, overlay = false, interactive = false;
      std::optional<std::string> sign;
      if (x == 6) {
        ground = kCobbles;
        overlay = y == 5;  // drawn again over what stands beside it
      }
      if (x >= 9 && y >= 9) {
        ground = kWater;
        walkable = false;
      }
      if ((x == 2 && y == 3) || (x == 8 && y == 2)) objects.push_back(1 + 5);  // broadleaf
      if (x == 3 && y == 9) objects.push_back(1 + 24);                         // pine
      if (x == 4 && y == 2) objects.push_back(1 + 33);                         // bush
      if (x == 7 && y == 7) objects.push_back(1 + 72);                         // lamp post
      if (y == 8 && x >= 2 && x <= 4) objects.push_back(kFirstWallCode + 60);  // brick, left edge
      if (x == 5 && y == 8) objects.push_back(kFirstWallCode + 331);           // a door
      if (x == 4 && y == 5) {
        interactive = true;
        sign = "To the field";
        objects.push_back(1 + 82);  // signpost
      }
      map.AddTile(ground, objects, walkable, overlay, interactive, sign);
    }
  }
  return PackMapPayload(map);
}

class WorldGolden : public EnterGameTest {};

TEST_F(WorldGolden, Village) {
  welcome.Map = 7;
  welcome.X = 6;
  welcome.Y = 6;
  welcome.Direction = 1;
  welcome.Pose = 0;
  welcome.Look.Gender = 1;
  welcome.Look.HairStyle = 3;
  welcome.Paperdoll[13] = 4;  // armour
  LogInAndChoose();
  ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
  World& world = *client->State;
  ASSERT_NE(world.MapCache.StorePayload(7, Village()), 0u);
  world.EnterCachedMap(7);
  world.SetWorldReady(true);
  ASSERT_EQ(world.CurrentMap->Width(), 12);
  ASSERT_EQ(world.CurrentMap->OpenDoorsAt(5, 8, 0).size(), 1u);
  world.AnimFrame = 2;
  // The mouse on a grass tile: the selection outline shows.
  window->Inject([](platform::WindowEventSink& sink) { sink.OnMouseMove(200, 150); });
  Pass();
  world.AnimFrame = 2;
  client->View->RenderWorld();
  EXPECT_GE(world.MapSelX, 0);
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 315), "world_village"),
      "");
}

}  // namespace
