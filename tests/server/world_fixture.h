#pragma once

// The dev server with its accounts and a small world of two maps built in code, on a clock
// the test moves, and a scripted client that enters the game and walks.
//
// The town (map 1, 8 x 8, all walkable unless named):
//   (1, 1) start         (2, 1) closed door        (1, 0) exit to the fields, level 10
//   (0, 2) wall          (1, 3) exit to the fields (2, 2), facing +Y
// The fields (map 2, 5 x 5, all walkable), area "Green Fields".

#include <deque>
#include <optional>

#include "data/door_table.h"
#include "data/item_table.h"
#include "library/crc32.h"
#include "protocol/map_messages.h"
#include "protocol/map_payload.h"
#include "protocol/walk_request.h"
#include "protocol/welcome.h"
#include "server/world/world.h"
#include "tests/server/login_fixture.h"

inline constexpr uint16_t kTown = 1;
inline constexpr uint16_t kFields = 2;

struct SpecialTile {
  uint16_t X, Y;
  bool Walkable;
  std::vector<uint16_t> Objects;
};

inline ServerMap BuildMap(uint16_t id, const char* name, const char* area, uint16_t side,
                          const std::vector<SpecialTile>& special) {
  ServerMap map;
  map.Id = id;
  map.Name = name;
  map.Area = area;
  map.Tiles.Width = side;
  map.Tiles.Height = side;
  for (uint16_t y = 0; y < side; ++y) {
    for (uint16_t x = 0; x < side; ++x) {
      bool walkable = true;
      std::vector<uint16_t> objects;
      for (const SpecialTile& s : special) {
        if (s.X == x && s.Y == y) {
          walkable = s.Walkable;
          objects = s.Objects;
        }
      }
      map.Tiles.AddTile(static_cast<uint16_t>(1 + (x + y) % 3), objects, walkable, false,
                        !objects.empty());
    }
  }
  map.Packed = PackMapPayload(map.Tiles);
  map.Crc = CRC32(0, map.Packed.data(), map.Packed.size());
  return map;
}

inline uint16_t ClosedDoorCode() {
  return static_cast<uint16_t>(kFirstWallCode + ClosedDoorGraphics()[0]);
}

inline std::vector<ServerMap> TestMaps() {
  ServerMap town = BuildMap(kTown, "town", "Old Town", 8,
                            {{2, 1, false, {ClosedDoorCode()}}, {0, 2, false, {kFirstWallCode}}});
  town.Start = std::pair<uint16_t, uint16_t>{1, 1};
  town.Exits.push_back({1, 3, kFields, 2, 2, 2, 0});
  town.Exits.push_back({1, 0, kFields, 0, 0, 0, 10});
  ServerMap fields = BuildMap(kFields, "fields", "Green Fields", 5, {});
  return {std::move(town), std::move(fields)};
}

struct Received {
  uint8_t Type = 0;
  std::unique_ptr<TBitStream> Payload;
};

class WorldTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    if (HasFatalFailure()) return;
    server->NowMs = [this] { return now; };
    MakeWorld();
  }

  void TearDown() override {
    world.reset();
    LoginTest::TearDown();
  }

  // The clock here moves only when a test moves it, often by minutes at once, and many
  // requests go at one instant: nothing times out and no rate is held against a client.
  ServerOptions Options() override {
    ServerOptions options = LoginTest::Options();
    options.PingIntervalMs = 0;
    options.IdleTimeoutMs = 0;
    options.HandshakeTimeoutMs = 0;
    options.WriteStallTimeoutMs = 0;
    options.MaxMessagesPerSecond = 0;
    options.MaxChatLinesPerSecond = 0;
    return options;
  }

  static WorldOptions WorldSettings() {
    WorldOptions options;
    options.StartingItems = {{0, 150}, {kWoodenSword, 1}, {kEventItem, 3}};
    options.News = {{true, "Welcome to Morvane"}, {false, "The fields are open"}};
    return options;
  }

  void MakeWorld(WorldOptions options = WorldSettings(), std::vector<ServerMap> maps = TestMaps()) {
    world.reset();
    world = std::make_unique<TWorld>(*server, *store, std::move(maps), options);
    flow->EnterGame = [this](SessionId id, int64_t account, const CharacterRecord& c) {
      world->Enter(id, account, c);
    };
    flow->InGame = [this](SessionId id) { return world->InGame(id); };
    flow->CharacterInGame = [this](int64_t c) { return world->CharacterInGame(c); };
    flow->CharacterDeleted = [this](int64_t c) { world->ForgetCharacter(c); };
    flow->PrepareNewCharacter = [this](CharacterRecord& c) { world->PrepareNewCharacter(c); };
  }

  // Lets the store's worker finish and the loop take its answers.
  void Settle() {
    world->WaitForStore();
    for (int i = 0; i < 3; ++i) server->Pump(0);
  }

  // Messages (pings aside) until one of `kind` has arrived; that one is the last.
  std::vector<Received> Until(TServerConnection& c, uint8_t kind) {
    std::vector<Received> got;
    const bool arrived = StepUntil(c, [&] {
      while (!c.Incoming.empty()) {
        std::unique_ptr<ServerMessage> m = std::move(c.Incoming.front());
        c.Incoming.pop_front();
        if (m->Type == server_kind::kPing) continue;
        m->Payload->Seek(0);
        got.push_back({m->Type, std::move(m->Payload)});
        if (got.back().Type == kind) return true;
      }
      return false;
    });
    EXPECT_TRUE(arrived) << "no kind " << int(kind);
    return got;
  }

  // Whatever arrives within a few rounds.
  std::vector<Received> Drain(TServerConnection& c) {
    std::vector<Received> got;
    for (int i = 0; i < 5; ++i) Step(c);
    while (!c.Incoming.empty()) {
      std::unique_ptr<ServerMessage> m = std::move(c.Incoming.front());
      c.Incoming.pop_front();
      if (m->Type == server_kind::kPing) continue;
      m->Payload->Seek(0);
      got.push_back({m->Type, std::move(m->Payload)});
    }
    return got;
  }

  static std::vector<uint8_t> Kinds(const std::vector<Received>& messages) {
    std::vector<uint8_t> kinds;
    for (const Received& m : messages) kinds.push_back(m.Type);
    return kinds;
  }

  // Selects the slot: the messages up to the map check.
  std::vector<Received> Select(TServerConnection& c, uint32_t slot = 0) {
    c.SendMessage(client_kind::kSelectCharacter, SelectCharacterPayload(slot));
    return Until(c, server_kind::kMapCheck);
  }

  // Answers the map check: the messages up to the go-ahead.
  std::vector<Received> AnswerMapCheck(TServerConnection& c, uint16_t map, bool have) {
    c.SendMessage(client_kind::kMapCheckAnswer, MapCheckAnswerPayload({map, have}));
    return Until(c, server_kind::kMapGoAhead);
  }

  // What arrived after the go-ahead (the NPC id width, the objects in sight) is returned.
  std::vector<Received> Acknowledge(TServerConnection& c) {
    c.SendMessage(client_kind::kMapGoAheadAck, NewPayload());
    return Drain(c);
  }

  // A new account with one character, in the game on `c` and free to walk.
  void EnterWithNewCharacter(TServerConnection& c, std::string_view account = "Alice",
                             std::string_view character = "Mary") {
    AccountAndLogIn(c, account, "secret1");
    ASSERT_EQ(CreateCharacter(c, {character}).Type, server_kind::kCharacterCreated);
    Enter(c, character);
  }

  // Selects slot 0 and goes through the map check with the map sent.
  void Enter(TServerConnection& c, std::string_view character) {
    std::vector<Received> entered = Select(c);
    ASSERT_EQ(Kinds(entered),
              (std::vector<uint8_t>{server_kind::kEnterGame, server_kind::kMapCheck}));
    const std::optional<MapCheck> check = ReadMapCheck(*entered[1].Payload);
    ASSERT_TRUE(check);
    AnswerMapCheck(c, check->Map, false);
    Acknowledge(c);
    ASSERT_NE(PlayerOf(character), nullptr);
    ASSERT_EQ(PlayerOf(character)->Phase, PlayerPhase::kPlaying);
  }

  // The connection playing the character, or 0.
  SessionId SessionOf(std::string_view character) {
    for (SessionId id : server->Sessions()) {
      const Player* player = world->Find(id);
      if (player && player->Character.Name == character) return id;
    }
    return 0;
  }
  const Player* PlayerOf(std::string_view character) { return world->Find(SessionOf(character)); }
  const Player* PlayerOf(SessionId id) { return world->Find(id); }

  void Walk(TServerConnection& c, uint8_t direction, bool moving, uint16_t x, uint16_t y) {
    c.SendMessage(client_kind::kWalk, WalkRequestPayload({direction, moving, x, y, 77}));
  }

  static constexpr int32_t kWoodenSword = 31;  // 1 x 3 cells, 105 tenths
  static constexpr int32_t kEventItem = 2;     // 1 x 1, 30 tenths
  uint64_t now = 1000;
  std::unique_ptr<TWorld> world;
};
