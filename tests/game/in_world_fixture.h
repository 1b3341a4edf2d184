#pragma once

// A client in the world of a scripted server: entered with a welcome, standing on tile (5, 5)
// of a plain 10 x 10 map, free to walk. Messages go to it through Send.

#include <vector>

#include "game/view/game_screen.h"
#include "protocol/map_messages.h"
#include "protocol/map_payload.h"
#include "protocol/messages.h"
#include "protocol/walk_request.h"
#include "tests/game/enter_game_fixture.h"
#include "world/world.h"

inline std::vector<uint8_t> PlainField() {
  MapPayload map;
  map.Width = 10;
  map.Height = 10;
  for (int i = 0; i < 100; ++i) map.AddTile(1, {}, true, false, false);
  return PackMapPayload(map);
}

class InWorldTest : public EnterGameTest {
 protected:
  void SetUp() override {
    EnterGameTest::SetUp();
    welcome.Map = 3;
    welcome.X = 5;
    welcome.Y = 5;
    welcome.Direction = 0;
    welcome.Pose = 0;
    BeforeEntering();
    LogInAndChoose();
    ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
    const std::vector<uint8_t> map = PlainField();
    Send(server_kind::kMapData, MapDataPayload({3, map}));
    Send(server_kind::kPlacement, PlacementPayload({3, 5, 5, 0}));
    ASSERT_TRUE(
        PassUntil([&] { return State().GroundReady && State().CurrentMap->Width() == 10; }));
    EXPECT_TRUE(server->SendFrame(Session(), server_kind::kMapGoAhead, std::vector<uint8_t>{}));
    ASSERT_TRUE(PassUntil([&] { return !State().WalkFrozen; }));
  }
  // The welcome may be changed here.
  virtual void BeforeEntering() {}
  void Send(uint8_t kind, std::unique_ptr<TBitStream> payload) {
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(server->SendFrame(Session(), kind, *payload));
  }
  // Sent, then two passes: one reads it, the next shows what it changed.
  void Deliver(uint8_t kind, std::unique_ptr<TBitStream> payload) {
    Send(kind, std::move(payload));
    Pass();
    Pass();
  }
  World& State() { return *client->State; }
  // The widths the client reads with now.
  ProtocolWidths Widths() { return State().Widths; }
  // Every frame of a kind the server received, decoded by `read`.
  template <typename Read>
  auto Requests(uint8_t kind, Read read) {
    std::vector<typename decltype(read(std::declval<TBitStream&>()))::value_type> requests;
    for (const auto& bytes : received[kind]) {
      TBitStream p(0, 8, 8);
      p.WriteBlock(bytes.data(), bytes.size());
      p.Seek(0);
      if (auto request = read(p)) requests.push_back(*request);
    }
    return requests;
  }
  std::vector<WalkRequest> Walks() { return Requests(client_kind::kWalk, ReadWalkRequest); }
};
