/*
 * Checks ZO_Map: tiles built from a MapPayload by Build, or after packing by LoadPayload, with
 * object codes turned into scenery and wall parts that know their tile. Every query rejects
 * coordinates off the map, and a payload that does not fit its sides leaves the map empty. Objects
 * stay in their tile's list as they move, detach, are destroyed or outlive the map. Door wall
 * parts open and close on a timer, and grounds past the set are warned about once per map.
 */
#include "world/map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/log.h"

namespace {

// A 3 x 2 map whose tiles tell their position by their ground: 10 * y + x.
MapPayload SmallPayload() {
  MapPayload map;
  map.Width = 3;
  map.Height = 2;
  for (uint16_t y = 0; y < 2; ++y) {
    for (uint16_t x = 0; x < 3; ++x) {
      // Tile (2, 1) gets ground 12, so every tile's position can be read back from its ground.
      const uint16_t ground = static_cast<uint16_t>(10 * y + x);
      if (x == 1 && y == 0) {
        // Object codes below 700 become scenery with graphic code - 1 (code 0 gives -1), and codes
        // from 700 become wall parts with graphic code - 700. The booleans make this tile
        // unwalkable, overlaid and interactive.
        map.AddTile(ground, std::vector<uint16_t>{0, 699, 700, 700 + 331}, false, true, true);
      } else if (x == 2 && y == 1) {
        // The only tile with sign text.
        map.AddTile(ground, {}, true, false, true, "Beware of the dog");
      } else {
        map.AddTile(ground, {}, true, false, false);
      }
    }
  }
  return map;
}

// Overrides NPCKind so that CountObjects can be shown to treat some kinds differently.
class TestNPC : public ZO_Object {
 public:
  explicit TestNPC(int32_t kind) : ZO_Object(OT_NPC), Kind(kind) {}
  int32_t NPCKind() const override { return Kind; }
  int32_t Kind;
};

TEST(MapTest, BuildsTilesAddressedByColumnAndRow) {
  ZO_Map map;
  ASSERT_TRUE(map.LoadPayload(PackMapPayload(SmallPayload())));
  ASSERT_EQ(map.Width(), 3);
  ASSERT_EQ(map.Height(), 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      const ZO_Map_Tile* tile = map.Tile(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->Ground, 10 * y + x);
      EXPECT_EQ(tile->X, x);
      EXPECT_EQ(tile->Y, y);
      // Each tile points back at its map, so objects on it can reach the map through the tile.
      EXPECT_EQ(tile->Owner, &map);
    }
  }
  const ZO_Map_Tile& objects = *map.Tile(1, 0);
  EXPECT_FALSE(objects.Walkable);
  EXPECT_TRUE(objects.Overlay);
  EXPECT_EQ(objects.SignText, nullptr);
  ASSERT_EQ(objects.Objects.size(), 4u);
  // Code 0 names no scenery; it is kept and draws nothing.
  struct Expected {
    uint8_t type;
    int32_t graphic;
  };
  // Objects keep the order of their codes, so index i matches code i of tile (1, 0).
  const Expected expected[] = {{OT_SCENERY, -1}, {OT_SCENERY, 698}, {OT_WALL, 0}, {OT_WALL, 331}};
  for (size_t i = 0; i < 4; ++i) {
    const ZO_Object* o = objects.Objects[i];
    ASSERT_EQ(o->Type, expected[i].type) << i;
    // The type tag decides which subclass to read the graphic from.
    const int32_t graphic = o->Type == OT_WALL ? static_cast<const ZO_WallPart*>(o)->Graphic
                                               : static_cast<const ZO_SceneryObject*>(o)->Graphic;
    EXPECT_EQ(graphic, expected[i].graphic) << i;
    EXPECT_EQ(o->Pos().Map, &map);
    EXPECT_EQ(o->Tile(), &objects);
  }
  ASSERT_NE(map.Tile(2, 1)->SignText, nullptr);
  EXPECT_EQ(*map.Tile(2, 1)->SignText, "Beware of the dog");
  // Four fixtures, the same count as the objects built on tile (1, 0).
  EXPECT_EQ(map.Fixtures().size(), 4u);
}

