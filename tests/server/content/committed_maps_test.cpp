// The maps the game ships with: they load, link both ways, give new characters a start in
// town, gate the mine, and pack into payloads the client unpacks to the same tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/door_table.h"
#include "library/crc32.h"
#include "server/content/map_content.h"
#include "server/content/news.h"
#include "server/content/starting_items.h"

namespace {

// MORVANE_CONTENT_DIR is a build-time define naming the content folder.
const std::string kContent = MORVANE_CONTENT_DIR;

class CommittedMaps : public ::testing::Test {
 protected:
  // The maps load once for the whole suite. A load error is kept as a string, so each test fails
  // with the loader's message instead of reading a null maps_.
  static void SetUpTestSuite() {
    auto loaded = LoadMaps(kContent + "/maps");
    if (auto* error = std::get_if<ContentError>(&loaded)) {
      error_ = new std::string(error->ToString());
    } else {
      maps_ = new std::vector<ServerMap>(std::move(std::get<std::vector<ServerMap>>(loaded)));
    }
  }
  static void TearDownTestSuite() {
    delete maps_;
    delete error_;
    maps_ = nullptr;
    error_ = nullptr;
  }
  // The streamed message is only evaluated when the assertion fails. A fatal failure here skips
  // the test body, so no test runs with maps_ unset.
  void SetUp() override { ASSERT_EQ(error_, nullptr) << *error_; }

  // Throws for an unknown name, so a missing map surfaces through EXPECT_NO_THROW or as a test
  // failure.
  static const ServerMap& Named(const std::string& name) {
    const auto it = std::find_if(maps_->begin(), maps_->end(),
                                 [&](const ServerMap& m) { return m.Name == name; });
    if (it == maps_->end()) throw std::runtime_error("no map " + name);
    return *it;
  }
  // Returns null for an unknown id, so callers can assert on it.
  static const ServerMap* WithId(uint16_t id) {
    for (const ServerMap& m : *maps_)
      if (m.Id == id) return &m;
    return nullptr;
  }

