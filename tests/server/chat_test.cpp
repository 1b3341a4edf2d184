// Chat on the dev server: local speech to those in sight, the global channel, whispers,
// the channels that do not exist yet, commands and the per-connection line limit.
#include "library/log.h"
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Three clients join and chat with a sight radius of 3. Lena then takes four steps with direction
// 1 while Mary and Tomas stay put. SetUp ends by draining every client's lines, so each test's
// first Look returns only what that test caused.
class ChatTest : public LivingWorldTest {
 protected:
  void SetUp() override {
    LivingWorldTest::SetUp();
    // Building and joining rely on the base set-up, so a fatal failure there stops this one.
    if (HasFatalFailure()) return;
    WorldOptions options = Calm();
    // Four steps are enough to take Lena past radius 3, while Tomas, who never moves, still hears
    // Mary's local lines.
    options.SightRadius = 3;
    Build({}, {}, options);
    tomas = MakeClient();
    lena = MakeClient();
    Join(*client, mary_eyes, "Alice", "Mary");
    Join(*tomas, tomas_eyes, "Bertram", "Tomas");
    Join(*lena, lena_eyes, "Carla", "Lena");
    // Lena walks out of sight.
    for (int i = 0; i < 4; ++i) StepOf(*lena, "Lena", 1);
    // Draining the join and walk messages here keeps them out of the first expectation of every
    // test.
    for (auto [c, eyes] : {std::pair{client.get(), &mary_eyes},
                           {tomas.get(), &tomas_eyes},
                           {lena.get(), &lena_eyes}}) {
      Look(*c, *eyes);
    }
  }

  std::unique_ptr<TServerConnection> tomas, lena;
  Eyes mary_eyes, tomas_eyes, lena_eyes;
};

TEST_F(ChatTest, LocalGlobalAndWhisperReachTheirListeners) {
  Say(*client, "hello there");
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"16 Mary: hello there"}));
  EXPECT_TRUE(Look(*lena, lena_eyes).empty());
  // The speaker gets no echo of her own local line.
  EXPECT_TRUE(Look(*client, mary_eyes).empty());

  // Control characters are dropped.
  Say(*client, "hel\x01lo");
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"16 Mary: hello"}));

  // Both prefixes lead to the same global line. It reaches Lena although she is out of sight, and
  // Mary again gets no echo.
  for (const char* global : {"~Market at noon", "%Market at noon"}) {
    Say(*client, global);
    EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"18 1 Mary: Market at noon"}));
    EXPECT_EQ(Look(*lena, lena_eyes), (Lines{"18 1 Mary: Market at noon"}));
    EXPECT_TRUE(Look(*client, mary_eyes).empty());
  }

  // Four lines have been said so far, and four is the most one window lets through (see the limit
  // test). Without moving to the next window, the whisper would be dropped.
  now += 2000;
  Say(*client, "!lena meet me at the well");
  EXPECT_EQ(Look(*lena, lena_eyes), (Lines{"17 Mary: meet me at the well"}));
  EXPECT_TRUE(Look(*tomas, tomas_eyes).empty());
  // An unknown whisper target is answered to the sender alone, with a line naming that target.
  Say(*client, "!Nobody hello");
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"33 Nobody code 0"}));
}

TEST_F(ChatTest, ChannelsThatDoNotExistAndCommandsAnswerTheSender) {
  struct Case {
    const char* Line;
    const char* Answer;
  };
  const Case cases[] = {
      {"'anyone?", "104 You are not in a party."},
      {"&guild hello", "105 3"},
      {"#loc", "104 You stand in Meadow (map 1) at 1, 1."},
      {"$s 1 1 1", "104 Tile 1, 1: open ground, Mary, Tomas."},
      {"$s 1 99 1", "104 There is no such tile."},
      {"$w 1 20 5", "104 Only game masters may use that command."},
      {"@dance", "104 There is no such command. Type #usage for help."},
      {"!lena", "104 To whisper, write !Name and your message."},
  };
  // Each case moves the clock by 2000 so that no case line hits the window limit. Tomas hearing
  // nothing shows that every answer goes to the sender only.
  for (const Case& c : cases) {
    now += 2000;
    Say(*client, c.Line);
    EXPECT_EQ(Look(*client, mary_eyes), (Lines{c.Answer})) << c.Line;
    EXPECT_TRUE(Look(*tomas, tomas_eyes).empty()) << c.Line;
  }
  // The refused "$w" command left Mary where she was.
  EXPECT_EQ(PlayerOf("Mary")->Character.X, 1);
  now += 2000;
  Say(*client, "#usage");
  EXPECT_EQ(Only(Look(*client, mary_eyes), "104 Chat:").size(), 1u);
}

TEST_F(ChatTest, LinesPastTheLimitAreDroppedWithOneWarning) {
  std::vector<std::string> logged;
  // The sink records every log text. It is put back before the expectations, and before the later
  // "again" line, so nothing else logs into the vector.
  LogSink previous = SetLogSink(
      [&](LogLevel, std::string_view, std::string_view text) { logged.emplace_back(text); });
  for (int i = 0; i < 7; ++i) Say(*client, "line " + std::to_string(i));
  const Lines heard = Look(*tomas, tomas_eyes);
  const Lines told = Look(*client, mary_eyes);
  SetLogSink(std::move(previous));
  EXPECT_EQ(heard,
            (Lines{"16 Mary: line 0", "16 Mary: line 1", "16 Mary: line 2", "16 Mary: line 3"}));
  EXPECT_EQ(told, (Lines{"105 0"}));
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& l) { return l.find("chat") != l.npos; }),
            1);
  // The next window lets lines through again.
  now += 2000;
  Say(*client, "again");
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"16 Mary: again"}));
}

}  // namespace