TEST(MapTest, QueriesOutsideTheMapFindNothing) {
  ZO_Map map;
  ASSERT_TRUE(map.Build(SmallPayload()));
  struct Case {
    int32_t x, y;
    bool inside;
  };
  // The list includes the extreme values -32768 and 1 << 20, which must be refused without any
  // overflow in the index.
  const Case cases[] = {{0, 0, true},  {2, 1, true},   {3, 0, false},      {-1, 0, false},
                        {0, 2, false}, {0, -1, false}, {-32768, 0, false}, {0, 1 << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(map.IsInMap(c.x, c.y), c.inside);
    EXPECT_EQ(map.Tile(c.x, c.y) != nullptr, c.inside);
    // The const overload of Tile applies the same bounds check.
    EXPECT_EQ(std::as_const(map).Tile(c.x, c.y) != nullptr, c.inside);
  }
  EXPECT_TRUE(map.IsInteractive(1, 0));
  EXPECT_FALSE(map.IsInteractive(0, 0));
  EXPECT_FALSE(map.IsInteractive(3, 0));
  // Counting and door lookups off the map return nothing rather than reading a tile.
  EXPECT_EQ(map.CountObjects(-1, 0, OT_WALL), 0);
  EXPECT_TRUE(map.OpenDoorsAt(3, 0, 0).empty());

  // A default-constructed map has no tiles, so even (0, 0) is outside.
  ZO_Map empty;
  EXPECT_FALSE(empty.IsInMap(0, 0));
  EXPECT_EQ(empty.Tile(0, 0), nullptr);
}

// A failed Build also clears a map that already held a good one, so a broken payload never leaves
// stale tiles behind.
TEST(MapTest, PayloadsThatDoNotFitTheirSidesLeaveAnEmptyMap) {
  ZO_Map map;
  ASSERT_TRUE(map.Build(SmallPayload()));
  MapPayload short_payload = SmallPayload();
  short_payload.Tiles.pop_back();
  MapPayload objects_past_codes = SmallPayload();
  // Points tile 0's objects at index 100, past the end of the codes list.
  objects_past_codes.Tiles[0].FirstObject = 100;
  objects_past_codes.Tiles[0].ObjectCount = 3;

  EXPECT_FALSE(map.Build(short_payload));
  EXPECT_EQ(map.Width(), 0);
  EXPECT_FALSE(map.IsInMap(0, 0));
  // A tile naming objects past the codes keeps its ground and flags but gets no objects.
  EXPECT_TRUE(map.Build(objects_past_codes));
  EXPECT_TRUE(map.Tile(0, 0)->Objects.empty());
  // Five bytes that do not parse as a packed payload are refused, and the map is left empty.
  EXPECT_FALSE(map.LoadPayload(std::vector<uint8_t>{'K', 'C', 1, 2, 3}));
  EXPECT_EQ(map.Width(), 0);
  // Create with a zero side, or with a width of 4096, leaves the map with no tiles.
  map.Create(0, 5);
  EXPECT_EQ(map.Width(), 0);
  map.Create(4096, 1);
  EXPECT_EQ(map.Width(), 0);
}

// Kinds 189 and 190 are left out of the NPC count, while 191 and 5 count, giving 2. Players and
// items are counted by type alone.
TEST(MapTest, CountObjectsLeavesOutTwoNPCKinds) {
  ZO_Map map;
  map.Create(2, 2);
  std::vector<std::unique_ptr<ZO_Object>> objects;
  for (int32_t kind : {189, 190, 191, 5}) objects.push_back(std::make_unique<TestNPC>(kind));
  objects.push_back(std::make_unique<ZO_Object>(OT_PC));
  objects.push_back(std::make_unique<ZO_Object>(OT_PC));
  objects.push_back(std::make_unique<ZO_Object>(OT_ITEM));
  for (auto& o : objects) ASSERT_TRUE(o->SetPosition(&map, 1, 1));
  EXPECT_EQ(map.CountObjects(1, 1, OT_NPC), 2);
  EXPECT_EQ(map.CountObjects(1, 1, OT_PC), 2);
  EXPECT_EQ(map.CountObjects(1, 1, OT_ITEM), 1);
  EXPECT_EQ(map.CountObjects(1, 1, OT_WALL), 0);
  EXPECT_EQ(map.CountObjects(0, 1, OT_PC), 0);
}

TEST(MapTest, ObjectsStayInTheListOfTheirTile) {
  auto map = std::make_unique<ZO_Map>();
  map->Create(4, 4);
  auto pc = std::make_unique<ZO_Object>(OT_PC);
  ASSERT_TRUE(pc->SetPosition(map.get(), 1, 2));
  // MoveBy takes the object out of the old tile's list and adds it to the new one's.
  ASSERT_TRUE(pc->MoveBy(1, 0));
  EXPECT_TRUE(map->Tile(1, 2)->Objects.empty());
  EXPECT_EQ(map->Tile(2, 2)->Objects, std::vector<ZO_Object*>{pc.get()});
  // A step off the map is refused and leaves the object where it was.
  ASSERT_TRUE(pc->SetPosition(map.get(), 3, 0));
  // From (3, 0) on the 4 x 4 map, +X reaches x 4 and -Y reaches y -1, and both are off the map.
  EXPECT_FALSE(pc->MoveBy(1, 0));
  EXPECT_FALSE(pc->MoveBy(0, -1));
  EXPECT_EQ(pc->Tile(), map->Tile(3, 0));
  EXPECT_EQ(map->CountObjects(3, 0, OT_PC), 1);

  {
    // When the item goes out of scope, its destructor removes it from the tile's list.
    ZO_Object item(OT_ITEM);
    item.SetPosition(map.get(), 3, 0);
    EXPECT_EQ(map->Tile(3, 0)->Objects.size(), 2u);
  }
  EXPECT_EQ(map->Tile(3, 0)->Objects, std::vector<ZO_Object*>{pc.get()});

  // Detaching keeps the coordinates.
  pc->Detach();
  EXPECT_TRUE(map->Tile(3, 0)->Objects.empty());
  EXPECT_EQ(pc->Pos().Map, nullptr);
  EXPECT_EQ(pc->Pos().X, 3);

  // A map that goes first (or is created again) leaves its objects detached, not dangling.
  pc->SetPosition(map.get(), 2, 3);
  // Creating the map again detaches the objects that were on it.
  map->Create(2, 2);
  EXPECT_EQ(pc->Pos().Map, nullptr);
  pc->SetPosition(map.get(), 1, 1);
  // Destroying the map clears the object's map and tile but keeps its coordinates, here Y 1.
  map.reset();
  EXPECT_EQ(pc->Pos().Map, nullptr);
  EXPECT_EQ(pc->Tile(), nullptr);
  EXPECT_EQ(pc->Pos().Y, 1);
}

// A door tile: the wall part of graphic 331 on tile (1, 0) of the small map.
class DoorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.Build(SmallPayload()));
    // Objects 2 and 3 of tile (1, 0) come from codes 700 and 1031: wall graphics 0 and 331.
    door = static_cast<ZO_WallPart*>(map.Tile(1, 0)->Objects[3]);
    plain_wall = static_cast<ZO_WallPart*>(map.Tile(1, 0)->Objects[2]);
  }
  ZO_Map map;
  ZO_WallPart* door = nullptr;
  ZO_WallPart* plain_wall = nullptr;
};

