/*
 * Checks how world objects move and live on a small map, driven through World::UpdateObjects with
 * a FakeHost. The main character turns before stepping, sends walk messages and is refused by
 * blocking occupants. Steps of different actors last a set number of updates, and the camera
 * follows the step frame by frame. Server moves turn, step or jump an object, water and doors
 * cause side effects, and Ctrl held at the end of a step attacks. Faded objects keep their
 * awareness numbers. FakeHost answers key, frame and window queries from its fields and records
 * every walk, attack, door request and sound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "world/actor_host.h"
#include "world/ground_item.h"
#include "world/map.h"
#include "world/map_projection.h"
#include "world/npc.h"
#include "world/object_moves.h"
#include "world/object_painter.h"
#include "world/pc.h"
#include "world/world.h"

namespace {

// Records what the objects ask of the game; keys are held by the test.
class FakeHost : public ZO_ActorHost {
 public:
  uint32_t FrameCounter() const override { return Frame; }
  bool KeyHeld(int32_t key) const override { return Held.count(key) > 0; }
  bool InteractionWindowOpen() const override { return WindowOpen; }
  void SendWalk(uint8_t direction, bool moving, int32_t x, int32_t y) override {
    Walks.push_back({direction, moving, x, y});
  }
  void SendAttack() override { ++Attacks; }
  void RequestDoor(int32_t x, int32_t y) override { Doors.push_back({x, y}); }
  void PlaySound(int32_t sound) override { Sounds.push_back(sound); }

  struct Walk {
    uint8_t Direction;
    bool Moving;
    int32_t X, Y;
    // The defaulted equality lets EXPECT_EQ compare whole walk messages.
    bool operator==(const Walk&) const = default;
  };
  uint32_t Frame = 0;
  std::set<int32_t> Held;
  bool WindowOpen = false;
  std::vector<Walk> Walks;
  int32_t Attacks = 0;
  std::vector<std::pair<int32_t, int32_t>> Doors;
  std::vector<int32_t> Sounds;
};

// A 6 x 6 walkable map; tile (5, 5) is a wall, (0, 5) a door, (4, 0) water.
std::unique_ptr<ZO_Map> OpenField() {
  MapPayload payload;
  payload.Width = payload.Height = 6;
  for (uint16_t y = 0; y < 6; ++y) {
    for (uint16_t x = 0; x < 6; ++x) {
      const bool wall = x == 5 && y == 5, door = x == 0 && y == 5;
      const uint16_t ground = x == 4 && y == 0 ? 652 : 1;
      // Only the wall and door tiles are unwalkable, and the door alone is interactive.
      payload.AddTile(ground, {}, !wall && !door, false, door);
    }
  }
  auto map = std::make_unique<ZO_Map>();
  // EXPECT is used here because ASSERT needs a function that returns void.
  EXPECT_TRUE(map->Build(payload));
  return map;
}

class ObjectsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The map must be in place before the main character is created and placed on (2, 2), facing
    // direction 1.
    world.CurrentMap = OpenField();
    world.CreateMainChar(0);
    world.PlaceMainChar(2, 2, 1);
  }
  ZO_PC& Main() { return *world.MainChar; }
  template <typename T>
  T& Add(std::unique_ptr<T> object, int32_t x, int32_t y) {
    // AddAware takes ownership and returns a base reference, which is cast back to the added type.
    return static_cast<T&>(world.AddAware(std::move(object), x, y));
  }
  ZO_NPC& AddNpc(int32_t kind, int32_t x, int32_t y) {
    auto npc = std::make_unique<ZO_NPC>(0);
    npc->Kind = kind;
    return Add(std::move(npc), x, y);
  }
  // Updates until the object's step ends; the count of updates it took.
  int32_t UpdatesOfStep(ZO_Actor& actor) {
    int32_t updates = 0;
    // Capped at 20 updates, so a step that never ends shows as 20 instead of hanging the test.
    while (actor.Walking && updates < 20) {
      world.UpdateObjects(host);
      ++updates;
    }
    return updates;
  }

  World world;
  FakeHost host;
};

TEST_F(ObjectsTest, CanEnterRefusesWhatBlocksAStep) {
  struct Case {
    const char* what;
    std::function<void(ObjectsTest&)> put;  // onto tile (3, 2)
    bool enters;
  };
  const Case cases[] = {
      {"an empty walkable tile", [](ObjectsTest&) {}, true},
      {"another player", [](ObjectsTest& t) { t.Add(std::make_unique<ZO_PC>(0, false), 3, 2); },
       false},
      {"a monster", [](ObjectsTest& t) { t.AddNpc(3, 3, 2); }, false},
      {"NPC kind 189", [](ObjectsTest& t) { t.AddNpc(189, 3, 2); }, true},
      {"NPC kind 191", [](ObjectsTest& t) { t.AddNpc(191, 3, 2); }, false},
      {"an NPC dying for 3 updates",
       [](ObjectsTest& t) {
         ZO_NPC& npc = t.AddNpc(3, 3, 2);
         npc.Dying = true;
         npc.DeathCount = 3;
       },
       false},
      {"an NPC dying for 4 updates",
       [](ObjectsTest& t) {
         ZO_NPC& npc = t.AddNpc(3, 3, 2);
         npc.Dying = true;
         npc.DeathCount = 4;
       },
       true},
      {"item 1", [](ObjectsTest& t) { t.Add(std::make_unique<ZO_Item>(0, 1, 1), 3, 2); }, true},
      {"item 614", [](ObjectsTest& t) { t.Add(std::make_unique<ZO_Item>(0, 614, 1), 3, 2); },
       false},
      {"item 615", [](ObjectsTest& t) { t.Add(std::make_unique<ZO_Item>(0, 615, 1), 3, 2); },
       false},
  };
  for (const Case& c : cases) {
    world.AwarenessList.clear();
    // Between cases, only the first object is kept and awareness is cleared, so each case sees one
    // occupant on (3, 2).
    world.AllObjects.erase(world.AllObjects.begin() + 1, world.AllObjects.end());
    c.put(*this);
    // The cases show that a dying NPC with DeathCount 3 still blocks while one with 4 does not.
    // NPC kind 189 and item 1 let a step through, and kind 191 and items 614 and 615 block it.
    EXPECT_EQ(ZO_PC::CanEnter(world.CurrentMap.get(), 3, 2), c.enters) << c.what;
  }
  EXPECT_FALSE(ZO_PC::CanEnter(world.CurrentMap.get(), 5, 5)) << "a wall";
  EXPECT_FALSE(ZO_PC::CanEnter(world.CurrentMap.get(), 6, 2)) << "off the map";
}

TEST_F(ObjectsTest, AKeyTurnsFirstThenWalksAfterTwoUpdates) {
  // Facing +X, Down (direction 1) steps at once.
  Main().StepOrTurn(host, 1);
  // Already facing direction 1, the main character steps at once, and the message carries the
  // target tile (3, 2) with moving set.
  EXPECT_EQ(host.Walks.back(), (FakeHost::Walk{1, true, 3, 2}));
  EXPECT_EQ(UpdatesOfStep(Main()), 4) << "the main character's step lasts four updates";

  // Facing +X, Left (direction 2) turns only; held, it steps two updates later.
  host.Walks.clear();
  Main().StepOrTurn(host, 2);
  ASSERT_EQ(host.Walks.size(), 1u);
  // A turn sends moving false with the current tile, not the tile it would step to.
  EXPECT_EQ(host.Walks[0], (FakeHost::Walk{2, false, 3, 2}));
  host.Held.insert(kKeyLeft);
  world.UpdateObjects(host);
  EXPECT_FALSE(Main().Walking);
  // With the key held, the step starts on the second update and goes to (3, 1), one tile in -Y.
  world.UpdateObjects(host);
  EXPECT_TRUE(Main().Walking);
  EXPECT_EQ(host.Walks.back(), (FakeHost::Walk{2, true, 3, 1}));
}

TEST_F(ObjectsTest, CameraFollowsTheStepFrameByFrame) {
  Main().StepOrTurn(host, 3);  // facing +X: a turn to +Y first
  // Setting KeyLatch to 3 lets the next StepOrTurn step at once instead of waiting two updates
  // after the turn.
  Main().KeyLatch = 3;
  Main().StepOrTurn(host, 3);
  ASSERT_TRUE(Main().Walking);
  std::vector<ScreenPoint> offsets;
  for (int32_t update = 0; update < 4; ++update) {
    // Records the camera offset before each update, using frame 0 once the step has ended.
    offsets.push_back(StepOffset(Main().Walking ? Main().Look.Frame : 0, Main().Look.Direction));
    EXPECT_EQ(Main().DrawY, 2) << "drawn from the tile being left until the step ends";
    world.UpdateObjects(host);
  }
  EXPECT_EQ(Main().DrawY, 3);
  for (int32_t frame = 1; frame <= 4; ++frame) {
    // The four recorded offsets equal StepOffset for frames 1 to 4, so the camera advances one
    // frame per update.
    EXPECT_EQ(offsets[static_cast<size_t>(frame - 1)], StepOffset(frame, 3)) << frame;
  }
  EXPECT_NE(offsets[0], offsets[3]);
}

TEST_F(ObjectsTest, StepsOfOthersTakeFiveUpdatesAndNpcStepsFour) {
  ZO_PC& other = Add(std::make_unique<ZO_PC>(0, false), 1, 1);
  // The server's (2, 1) is one tile from (1, 1), so the other player steps. It spends 5 updates
  // drawing the step, while the NPC takes 4.
  MoveFromServer(host, other, {2, 1, 1});
  EXPECT_EQ(other.Pos().X, 2);
  EXPECT_EQ(UpdatesOfStep(other), 5);
  EXPECT_TRUE(host.Walks.empty()) << "other players' steps send nothing";

  ZO_NPC& npc = AddNpc(3, 4, 4);
  MoveFromServer(host, npc, {4, 3, 2});
  EXPECT_EQ(UpdatesOfStep(npc), 4);
}

TEST_F(ObjectsTest, ServerMovesTurnStepOrJump) {
  ZO_PC& other = Add(std::make_unique<ZO_PC>(0, false), 1, 1);
  ObjectWalks walk;
  walk.Relative = true;
  // With the same code, the player at x 1 and the NPC at x 3 both target x 2.
  walk.Code = 0;  // +X for a player, -X for an NPC
  auto target = WalkTarget(other, walk);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->X, 2);
  ZO_NPC& npc = AddNpc(3, 3, 3);
  target = WalkTarget(npc, walk);
  EXPECT_EQ(target->X, 2);

  // The announced tile is the current one: only the facing changes.
  MoveFromServer(host, other, {1, 1, 4});
  EXPECT_EQ(other.Look.Direction, 4);
  EXPECT_FALSE(other.Walking);
  // A tile further away: a jump, drawn there at once.
  MoveFromServer(host, other, {4, 0, 2});
  EXPECT_EQ(other.Pos().X, 4);
  EXPECT_EQ(other.DrawX, 4);
  EXPECT_FALSE(other.Walking);
  // Players follow the server even onto a tile the main character could not enter.
  MoveFromServer(host, other, {5, 0, 1});
  EXPECT_EQ(other.Pos().X, 5);
  EXPECT_FALSE(WalkTarget(*world.AllObjects[0], walk) == std::nullopt);
  // A walk target is found for the first object, while an item has none.
  EXPECT_EQ(WalkTarget(ZO_Item(0, 1, 1), walk), std::nullopt) << "items do not walk";
}

TEST_F(ObjectsTest, WaterSplashesAndDoorsAreKnocked) {
  world.PlaceMainChar(3, 0, 1);
  // Stepping from (3, 0) toward the water tile (4, 0) starts a splash effect and plays one sound.
  Main().StepOrTurn(host, 1);
  ASSERT_TRUE(Main().SpellEffect);
  EXPECT_EQ(Main().SpellEffect->Effect, kSplashEffect);
  EXPECT_EQ(host.Sounds, std::vector<int32_t>{42}) << "the splash's sound";

  world.PlaceMainChar(1, 5, 4);
  Main().KeyLatch = 3;
  // Facing -X at (1, 5), the step toward the door tile (0, 5) is refused and a door request is
  // sent for that tile instead.
  Main().StepOrTurn(host, 4);
  EXPECT_EQ(Main().Pos().X, 1) << "a closed door is not walkable";
  ASSERT_EQ(host.Doors.size(), 1u);
  EXPECT_EQ(host.Doors[0], std::make_pair(0, 5));
}

TEST_F(ObjectsTest, CtrlHeldAtTheEndOfAStepAttacksInstead) {
  Main().StepOrTurn(host, 1);
  host.Held.insert(kKeyCtrl);
  // The four updates of the step end with Ctrl held, so one attack is sent and no new step begins.
  for (int i = 0; i < 4; ++i) world.UpdateObjects(host);
  EXPECT_FALSE(Main().Walking);
  EXPECT_TRUE(Main().Attacking);
  EXPECT_EQ(host.Attacks, 1);
}

TEST_F(ObjectsTest, FadedObjectsKeepTheirNumberUntilTheServerRemovesThem) {
  ZO_NPC& dying = AddNpc(3, 1, 1);
  ZO_NPC& next = AddNpc(4, 1, 2);
  dying.Dying = true;
  // Eight updates are enough for a dying NPC to fade and leave AllObjects.
  for (int i = 0; i < 8; ++i) world.UpdateObjects(host);
  EXPECT_EQ(world.AllObjects.size(), 2u) << "the faded NPC is gone";
  ASSERT_EQ(world.AwarenessList.size(), 2u);
  // Its awareness slot stays empty, so number 1 still names the next NPC until the server removes
  // number 0.
  EXPECT_EQ(world.Aware(0), nullptr);
  EXPECT_EQ(world.Aware(1), &next) << "later numbers do not shift";
  world.RemoveAware(0, false);
  // Removing slot 0 shifts the later objects down and lowers Widths.ObjectCount to 1. Numbers past
  // the end give null.
  EXPECT_EQ(world.Aware(0), &next);
  EXPECT_EQ(world.Widths.ObjectCount, 1u);
  EXPECT_EQ(world.Aware(5), nullptr);
  EXPECT_EQ(world.Aware1(0), world.MainChar);
}

}  // namespace
