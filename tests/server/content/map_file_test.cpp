// Map files as the editor saves them: a small pair of maps read the way the game sees them,
// and broken variants that must each stop the loader with the right file and field.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/content/map_content.h"
#include "tests/temp_folder.h"

using nlohmann::json;

namespace {

// The first gid of each of the four tilesets; the loader subtracts a tile's set start from its
// gid, so kGround + 77 becomes ground 77 in the test below.
constexpr int kGround = 1, kScenery = 1001, kWalls = 2001, kFlags = 4001;
// Indexes within the walls tileset; a layer cell holds kWalls plus one of these.
constexpr int kClosedDoor = 824, kPlainWall = 100;

// The sets are listed in rising firstgid order, and GidOfNoTileset moves the first one to leave
// gid 1 without a set.
json Tilesets() {
  return json::array({{{"firstgid", kGround}, {"source", "tilesets/ground.tsj"}},
                      {{"firstgid", kScenery}, {"source", "tilesets/scenery.tsj"}},
                      {{"firstgid", kWalls}, {"source", "tilesets/walls.tsj"}},
                      {{"firstgid", kFlags}, {"source", "tilesets/flags.tsj"}}});
}

// An editor map of the game's width x height: `height` columns and `width` rows.
json EditorMap(int id, const char* area, int width, int height) {
  // Width and height are swapped on purpose: EditorMap(5, "Lea", 5, 4) writes "width" 4 and
  // "height" 5, which gives 4 editor columns and 5 rows, and the loader reads that back as a game
  // map 5 wide and 4 high.
  return {{"type", "map"},
          {"orientation", "isometric"},
          {"tilewidth", 64},
          {"tileheight", 32},
          {"infinite", false},
          {"width", height},
          {"height", width},
          {"properties", json::array({{{"name", "id"}, {"type", "int"}, {"value", id}},
                                      {{"name", "area"}, {"type", "string"}, {"value", area}}})},
          {"tilesets", Tilesets()},
          {"layers", json::array()}};
}

json TileLayer(const char* name, const json& map, int fill) {
  // The cell count comes from the editor's own width and height, so for map "a" it is 4 x 5 = 20,
  // whatever the game dimensions are called.
  const int cells = map["width"].get<int>() * map["height"].get<int>();
  return {{"type", "tilelayer"},
          {"name", name},
          {"width", map["width"]},
          {"height", map["height"]},
          {"data", std::vector<int>(static_cast<size_t>(cells), fill)}};
}

json Property(const char* name, json value) {
  // Strings are tagged "string" and every other value is tagged "int", which is all the fixture
  // needs.
  return {{"name", name}, {"type", value.is_string() ? "string" : "int"}, {"value", value}};
}

// A point object on game tile (x, y): the editor counts tile heights, columns along Y.
json Object(const char* type, int x, int y, json properties = json::array()) {
  // The editor's pixel x comes from the game y and its pixel y from the game x, and 16 is added to
  // put the point mid-tile. The exit at game (2, 1) gets x = 1 * 32 + 16 = 48 and y = 2 * 32 + 16
  // = 80.
  return {{"type", type},     {"name", ""},    {"x", y * 32 + 16},
          {"y", x * 32 + 16}, {"point", true}, {"properties", std::move(properties)}};
}

// Map "a" is 5 x 4 (game X x Y), map "b" 3 x 3; an exit leads each way and "a" has the start.
struct Fixture {
  // The ids make "b" (2) sort ahead of "a" (5), which is why the tests index map "a" as maps[1].
  json A = EditorMap(5, "Lea", 5, 4), B = EditorMap(2, "Barrow", 3, 3);
  // When this is non-empty it is written to a.tmj verbatim in place of A, so a case can hand the
  // loader text that is not valid JSON.
  std::string ATextOverride;

  // The editor cell of game tile (x, y) on map "a": rows run along X.
  static int CellA(int x, int y) { return x * 4 + y; }