// Opening at time 10000 sets the open graphic 332, keeps 331 to close back to and makes the tile
// walkable. Closing needs more than 4000 since OpenedAt: 14000 is exactly 4000 later and leaves
// the door open, while 14001 closes it.
TEST_F(DoorTest, OpensOnceAndClosesAfterFourSeconds) {
  EXPECT_EQ(map.OpenDoorsAt(1, 0, 10000), std::vector<int32_t>{kDoorOpenSound});
  EXPECT_TRUE(door->IsOpen);
  EXPECT_EQ(door->Graphic, 332);
  EXPECT_EQ(door->ClosedGraphic, 331);
  EXPECT_EQ(door->OpenedAt, 10000u);
  EXPECT_TRUE(map.Tile(1, 0)->Walkable);
  EXPECT_FALSE(plain_wall->IsOpen);
  // Only the wall part that is a door reacts, and the plain wall beside it stays as it was.
  EXPECT_EQ(plain_wall->Graphic, 0);

  // Open already (graphic 332): a second open message changes nothing.
  EXPECT_TRUE(map.OpenDoorsAt(1, 0, 12000).empty());
  EXPECT_EQ(door->OpenedAt, 10000u);

  EXPECT_TRUE(map.CloseExpiredDoors(14000).empty());
  EXPECT_TRUE(door->IsOpen);
  EXPECT_EQ(map.CloseExpiredDoors(14001), std::vector<int32_t>{kDoorCloseSound});
  EXPECT_FALSE(door->IsOpen);
  EXPECT_EQ(door->Graphic, 331);
  // Closing restores the tile's walkability from the payload, which was unwalkable.
  EXPECT_FALSE(map.Tile(1, 0)->Walkable);
  EXPECT_TRUE(map.CloseExpiredDoors(20000).empty());
  // And it opens again.
  EXPECT_EQ(map.OpenDoorsAt(1, 0, 30000), std::vector<int32_t>{kDoorOpenSound});
}

