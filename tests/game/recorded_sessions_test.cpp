// Recorded sessions of the whole client against the dev server's world, kept in sessions/ as
// regression fixtures: each plays back through a fresh headless client, which must send
// exactly the frames it sent when it was recorded. MORVANE_UPDATE_SESSIONS=1 records them anew
// (and then replays what it recorded).

#include <cstdlib>
#include <functional>
#include <string>

#include "app/replay_session.h"
#include "app/session_recorder.h"
#include "tests/game/world_server_fixture.h"
#include "world/npc.h"
#include "world/pc.h"

namespace {

class RecordedSessionsTest : public WorldServerTest {
 protected:
  void SetUp() override {
    start_client = false;
    WorldServerTest::SetUp();
  }

  static std::string FixturePath(const std::string& name) {
    return std::string(MORVANE_SESSIONS_DIR) + "/" + name + ".mvs";
  }

  // Plays `play` against the server with the client recording into the fixture, when asked;
  // `prepare` sets the server's world up before the client starts.
  void RecordWhenUpdating(const std::string& name, const std::function<void()>& play,
                          const std::function<void()>& prepare = {}) {
    const char* update = std::getenv("MORVANE_UPDATE_SESSIONS");
    if (update == nullptr || std::string(update) != "1") return;
    if (prepare) prepare();
    ASSERT_TRUE(StartClient());
    BindServerClock();
    ASSERT_TRUE(client->StartRecording(FixturePath(name)));
    play();
    ASSERT_NE(client->Recorder, nullptr);
    for (int i = 0; i < 20; ++i) Pass();
    client->Recorder.reset();
  }

  static ::Session Load(const std::string& name) {
    ::Session session;
    std::string error;
    EXPECT_TRUE(ReadSessionFile(FixturePath(name), session, error))
        << error << " (MORVANE_UPDATE_SESSIONS=1 records it)";
    return session;
  }

  static ReplayOutcome Replay(const ::Session& session) {
    return ReplaySession(session, MORVANE_BUILT_ARCHIVES);
  }

  static size_t Count(const ::Session& session, SessionEvent event, uint8_t code) {
    size_t count = 0;
    for (const SessionRecord& r : session.Records) count += r.Event == event && r.Code == code;
    return count;
  }

