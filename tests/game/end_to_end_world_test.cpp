// Into the world against the dev server's real world (the committed maps, SQLite in memory):
// the client chooses a character, receives the town once and keeps it, takes it from its
// cache the next time, and is moved by the server to another map, which it then draws.

#include <memory>
#include <string>
#include <vector>

#include "game/view/game_screen.h"
#include "library/frame_buffer.h"
#include "protocol/map_messages.h"
#include "protocol/server_connection.h"
#include "protocol/walk_request.h"
#include "server/content/map_content.h"
#include "server/login/login_flow.h"
#include "server/login/password_hash.h"
#include "server/store/account_store.h"
#include "server/world/world.h"
#include "tests/game/screens_fixture.h"
#include "world/world.h"

namespace {

class EndToEndWorldTest : public ScreensTest {
 protected:
  void SetUp() override {
    std::string error;
    store = TAccountStore::Open(":memory:", &error);
    ASSERT_NE(store, nullptr) << error;
    auto loaded = LoadMaps(std::string(MORVANE_CONTENT_DIR) + "/maps");
    ASSERT_TRUE(std::holds_alternative<std::vector<ServerMap>>(loaded));
    maps = std::get<std::vector<ServerMap>>(loaded);
    LoginFlowOptions options;
    options.HashCost = PasswordHashCost::Minimum();
    flow = std::make_unique<TLoginFlow>(*server, *store, options);
    world = std::make_unique<TWorld>(*server, *store, maps, WorldOptions{});
    flow->EnterGame = [this](SessionId id, int64_t account, const CharacterRecord& c) {
      world->Enter(id, account, c);
    };
    flow->InGame = [this](SessionId id) { return world->InGame(id); };
    flow->CharacterInGame = [this](int64_t c) { return world->CharacterInGame(c); };
    flow->PrepareNewCharacter = [this](CharacterRecord& c) { world->PrepareNewCharacter(c); };

    const std::optional<std::string> hash = HashPassword("secret1", PasswordHashCost::Minimum());
    ASSERT_TRUE(hash);
    ASSERT_EQ(
        store->CreateAccount({"alice", *hash, "Alice Doe", "Springfield", "a@b.org"}, &account),
        StoreResult::kOk);
    CharacterRecord mira;
    mira.Name = "Mira";
    world->PrepareNewCharacter(mira);
    ASSERT_EQ(store->CreateCharacter(account, mira, 3, &character), StoreResult::kOk);
    ASSERT_TRUE(StartClient());
  }
  void TearDown() override {
    client.reset();  // the client leaves before the world saves its players
    world.reset();
    flow.reset();
  }

  void LogInAndEnter() {
    LogInAndChoose();
    ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
    // The placement and the go-ahead follow the map check.
    ASSERT_TRUE(PassUntil([&] { return received.count(client_kind::kMapGoAheadAck) == 1; }, 600));
    ASSERT_TRUE(State().GroundReady && !State().WalkFrozen);
  }
  int MapAnswers(bool have) {
    int count = 0;
    for (const auto& bytes : received[client_kind::kMapCheckAnswer]) {
      TBitStream p(0, 8, 8);
      p.WriteBlock(bytes.data(), bytes.size());
      p.Seek(0);
      const auto answer = ReadMapCheckAnswer(p);
      if (answer && answer->Have == have) ++count;
    }
    return count;
  }
  // How many pixels of the world area are not black.
  int DrawnPixels() {
    Draw();
    int drawn = 0;
    const TDrawingInterface& surface = *client->Screen->Surface;
    for (int y = 0; y < 300; y += 4) {
      for (int x = 0; x < 640; x += 4) drawn += surface.GetPixel(x, y) != 0 ? 1 : 0;
    }
    return drawn;
  }
  World& State() { return *client->State; }
  const ServerMap& Town() {
    for (const ServerMap& map : maps) {
      if (map.Start) return map;
    }
    return maps.front();
  }

  std::unique_ptr<TAccountStore> store;
  std::unique_ptr<TLoginFlow> flow;
  std::unique_ptr<TWorld> world;
  std::vector<ServerMap> maps;
  int64_t account = 0, character = 0;
};

TEST_F(EndToEndWorldTest, TheTownIsFetchedOnceThenTakenFromTheCacheAndAnExitLeadsOn) {
  LogInAndEnter();
  const ServerMap& town = Town();
  EXPECT_EQ(State().CurrentMapID, town.Id);
  EXPECT_EQ(State().CurrentMap->Width(), town.Tiles.Width);
  EXPECT_EQ(State().MainChar->Pos().X, town.Start->first);
  EXPECT_EQ(State().MainChar->Pos().Y, town.Start->second);
  EXPECT_EQ(MapAnswers(false), 1);
  EXPECT_GT(DrawnPixels(), 10000 / 2);

  // Next time the town comes from mapcache.dat.
  client.reset();
  received.clear();
  ASSERT_TRUE(StartClient());
  LogInAndEnter();
  EXPECT_EQ(MapAnswers(true), 1);
  EXPECT_EQ(MapAnswers(false), 0);

  // Step onto an exit from the tile beside it: the server leads to the exit's map.
  const MapExit& exit = town.Exits.front();
  // The server saves the leaving character: the edit must come after that save.
  client.reset();
  received.clear();
  for (int i = 0; i < 400 && world->CharacterInGame(character); ++i) server->Pump(5);
  ASSERT_FALSE(world->CharacterInGame(character));
  world->WaitForStore();
  server->Pump(1);
  std::optional<CharacterRecord> record = store->LoadCharacter(character);
  ASSERT_TRUE(record);
  const int dx[] = {1, 0, 0, -1}, dy[] = {0, -1, 1, 0};
  int from = -1;
  for (int d = 0; d < 4 && from < 0; ++d) {
    const int x = exit.X - dx[d], y = exit.Y - dy[d];
    if (town.IsWalkable(x, y) && town.ExitAt(x, y) == nullptr) from = d;
  }
  ASSERT_GE(from, 0) << "no walkable tile beside the exit";
  record->Map = town.Id;
  record->X = static_cast<uint16_t>(exit.X - dx[from]);
  record->Y = static_cast<uint16_t>(exit.Y - dy[from]);
  ASSERT_TRUE(store->SaveCharacter(*record));
  ASSERT_TRUE(StartClient());
  LogInAndEnter();
  clock->Advance(1000);
  client->ServerConnection->SendMessage(
      client_kind::kWalk,
      WalkRequestPayload({static_cast<uint8_t>(from + 1), true, exit.X, exit.Y, 1}));
  ASSERT_TRUE(PassUntil([&] { return State().CurrentMapID == exit.TargetMap; }, 600));
  ASSERT_TRUE(PassUntil([&] { return State().GroundReady && !State().WalkFrozen; }, 600));
  EXPECT_EQ(State().MainChar->Pos().X, exit.TargetX);
  EXPECT_EQ(State().MainChar->Pos().Y, exit.TargetY);
  EXPECT_GT(DrawnPixels(), 10000 / 2);
}

}  // namespace