  static std::vector<ServerMap>* maps_;
  static std::string* error_;
};

std::vector<ServerMap>* CommittedMaps::maps_ = nullptr;
std::string* CommittedMaps::error_ = nullptr;

TEST_F(CommittedMaps, ExitsLandOnWalkableTilesAndLeadBack) {
  for (const char* name : {"town", "field", "mine"}) EXPECT_NO_THROW(Named(name));
  for (const ServerMap& from : *maps_) {
    ASSERT_FALSE(from.Exits.empty()) << from.Name << " cannot be left";
    for (const MapExit& exit : from.Exits) {
      SCOPED_TRACE(from.Name + " exit at " + std::to_string(exit.X) + "," + std::to_string(exit.Y));
      EXPECT_TRUE(from.IsWalkable(exit.X, exit.Y));
      const ServerMap* to = WithId(exit.TargetMap);
      ASSERT_NE(to, nullptr);
      EXPECT_TRUE(to->IsWalkable(exit.TargetX, exit.TargetY));
      // A landing tile must be walkable and must not itself be an exit. The target map only needs
      // some exit back to the source map, not one to the same tile.
      EXPECT_EQ(to->ExitAt(exit.TargetX, exit.TargetY), nullptr);
      EXPECT_TRUE(std::any_of(to->Exits.begin(), to->Exits.end(),
                              [&](const MapExit& back) { return back.TargetMap == from.Id; }))
          << to->Name << " has no way back to " << from.Name;
    }
  }
}

TEST_F(CommittedMaps, NewCharactersStartInTown) {
  // Every map is checked, so any start outside town fails, as does a town without one.
  for (const ServerMap& m : *maps_) EXPECT_EQ(m.Start.has_value(), m.Name == "town") << m.Name;
  const ServerMap& town = Named("town");
  ASSERT_TRUE(town.Start);
  EXPECT_TRUE(town.IsWalkable(town.Start->first, town.Start->second));
  EXPECT_GE(town.Tiles.Width, 90);
  EXPECT_GE(town.Tiles.Height, 90);
}

TEST_F(CommittedMaps, TheMineIsReachedOnlyPastALevelGate) {
  const ServerMap& mine = Named("mine");
  int entrances = 0;
  for (const ServerMap& m : *maps_) {
    for (const MapExit& exit : m.Exits) {
      // Exits within the mine do not count as entrances. Exactly one other map may lead in, and it
      // must be the field, at level 3.
      if (exit.TargetMap != mine.Id || m.Id == mine.Id) continue;
      ++entrances;
      EXPECT_EQ(m.Name, "field");
      EXPECT_EQ(exit.MinLevel, 3);
    }
  }
  EXPECT_EQ(entrances, 1);
  for (const MapExit& exit : mine.Exits) EXPECT_EQ(exit.MinLevel, 0) << "the way out is open";
}

TEST_F(CommittedMaps, TownHasShopsALockerTheSkillMasterATownBoardTheGuildMasterTheMarketAndDoors) {
  const ServerMap& town = Named("town");
  auto count = [&](const std::string& role) {
    return std::count_if(town.Residents.begin(), town.Residents.end(),
                         [&](const MapResident& r) { return r.Role == role; });
  };
  EXPECT_GE(count("shop"), 2);
  EXPECT_EQ(count("locker"), 1);
  EXPECT_EQ(count("skills"), 1);
  ASSERT_EQ(count("board"), 1);
  const MapResident& board = *std::find_if(town.Residents.begin(), town.Residents.end(),
                                           [](const MapResident& r) { return r.Role == "board"; });
  EXPECT_NE(board.Board, 0);
  EXPECT_FALSE(board.Title.empty());
  ASSERT_TRUE(town.Start);
  // The distance is the larger of the X and Y differences, so a board up to 3 tiles away along a
  // diagonal still counts.
  EXPECT_LE(std::max(std::abs(board.X - town.Start->first), std::abs(board.Y - town.Start->second)),
            3)
      << "a new character finds the board in reach";
  EXPECT_EQ(count("guild"), 1);
  EXPECT_EQ(count("market"), 1);
  for (const MapResident& r : town.Residents) EXPECT_TRUE(town.IsWalkable(r.X, r.Y)) << r.Name;

  int doors = 0;
  for (const MapTileRecord& tile : town.Tiles.Tiles) {
    const bool door = std::any_of(
        town.Tiles.ObjectsOf(tile).begin(), town.Tiles.ObjectsOf(tile).end(), [](uint16_t code) {
          // An object code is a door if it lies at or past kFirstWallCode and its offset from
          // there has an open graphic. Any such object makes the tile a door.
          return code >= kFirstWallCode && OpenDoorGraphic(code - kFirstWallCode).has_value();
        });
    if (!door) continue;
    ++doors;
    EXPECT_TRUE(tile.Interactive);
    EXPECT_FALSE(tile.Walkable) << "a closed door blocks until it opens";
  }
  EXPECT_GE(doors, 8);
  EXPECT_GE(town.Tiles.Signs.size(), 5u);
}

TEST_F(CommittedMaps, MonstersLiveInTheFieldAndTheMine) {
  for (const char* name : {"field", "mine"}) {
    const ServerMap& m = Named(name);
    EXPECT_GE(m.Spawns.size(), 5u) << name;
    for (const MapSpawn& s : m.Spawns) EXPECT_TRUE(m.IsWalkable(s.X, s.Y)) << name;
  }
  EXPECT_TRUE(Named("town").Spawns.empty());
}

TEST_F(CommittedMaps, PackedPayloadsUnpackToTheSameTiles) {
  for (const ServerMap& m : *maps_) {
    SCOPED_TRACE(m.Name);
    // The stored Crc must be the CRC32 of the packed bytes. Each tile's fields and objects are
    // then compared, and ASSERT stops at the first mismatch so a bad map does not flood the
    // output.
    EXPECT_EQ(m.Crc, CRC32(0, m.Packed.data(), m.Packed.size()));
    const std::optional<MapPayload> back = UnpackMapPayload(m.Packed);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width, m.Tiles.Width);
    ASSERT_EQ(back->Height, m.Tiles.Height);
    ASSERT_EQ(back->Tiles.size(), m.Tiles.Tiles.size());
    for (size_t i = 0; i < m.Tiles.Tiles.size(); ++i) {
      const MapTileRecord &a = m.Tiles.Tiles[i], &b = back->Tiles[i];
      ASSERT_EQ(a.Ground, b.Ground) << "tile " << i;
      ASSERT_EQ(a.Walkable, b.Walkable) << "tile " << i;
      ASSERT_EQ(a.Overlay, b.Overlay) << "tile " << i;
      ASSERT_EQ(a.Interactive, b.Interactive) << "tile " << i;
      const auto objects = m.Tiles.ObjectsOf(a), unpacked = back->ObjectsOf(b);
      ASSERT_TRUE(std::equal(objects.begin(), objects.end(), unpacked.begin(), unpacked.end()))
          << "tile " << i;
    }
    EXPECT_EQ(back->Signs, m.Tiles.Signs);
  }
}

TEST(CommittedContent, NewsAndStartingItemsLoad) {
  const auto news = LoadNews(kContent + "/news.txt");
  ASSERT_FALSE(std::holds_alternative<ContentError>(news))
      << std::get<ContentError>(news).ToString();
  // Both files must load without a ContentError and must contain at least one row.
  EXPECT_FALSE(std::get<std::vector<NewsLine>>(news).empty());
  const auto items = LoadStartingItems(kContent + "/starting_items.tsv");
  ASSERT_FALSE(std::holds_alternative<ContentError>(items))
      << std::get<ContentError>(items).ToString();
  EXPECT_FALSE(std::get<std::vector<StartingItem>>(items).empty());
}

}  // namespace
