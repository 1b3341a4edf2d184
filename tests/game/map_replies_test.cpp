// Moving between maps as the server leads it: the map check answered from the cache, the
// map data kept in mapcache.dat, the placement and the go-ahead, doors and level gates.

#include <gtest/gtest.h>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "protocol/map_messages.h"
#include "protocol/map_payload.h"
#include "protocol/messages.h"
#include "tests/game/enter_game_fixture.h"
#include "ui/overlays.h"
#include "ui/toolkit.h"
#include "world/world.h"

namespace {

// A 6 x 5 field with a closed door (wall graphic 331) at (2, 3) and a sign at (4, 1).
std::vector<uint8_t> SmallMap() {
  MapPayload map;
  map.Width = 6;
  map.Height = 5;
  for (uint16_t y = 0; y < map.Height; ++y) {
    for (uint16_t x = 0; x < map.Width; ++x) {
      if (x == 2 && y == 3) {
        const uint16_t door[] = {kFirstWallCode + 331};
        map.AddTile(1, door, false, false, true);
      } else if (x == 4 && y == 1) {
        map.AddTile(2, {}, true, true, true, std::string("Welcome to the field"));
      } else {
        map.AddTile(1, {}, true, false, false);
      }
    }
  }
  return PackMapPayload(map);
}

uint32_t Crc(const std::vector<uint8_t>& bytes) {
  ZO_MapCache cache;
  return cache.StorePayload(0, bytes);
}

class MapRepliesTest : public EnterGameTest {
 protected:
  void Enter() {
    welcome.Map = 3;
    LogInAndChoose();
    ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
  }
  void Send(uint8_t kind, std::unique_ptr<TBitStream> payload) {
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(server->SendFrame(Session(), kind, *payload));
  }
  bool Answered(uint16_t map, bool have) {
    return PassUntil([&] {
      for (const auto& bytes : received[client_kind::kMapCheckAnswer]) {
        TBitStream p(0, 8, 8);
        p.WriteBlock(bytes.data(), bytes.size());
        p.Seek(0);
        const auto answer = ReadMapCheckAnswer(p);
        if (answer && answer->Map == map && answer->Have == have) return true;
      }
      return false;
    });
  }
  World& State() { return *client->State; }
};

TEST_F(MapRepliesTest, AMapIsFetchedOnceKeptAndEnteredWithItsDoorsAndGates) {
  Enter();
  const std::vector<uint8_t> map = SmallMap();
  Send(server_kind::kMapCheck, MapCheckPayload({3, Crc(map), static_cast<uint32_t>(map.size())}));
  ASSERT_TRUE(Answered(3, false));
  EXPECT_FALSE(State().GroundReady);
  Send(server_kind::kMapData, MapDataPayload({3, map}));
  Send(server_kind::kPlacement, PlacementPayload({3, 4, 2, 1}));
  ASSERT_TRUE(PassUntil([&] { return State().GroundReady && State().MainChar->Pos().X == 4; }));
  ASSERT_TRUE(State().CurrentMap);
  EXPECT_EQ(State().CurrentMap->Width(), 6);
  EXPECT_EQ(State().MainChar->Pos().Y, 2);
  EXPECT_EQ(State().MainChar->Look.Direction, 2);
  EXPECT_TRUE(State().WalkFrozen);
  EXPECT_TRUE(std::filesystem::exists(user / "mapcache.dat"));

  EXPECT_TRUE(server->SendFrame(Session(), server_kind::kMapGoAhead, std::vector<uint8_t>{}));
  ASSERT_TRUE(PassUntil([&] { return !State().WalkFrozen; }));
  ASSERT_TRUE(PassUntil([&] { return received.count(client_kind::kMapGoAheadAck) == 1; }));

  // The door opens for four seconds, then closes again by itself.
  Send(server_kind::kDoorOpens, DoorOpensPayload({2, 3}));
  ASSERT_TRUE(PassUntil([&] { return State().CurrentMap->Tile(2, 3)->Walkable; }));
  clock->Advance(4100);
  ASSERT_TRUE(PassUntil([&] { return !State().CurrentMap->Tile(2, 3)->Walkable; }));

  // A level gate blocks its tile and says why.
  Send(server_kind::kEntranceNeedsLevel, LevelGatePayload({5, 0, 0}));
  ASSERT_TRUE(PassUntil([&] { return client->Interface->InformationBar != nullptr; }));
  EXPECT_EQ(client->Interface->InformationBar->Text,
            "[Warning] You need level 5 to use this entrance");
  EXPECT_FALSE(State().CurrentMap->Tile(0, 0)->Walkable);

  // The server's tile overlay: the player's own tile blended half red into the frame, a
  // walkable neighbour half white, one outside the map half black.
  auto overlay = NewPayload();
  overlay->WriteBool(true);
  overlay->PadToByte();
  Send(server_kind::kTileOverlay, std::move(overlay));
  ASSERT_TRUE(PassUntil([&] { return State().Effects.DebugOverlay; }));
  Draw();
  const TDrawingInterface& surface = *client->Screen->Surface;
  const uint32_t own = surface.GetPixel(120, 100);
  EXPECT_GE(own & 0xFF, 0x7Fu);                                   // red
  EXPECT_LT((own >> 16) & 0xFF, 0x80u);                           // blue
  const uint32_t walkable = surface.GetPixel(120 + 4, 100 + 4);   // tile (4, 3)
  EXPECT_GE((walkable >> 8) & 0xFF, 0x7Fu);                       // green of white
  const uint32_t outside = surface.GetPixel(120 + 40, 100 + 40);  // tile (4, 12): past the map
  EXPECT_LT(outside & 0xFF, 0x80u);
}

TEST_F(MapRepliesTest, TheNextRunAnswersFromTheCacheAndAStaleCopyIsFetchedAgain) {
  const std::vector<uint8_t> map = SmallMap();
  Enter();
  Send(server_kind::kMapCheck, MapCheckPayload({3, Crc(map), static_cast<uint32_t>(map.size())}));
  ASSERT_TRUE(Answered(3, false));
  Send(server_kind::kMapData, MapDataPayload({3, map}));
  ASSERT_TRUE(PassUntil([&] { return State().GroundReady; }));

  // A new client on the same folder reads mapcache.dat at start-up.
  client.reset();
  received.clear();
  ASSERT_TRUE(StartClient());
  EXPECT_NE(State().MapCache.Find(3), nullptr);
  Enter();
  Send(server_kind::kMapCheck, MapCheckPayload({3, Crc(map), static_cast<uint32_t>(map.size())}));
  ASSERT_TRUE(Answered(3, true));
  EXPECT_TRUE(State().GroundReady);
  // The same checksum with another length is a different map.
  Send(server_kind::kMapCheck,
       MapCheckPayload({3, Crc(map), static_cast<uint32_t>(map.size() + 1)}));
  ASSERT_TRUE(Answered(3, false));
}

}  // namespace