  // The layers end up in the order ground, scenery, walls, blocked, walkable, objects. The broken
  // cases and AObject address them by these indexes 0 to 5, so inserting a layer shifts every
  // expected field.
  Fixture() {
    // Every ground cell is ground 5 except one, which lets the test tell the cell for (1, 2) apart
    // from its transpose (2, 1).
    json ground = TileLayer("ground", A, kGround + 5);
    ground["data"][CellA(1, 2)] = kGround + 77;
    json scenery = TileLayer("scenery", A, 0);
    scenery["data"][CellA(3, 1)] = kScenery + 12;  // a signpost
    scenery["data"][CellA(3, 3)] = kScenery + 60;  // flowers, opened below
    json walls = TileLayer("walls", A, 0);
    walls["data"][CellA(0, 3)] = kWalls + kClosedDoor;
    walls["data"][CellA(4, 0)] = kWalls + kPlainWall;
    json blocked = TileLayer("blocked", A, 0);
    // The blocked layer flags a tile with kFlags + 0 and the walkable layer with kFlags + 1. (4,
    // 3) is closed here while (4, 2) is left open.
    blocked["data"][CellA(4, 3)] = kFlags + 0;
    json walkable = TileLayer("walkable", A, 0);
    walkable["data"][CellA(3, 3)] = kFlags + 1;
    json objects = {{"type", "objectgroup"}, {"name", "objects"}, {"objects", json::array()}};
    // The order matters: AObject(0) is the exit, 1 the start, 2 the sign, 3 the spawn and 4 the
    // resident.
    objects["objects"] = json::array(
        {Object(
             "exit", 2, 1,
             {Property("map", "b"), Property("x", 1), Property("y", 1), Property("direction", 2)}),
         Object("start", 1, 1),
         Object("sign", 3, 1, {Property("text", "Hello, world \xE2\x80\x94 caf\xC3\xA9")}),
         Object("spawn", 0, 0,
                {Property("npc", "Rat"), Property("count", 2), Property("radius", 1),
                 Property("respawn", 10)}),
         Object("resident", 2, 3,
                {Property("npc", 139), Property("role", "skills"), Property("says", "Sit.")})});
    // Object() leaves the name empty, so the resident's name is set afterwards.
    objects["objects"][4]["name"] = "Aldric";
    A["layers"] = {ground, scenery, walls, blocked, walkable, objects};

    json b_blocked = TileLayer("blocked", B, 0);
    // B's editor width is 3, so cell 2 * 3 + 2 = 8 is b's tile (2, 2). ExitTargetNotWalkable
    // points A's exit at this tile.
    b_blocked["data"][2 * 3 + 2] = kFlags + 0;
    json b_objects = {{"type", "objectgroup"}, {"name", "objects"}, {"objects", json::array()}};
    // b's own exit sits on (0, 0), which ExitTargetIsAnExit reuses as a target.
    b_objects["objects"].push_back(
        Object("exit", 0, 0, {Property("map", "a"), Property("x", 2), Property("y", 2)}));
    B["layers"] = {TileLayer("ground", B, kGround + 3), b_blocked, b_objects};
  }

  // This is valid only while the objects group stays at layer index 5.
  json& AObject(int i) { return A["layers"][5]["objects"][i]; }
  // Only a property that already exists is changed; if the name is absent the object is left as it
  // was. Cases that add a property push_back instead.
  static void SetProperty(json& object, const char* name, json value) {
    for (json& p : object["properties"])
      if (p["name"] == name) p["value"] = value;
  }