// Tried alone, 331 and 848 open while 332, 849, 0, -1 and 1347 do not. Closing returns a door to
// its original graphic, and a non-door refuses both calls and keeps its graphic.
TEST_F(DoorTest, WallPartsAloneFollowTheDoorTable) {
  struct Case {
    int32_t graphic;
    bool opens;
  };
  const Case cases[] = {{331, true}, {332, false}, {848, true},  {849, false},
                        {0, false},  {-1, false},  {1347, false}};
  for (const Case& c : cases) {
    ZO_WallPart wall(c.graphic);
    EXPECT_EQ(wall.OpenDoor(5).has_value(), c.opens) << c.graphic;
    EXPECT_EQ(wall.IsOpen, c.opens) << c.graphic;
    EXPECT_EQ(wall.CloseDoor().has_value(), c.opens) << c.graphic;
    EXPECT_EQ(wall.Graphic, c.graphic) << c.graphic;
  }
}

TEST(MapTest, GroundPastTheSetIsReportedOncePerMap) {
  MapPayload payload;
  payload.Width = 40;
  payload.Height = 40;
  // Fills the 40 x 40 map with grounds 865 and 866 in turn, past the set, so that a warning per
  // tile would show up as 1600 lines.
  for (int i = 0; i < 1600; ++i) payload.AddTile(i % 2 ? 866 : 865, {}, true, false, false);
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](LogLevel level, std::string_view category, std::string_view) {
    // Keeps only the category of warnings and above, so exactly one "map" entry is expected.
    if (level >= LogLevel::kWarning) lines.emplace_back(category);
  });
  ZO_Map map;
  EXPECT_TRUE(map.Build(payload));
  // Restores the previous sink before the checks, because the sink's lambda refers to the local
  // lines vector.
  SetLogSink(std::move(previous));
  EXPECT_EQ(lines, std::vector<std::string>{"map"});
  // The tile keeps its number; the drawing finds no picture for it.
  EXPECT_EQ(map.Tile(1, 0)->Ground, 866);
}

}  // namespace
