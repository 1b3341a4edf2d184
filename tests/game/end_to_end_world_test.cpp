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
#include "tests/game/world_server_fixture.h"
#include "world/world.h"

namespace {

class EndToEndWorldTest : public WorldServerTest {};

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