  void Write(const std::string& folder) const {
    // The file stem becomes the map's name ("b" is what the exit's "map" property refers to).
    // dump(1) writes one JSON value per line, indented.
    std::ofstream(folder + "/a.tmj") << (ATextOverride.empty() ? A.dump(1) : ATextOverride);
    std::ofstream(folder + "/b.tmj") << B.dump(1);
  }
};

TEST(MapFile, ReadsTheEditorsRowsAsTheGamesXAndItsColumnsAsY) {
  TempFolder folder;
  Fixture().Write(folder.Path());
  // LoadMaps returns either the whole list of maps or a single ContentError.
  auto loaded = LoadMaps(folder.Path());
  ASSERT_FALSE(std::holds_alternative<ContentError>(loaded))
      << std::get<ContentError>(loaded).ToString();
  const auto& maps = std::get<std::vector<ServerMap>>(loaded);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].Name, "b");  // sorted by id
  const ServerMap& a = maps[1];
  EXPECT_EQ(a.Id, 5);
  EXPECT_EQ(a.Area, "Lea");
  EXPECT_EQ(a.Tiles.Width, 5);
  EXPECT_EQ(a.Tiles.Height, 4);
  // At takes game (x, y). The value 77 comes from the gid kGround + 77 placed at CellA(1, 2).
  EXPECT_EQ(a.Tiles.At(1, 2).Ground, 77);
  EXPECT_EQ(a.Tiles.At(2, 1).Ground, 5);

  ASSERT_EQ(a.Exits.size(), 1u);
  EXPECT_EQ(a.Exits[0].X, 2);
  EXPECT_EQ(a.Exits[0].Y, 1);
  // The exit's "map" name "b" resolves to that map's id, 2.
  EXPECT_EQ(a.Exits[0].TargetMap, 2);
  EXPECT_EQ(a.Exits[0].Direction, 2);
  EXPECT_EQ(a.ExitAt(2, 1), &a.Exits[0]);
  EXPECT_EQ(a.ExitAt(1, 2), nullptr);
  EXPECT_EQ(a.Start, std::make_pair(uint16_t{1}, uint16_t{1}));

  // Objects block unless the walkable layer opens them; doors and signs are interactive.
  const MapTileRecord& sign = a.Tiles.At(3, 1);
  EXPECT_FALSE(sign.Walkable);
  EXPECT_TRUE(sign.Interactive);
  ASSERT_EQ(a.Tiles.ObjectsOf(sign).size(), 1u);
  // The scenery gid kScenery + 12 is index 12 in its set, which makes code 13.
  EXPECT_EQ(a.Tiles.ObjectsOf(sign)[0], 13);  // scenery code: graphic + 1
  // Signs are keyed by y * width + x, here 1 * 5 + 3 = 8. The text is held as the game's code-page
  // bytes, not the UTF-8 written in the file.
  EXPECT_EQ(a.Tiles.Signs.at(1u * 5 + 3), "Hello, world \x97 caf\xE9");
  EXPECT_TRUE(a.Tiles.At(3, 3).Walkable);
  EXPECT_FALSE(a.Tiles.At(3, 3).Interactive);
  const MapTileRecord& door = a.Tiles.At(0, 3);
  EXPECT_FALSE(door.Walkable);
  EXPECT_TRUE(door.Interactive);
  // A wall's object code is kFirstWallCode plus its index within the walls set.
  EXPECT_EQ(a.Tiles.ObjectsOf(door)[0], kFirstWallCode + kClosedDoor);
  EXPECT_FALSE(a.Tiles.At(4, 0).Interactive) << "a plain wall is no door";
  EXPECT_FALSE(a.Tiles.At(4, 3).Walkable);
  // (4, 2) has no object and no flag, so it stays walkable. Its neighbour (4, 3) is closed only by
  // the blocked layer.
  EXPECT_TRUE(a.Tiles.At(4, 2).Walkable);

  ASSERT_EQ(a.Spawns.size(), 1u);
  // The name "Rat" resolves to NPC 0.
  EXPECT_EQ(a.Spawns[0].Npc, 0);
  EXPECT_EQ(a.Spawns[0].Count, 2);
  // The "respawn" property is read as seconds: 10 becomes 10000 ms.
  EXPECT_EQ(a.Spawns[0].RespawnMs, 10000u);
  ASSERT_EQ(a.Residents.size(), 1u);
  EXPECT_EQ(a.Residents[0].X, 2);
  EXPECT_EQ(a.Residents[0].Y, 3);
  EXPECT_EQ(a.Residents[0].Name, "Aldric");
  EXPECT_EQ(a.Residents[0].Role, "skills");
}

