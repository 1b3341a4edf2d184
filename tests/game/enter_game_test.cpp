// Choosing a character: the welcome turns the selection screen into the game screen and fills
// the world's state; a welcome that does not read leaves nothing half built.

#include <gtest/gtest.h>

#include "game/view/game_screen.h"
#include "protocol/kinds.h"
#include "protocol/welcome.h"
#include "tests/game/enter_game_fixture.h"
#include "ui/chat_window.h"
#include "ui/edit.h"
#include "world/world.h"

namespace {

TEST_F(EnterGameTest, TheWelcomeShowsTheGameScreenAndFillsTheWorld) {
  LogInAndChoose();
  ASSERT_TRUE(PassUntil([&] { return client->View->Visible(); }));
  EXPECT_TRUE(Screens().GameScreenVisible());
  EXPECT_FALSE(Screens().Characters.Panel->Visible);
  EXPECT_FALSE(Screens().Start.Background->Visible);
  ASSERT_TRUE(PassUntil([&] { return received.count(client_kind::kReady) == 1; }));

  const World& world = *client->State;
  EXPECT_TRUE(world.InGame);
  EXPECT_EQ(world.Player.Level, 7u);
  EXPECT_EQ(world.Player.HpMax, 100u);
  ASSERT_EQ(world.Inventory.Stacks().size(), 1u);  // the stack at place 0 is not in the grid
  EXPECT_EQ(world.Inventory.Stacks()[0].ItemType, 2);
  EXPECT_EQ(world.Widths.CurrentNPCIDBits, 14);
  ASSERT_TRUE(world.MainChar != nullptr);
  EXPECT_EQ(world.MainChar->Pos().X, 12);
  EXPECT_EQ(world.MainChar->Pos().Y, 30);
  EXPECT_EQ(world.MainChar->Look.Direction, 3);
  EXPECT_TRUE(world.MainChar->Seated);  // pose 3 is a chair, like 2
  EXPECT_NE(ChatLogText().find("Login with Mira"), std::string::npos);

  // Losing the connection leads back to the start and empties the world.
  server->Drop(Session());
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  CloseNotice();
  EXPECT_FALSE(client->View->Visible());
  EXPECT_FALSE(client->State->InGame);
  EXPECT_FALSE(client->State->MainChar != nullptr);
  EXPECT_TRUE(Screens().Start.Root->Visible);
}

TEST_F(EnterGameTest, AWelcomeThatDoesNotReadEndsTheConnectionAndKeepsTheStartScreens) {
  corrupt = true;
  LogInAndChoose();
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  EXPECT_EQ(NoticeTitle(), "Lost connection");
  EXPECT_FALSE(client->View->Visible());
  EXPECT_FALSE(client->State->InGame);
  EXPECT_FALSE(client->ServerConnection->IsConnected());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("kind 12"), std::string::npos);
}

}  // namespace