  // A direction in which the tiles after the town's start are open ground.
  int OpenDirection() {
    const ServerMap& town = Town();
    for (int d = 1; d <= 4; ++d) {
      bool open = true;
      for (int i = 1; i <= 4 && open; ++i) {
        const int x = town.Start->first + kDx[d] * i, y = town.Start->second + kDy[d] * i;
        open = town.IsWalkable(x, y) && town.ExitAt(x, y) == nullptr;
      }
      if (open) return d;
    }
    return 0;
  }
};

TEST_F(RecordedSessionsTest, EnteringTheWorldReplays) {
  RecordWhenUpdating("entering", [&] { LogInAndEnter(); });
  const ::Session session = Load("entering");
  // Log-in, the character chosen, the map asked for and the go-ahead answered.
  EXPECT_EQ(Count(session, SessionEvent::kSent, client_kind::kLogIn), 1u);
  EXPECT_EQ(Count(session, SessionEvent::kSent, client_kind::kSelectCharacter), 1u);
  EXPECT_EQ(Count(session, SessionEvent::kSent, client_kind::kMapGoAheadAck), 1u);
  const ReplayOutcome outcome = Replay(session);
  EXPECT_TRUE(outcome.Passed) << outcome.Failure;
}

TEST_F(RecordedSessionsTest, WalkingReplays) {
  RecordWhenUpdating("walking", [&] {
    LogInAndEnter();
    const int d = OpenDirection();
    ASSERT_NE(d, 0) << "no open street from the town's start";
    const int x = State().MainChar->Pos().X + 3 * kDx[d];
    const int y = State().MainChar->Pos().Y + 3 * kDy[d];
    HoldKey(kArrowFor[d], true);
    ASSERT_TRUE(PassUntil(
        [&] { return State().MainChar->Pos().X == x && State().MainChar->Pos().Y == y; }, 1200));
    HoldKey(kArrowFor[d], false);
    ASSERT_TRUE(PassUntil([&] { return !State().MainChar->Walking; }));
  });
  const ::Session session = Load("walking");
  EXPECT_GE(Count(session, SessionEvent::kSent, client_kind::kWalk), 3u);
  const ReplayOutcome outcome = Replay(session);
  EXPECT_TRUE(outcome.Passed) << outcome.Failure;
}

TEST_F(RecordedSessionsTest, FightingReplays) {
  // Mira starts in the field beside a monster's spawn and swings at what comes next to her.
  auto place_in_the_field = [&] { PlaceInTheField(); };
  auto fight = [&] {
    LogInAndEnter();
    for (int round = 0; round < 2000 && received[client_kind::kAttack].size() < 3; ++round) {
      ZO_PC& mira = *State().MainChar;
      const int d = AdjacentMonster();
      if (d == 0 || mira.Walking || mira.Attacking) {
        Pass();
        continue;
      }
      if (mira.Look.Direction != d) PressKey(kArrowFor[d]);
      PressKey(kVkCtrl);
      PassUntil([&] { return !State().MainChar->Attacking; }, 40);
    }
    ASSERT_GE(received[client_kind::kAttack].size(), 3u);
  };
  RecordWhenUpdating("fighting", fight, place_in_the_field);
  const ::Session session = Load("fighting");
  EXPECT_GE(Count(session, SessionEvent::kSent, client_kind::kAttack), 3u);
  const ReplayOutcome outcome = Replay(session);
  EXPECT_TRUE(outcome.Passed) << outcome.Failure;
}

// Changed handling shows as a replay that fails at the pass where the client's frames part
// from the recording: here the recordings are doctored as the handling of a message would
// change what the client does.
TEST_F(RecordedSessionsTest, AReplayFailsWhereTheClientsFramesDiffer) {
  struct Case {
    const char* what;
    const char* fixture;
    std::function<void(::Session&)> doctor;
    const char* failure;
  };
  auto first = [](::Session& s, SessionEvent event, uint8_t code) -> SessionRecord* {
    for (SessionRecord& r : s.Records) {
      if (r.Event == event && r.Code == code) return &r;
    }
    ADD_FAILURE() << "no such record";
    return nullptr;
  };
  const Case cases[] = {
      {"the log-in lists no character, so none is chosen", "entering",
       [&](::Session& s) {
         SessionRecord* accepted = first(s, SessionEvent::kReceived, server_kind::kLoginAccepted);
         if (accepted) accepted->Bytes = CharacterListBytes({});
       },
       "the client does not"},
      {"the map's go-ahead never comes, so the player stays put", "walking",
       [&](::Session& s) {
         std::erase_if(s.Records, [](const SessionRecord& r) {
           return r.Event == SessionEvent::kReceived && r.Code == server_kind::kMapGoAhead;
         });
       },
       "the client does not"},
      {"the client's walk request came out otherwise", "walking",
       [&](::Session& s) {
         SessionRecord* walk = first(s, SessionEvent::kSent, client_kind::kWalk);
         if (walk && !walk->Bytes.empty()) walk->Bytes[0] ^= 0x01;
       },
       "first different at byte 0"},
      {"one frame more than the client sends", "entering",
       [&](::Session& s) {
         SessionRecord* hello = first(s, SessionEvent::kSent, client_kind::kHello);
         if (hello) s.Records.insert(s.Records.begin() + (hello - s.Records.data()) + 1, *hello);
       },
       "the recording sends kind 2"},
  };
  for (const Case& c : cases) {
    ::Session session = Load(c.fixture);
    ASSERT_TRUE(Replay(session).Passed) << c.fixture;
    c.doctor(session);
    const ReplayOutcome outcome = Replay(session);
    EXPECT_FALSE(outcome.Passed) << c.what;
    EXPECT_NE(outcome.Failure.find(c.failure), std::string::npos)
        << c.what << ": " << outcome.Failure;
    EXPECT_EQ(outcome.Failure.find("pass "), 0u) << c.what << ": " << outcome.Failure;
  }
}

}  // namespace