TEST(MapFile, ObjectsOfATileFollowTheLayerOrder) {
  TempFolder folder;
  Fixture f;
  // Both extra layers hit tile (3, 2), and they are appended scenery-first even though the
  // variables are declared in the other order.
  json second = TileLayer("walls2", f.A, 0);
  second["data"][Fixture::CellA(3, 2)] = kWalls + 51;
  json first = TileLayer("scenery2", f.A, 0);
  first["data"][Fixture::CellA(3, 2)] = kScenery + 40;
  f.A["layers"].push_back(first);
  f.A["layers"].push_back(second);
  f.Write(folder.Path());
  auto loaded = LoadMaps(folder.Path());
  ASSERT_FALSE(std::holds_alternative<ContentError>(loaded))
      << std::get<ContentError>(loaded).ToString();
  const ServerMap& a = std::get<std::vector<ServerMap>>(loaded)[1];
  const auto objects = a.Tiles.ObjectsOf(a.Tiles.At(3, 2));
  ASSERT_EQ(objects.size(), 2u);
  // Scenery index 40 becomes code 41 and comes first because its layer comes first; the wall
  // follows with kFirstWallCode + 51.
  EXPECT_EQ(objects[0], 41);
  EXPECT_EQ(objects[1], kFirstWallCode + 51);
}

struct BrokenCase {
  const char* Name;
  // Runs on a fresh Fixture before it is written, to spoil exactly one thing.
  std::function<void(Fixture&)> Break;
  // Compared with the error's File unless it is empty, in which case the folder path is expected
  // instead.
  const char* File;  // "" for the folder
  // Compared exactly.
  const char* Field;
  const char* Message;  // a part of it
};

// gtest prints a parameter with this rather than dumping the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.Name;
}

class BrokenMap : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMap, NamesTheFileAndTheField) {
  const BrokenCase& c = GetParam();
  TempFolder folder;
  Fixture f;
  // Break must run before Write so that its changes reach the files on disk.
  c.Break(f);
  f.Write(folder.Path());
  auto loaded = LoadMaps(folder.Path());
  ASSERT_TRUE(std::holds_alternative<ContentError>(loaded)) << "loaded";
  const ContentError& error = std::get<ContentError>(loaded);
  // *c.File checks the first character, so an empty File selects the folder's path.
  EXPECT_EQ(error.File, *c.File ? std::string(c.File) : folder.Path()) << error.ToString();
  EXPECT_EQ(error.Field, c.Field) << error.ToString();
  EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.ToString();
}

