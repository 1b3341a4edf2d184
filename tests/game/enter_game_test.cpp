// Choosing a character: the welcome turns the selection screen into the game screen and fills
// the world's state; a welcome that does not read leaves nothing half built.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/view/game_screen.h"
#include "protocol/kinds.h"
#include "protocol/welcome.h"
#include "tests/game/screens_fixture.h"
#include "ui/chat_window.h"
#include "ui/edit.h"
#include "world/world.h"

namespace {

class EnterGameTest : public ScreensTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartClient());
    server->SetHandler(client_kind::kLogIn, [](TDevServer& s, SessionId id, TBitStream&) {
      ListedCharacter mira{"Mira", 7, {}};
      s.SendFrame(id, server_kind::kLoginAccepted, CharacterListBytes({mira}));
    });
    server->SetHandler(client_kind::kSelectCharacter,
                       [this](TDevServer& s, SessionId id, TBitStream&) {
                         TBitStream payload;
                         if (!corrupt) ASSERT_TRUE(WriteWelcome(payload, welcome));
                         std::vector<uint8_t> bytes = payload.ReadAll();
                         if (corrupt) bytes = {0x12, 0x34};
                         s.SendFrame(id, server_kind::kEnterGame, bytes);
                       });
    welcome.Name = "Mira";
    welcome.Level = 7;
    welcome.Hp = 80;
    welcome.HpMax = 100;
    welcome.X = 12;
    welcome.Y = 30;
    welcome.Direction = 2;
    welcome.Pose = 3;
    welcome.NpcIdBits = 14;
    welcome.Items = {{1, 2, 0}, {2, 3, 5}};
    welcome.News = {{true, "The well is open again."}};
  }

  void LogInAndChoose() {
    ClickCentre(Screens().Start.Buttons[1]);
    ASSERT_TRUE(PassUntil([&] { return Screens().Login.Standard->Visible; }));
    Type("alice");
    ClickCentre(Screens().Login.Password);
    Type("secret1");
    PressKey(13);
    ASSERT_TRUE(PassUntil([&] { return Screens().CharacterScreenVisible(); }));
    ClickCentre(Screens().Characters.Slots[0].Login);
  }

  std::string ChatLogText() {
    std::ifstream in(user / "chatlog.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  WelcomeMessage welcome;
  bool corrupt = false;
};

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
  ASSERT_EQ(world.Player.Items.size(), 1u);  // the stack at place 0 is not in the grid
  EXPECT_EQ(world.Player.Items[0].Type, 2);
  EXPECT_EQ(world.Widths.CurrentNPCIDBits, 14);
  ASSERT_TRUE(world.MainChar.has_value());
  EXPECT_EQ(world.MainChar->X, 12);
  EXPECT_EQ(world.MainChar->Y, 30);
  EXPECT_EQ(world.MainChar->Look.Direction, 3);
  EXPECT_TRUE(world.MainChar->Seated);  // pose 3 is a chair, like 2
  EXPECT_NE(ChatLogText().find("Login with Mira"), std::string::npos);

  // Losing the connection leads back to the start and empties the world.
  server->Drop(Session());
  ASSERT_TRUE(PassUntil([&] { return OpenNotice() != nullptr; }));
  CloseNotice();
  EXPECT_FALSE(client->View->Visible());
  EXPECT_FALSE(client->State->InGame);
  EXPECT_FALSE(client->State->MainChar.has_value());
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