const BrokenCase kBrokenCases[] = {
    {"BadJson", [](Fixture& f) { f.ATextOverride = "{\"type\": \"map\",\n \"width\": }"; }, "a.tmj",
     "line 2, column 11", "not JSON"},
    {"NumberTooLarge", [](Fixture& f) { f.ATextOverride = "{\"width\": 1e999}"; }, "a.tmj", "",
     "number overflow"},
    {"NoGroundLayer", [](Fixture& f) { f.A["layers"].erase(0); }, "a.tmj", "layers",
     "no tile layer named \"ground\""},
    {"LayerSizeDiffers",
     [](Fixture& f) { f.A["layers"][1]["data"].erase(f.A["layers"][1]["data"].size() - 1); },
     "a.tmj", "layers[1].data", "19 cells where the map has 4 x 5 = 20"},
    {"GidOfNoTileset",
     [](Fixture& f) {
       // With the first set starting at 2, gid 1 falls below every set.
       f.A["tilesets"][0]["firstgid"] = 2;
       f.A["layers"][0]["data"][5] = 1;
     },
     "a.tmj", "layers[0].data[5]", "gid 1 belongs to no tileset"},
    {"GroundPastTheSet", [](Fixture& f) { f.A["layers"][0]["data"][7] = kGround + 866; }, "a.tmj",
     "layers[0].data[7]", "ground 866 is past the ground set (866)"},
    {"EighteenObjectsOnATile",
     [](Fixture& f) {
       // The 18 new scenery layers take indexes 6 to 23 and all fill cell 1, which no base layer
       // uses. The 18th object is the one rejected, so the error names layers[23].
       for (int i = 0; i < 18; ++i) {
         json layer = TileLayer(("scenery" + std::to_string(i + 2)).c_str(), f.A, 0);
         layer["data"][1] = kScenery + i;
         f.A["layers"].push_back(layer);
       }
     },
     "a.tmj", "layers[23].data[1]", "at most 17"},
    {"ExitToAnUnknownMap", [](Fixture& f) { Fixture::SetProperty(f.AObject(0), "map", "nowhere"); },
     "a.tmj", "layers[5].objects[0].properties.map", "no map named \"nowhere\""},
    {"ExitTargetNotWalkable",
     [](Fixture& f) {
       // b's tile (2, 2) is the one its blocked layer closes.
       Fixture::SetProperty(f.AObject(0), "x", 2);
       Fixture::SetProperty(f.AObject(0), "y", 2);
     },
     "a.tmj", "layers[5].objects[0]", "(2, 2) on b.tmj is not walkable"},
    {"ExitTargetIsAnExit",
     [](Fixture& f) {
       // b's tile (0, 0) holds b's exit back to "a".
       Fixture::SetProperty(f.AObject(0), "x", 0);
       Fixture::SetProperty(f.AObject(0), "y", 0);
     },
     "a.tmj", "layers[5].objects[0]", "is itself an exit"},
    {"DuplicateId", [](Fixture& f) { f.B["properties"][0]["value"] = 5; }, "b.tmj", "properties.id",
     "also the id of a.tmj"},
    {"NoStart", [](Fixture& f) { f.A["layers"][5]["objects"].erase(1); }, "", "objects",
     "no map has a start point"},
    {"SecondStart",
     [](Fixture& f) { f.B["layers"][2]["objects"].push_back(Object("start", 1, 0)); }, "b.tmj",
     "layers[2].objects[1]", "a second start point"},
    {"MapTooLargeForTheClient",
     [](Fixture& f) {
       // The error is expected on "width".
       f.A["width"] = 4095;
       f.A["height"] = 4095;
     },
     "a.tmj", "width", "client's limit"},
    {"FlippedTile",
     [](Fixture& f) { f.A["layers"][1]["data"][Fixture::CellA(3, 1)] = 0x80000000u + 1013; },
     "a.tmj", "layers[1].data[13]", "flipped"},
    {"SceneryInAWallLayer", [](Fixture& f) { f.A["layers"][2]["data"][0] = kScenery + 3; }, "a.tmj",
     "layers[2].data[0]", "a scenery tile in a wall layer"},
    {"WallWithoutACode", [](Fixture& f) { f.A["layers"][2]["data"][0] = kWalls + 1348; }, "a.tmj",
     "layers[2].data[0]", "wall 1348 has no object code"},
    {"DataNotCsv", [](Fixture& f) { f.A["layers"][1]["encoding"] = "base64"; }, "a.tmj",
     "layers[1].encoding", "CSV"},
    {"NotIsometric", [](Fixture& f) { f.A["orientation"] = "orthogonal"; }, "a.tmj", "orientation",
     "isometric"},
    {"WalkableLayerOpensADoor",
     [](Fixture& f) { f.A["layers"][4]["data"][Fixture::CellA(0, 3)] = kFlags + 1; }, "a.tmj",
     "layers[4].data[3]", "door"},
    {"SpawnOnABlockedTile",
     [](Fixture& f) {
       // Tracing the swap: x = 3 * 32 + 16 is game y 3 and y = 4 * 32 + 16 is game x 4. That puts
       // the spawn on (4, 3), which the blocked layer closes.
       f.AObject(3)["x"] = 3 * 32 + 16;
       f.AObject(3)["y"] = 4 * 32 + 16;
     },
     "a.tmj", "layers[5].objects[3]", "(4, 3), which is not walkable"},
    {"ObjectFromATemplate", [](Fixture& f) { f.AObject(1)["template"] = "start.tx"; }, "a.tmj",
     "layers[5].objects[1].template", "detach"},
    {"ObjectOutsideTheMap", [](Fixture& f) { f.AObject(1)["x"] = 4 * 32; }, "a.tmj",
     "layers[5].objects[1].x", "outside the map"},
    {"SignTooLong",
     [](Fixture& f) { Fixture::SetProperty(f.AObject(2), "text", std::string(256, 'a')); }, "a.tmj",
     "layers[5].objects[2].properties.text", "256 characters, at most 255"},
    {"MisspeltProperty",
     [](Fixture& f) { f.AObject(0)["properties"].push_back(Property("min_lvl", 3)); }, "a.tmj",
     "layers[5].objects[0].properties.min_lvl", "unknown property"},
    {"LevelGateTooHigh",
     [](Fixture& f) { f.AObject(0)["properties"].push_back(Property("min_level", 251)); }, "a.tmj",
     "layers[5].objects[0].properties.min_level", "outside 0..250"},
    {"UnknownNpc", [](Fixture& f) { Fixture::SetProperty(f.AObject(3), "npc", "Wolff"); }, "a.tmj",
     "layers[5].objects[3].properties.npc", "no NPC named \"Wolff\""},
    {"NpcPastTheTable", [](Fixture& f) { Fixture::SetProperty(f.AObject(4), "npc", 217); }, "a.tmj",
     "layers[5].objects[4].properties.npc", "outside 0..216"},
    {"ResidentNameTheWireCannotCarry", [](Fixture& f) { f.AObject(4)["name"] = "R2-D2"; }, "a.tmj",
     "layers[5].objects[4].name", "letters"},
    {"ChestNumberTwice",
     [](Fixture& f) {
       // The same chest number is placed on both maps, and the error is expected on b.tmj, not on
       // a.tmj.
       f.A["layers"][5]["objects"].push_back(
           Object("resident", 1, 2,
                  {Property("npc", "Mimic"), Property("role", "chest"), Property("chest", 7)}));
       f.B["layers"][2]["objects"].push_back(
           Object("resident", 1, 1,
                  {Property("npc", "Mimic"), Property("role", "chest"), Property("chest", 7)}));
     },
     "b.tmj", "layers[2].objects[1].properties.chest", "chest 7 is already on a.tmj"},
    {"ChestWithoutItsNumber",
     [](Fixture& f) { Fixture::SetProperty(f.AObject(4), "role", "chest"); }, "a.tmj",
     "layers[5].objects[4].properties", "a chest without a property \"chest\""},
    {"NumberOfNoChest",
     [](Fixture& f) { f.AObject(4)["properties"].push_back(Property("chest", 3)); }, "a.tmj",
     "layers[5].objects[4].properties.chest", "only a chest"},
    {"ChestNumberZero",
     [](Fixture& f) {
       // A chest number of 0 falls below the 1..65535 range.
       Fixture::SetProperty(f.AObject(4), "role", "chest");
       f.AObject(4)["properties"].push_back(Property("chest", 0));
     },
     "a.tmj", "layers[5].objects[4].properties.chest", "outside 1..65535"},
    {"BoardNumberTwice",
     [](Fixture& f) {
       // The same board number is placed on both maps, and the error is expected on b.tmj, the
       // second to hold it.
       f.A["layers"][5]["objects"].push_back(
           Object("resident", 1, 2,
                  {Property("npc", "Herald"), Property("role", "board"), Property("board", 2),
                   Property("title", "News")}));
       f.B["layers"][2]["objects"].push_back(
           Object("resident", 1, 1,
                  {Property("npc", "Herald"), Property("role", "board"), Property("board", 2),
                   Property("title", "More news")}));
     },
     "b.tmj", "layers[2].objects[1].properties.board", "board 2 is already on a.tmj"},
    {"BoardWithoutItsTitle",
     [](Fixture& f) {
       // A board numbered without a "title".
       Fixture::SetProperty(f.AObject(4), "role", "board");
       f.AObject(4)["properties"].push_back(Property("board", 3));
     },
     "a.tmj", "layers[5].objects[4].properties", "without a property \"title\""},
    {"TitleOfNoBoard",
     [](Fixture& f) { f.AObject(4)["properties"].push_back(Property("title", "Notices")); },
     "a.tmj", "layers[5].objects[4].properties.title", "only a town board"},
    {"AreaNotInTheCodePage", [](Fixture& f) { f.A["properties"][1]["value"] = "\xE6\x9D\xB1"; },
     "a.tmj", "properties.area", "code page"},
};

// Each instance is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenMap, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MapFolder, WithoutMapsIsAnError) {
  TempFolder folder;
  // An empty folder is an error naming the folder, and so is a folder that does not exist.
  auto loaded = LoadMaps(folder.Path());
  ASSERT_TRUE(std::holds_alternative<ContentError>(loaded));
  EXPECT_EQ(std::get<ContentError>(loaded).File, folder.Path());
  EXPECT_TRUE(std::holds_alternative<ContentError>(LoadMaps(folder.Path() + "/missing")));
}

}  // namespace
