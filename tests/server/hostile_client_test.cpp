// Clients past the server's limits: a flood of moves, chat lines or malformed frames, a
// frame that cannot be cut, too many connections from one address, a connection that never
// says hello, a reader that falls behind. Each is disconnected with one log line naming why,
// while a player beside it goes on playing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "library/log.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"
#include "server/net/rate_limit.h"
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Collects the server's warnings while it lives.
class LogCollector {
 public:
  LogCollector() {
    previous = SetLogSink([this](LogLevel level, std::string_view category, std::string_view text) {
      if (level >= LogLevel::kWarning && category == "server") lines.emplace_back(text);
    });
  }
  ~LogCollector() { SetLogSink(std::move(previous)); }
  size_t Count(const std::string& part) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line.find(part) != std::string::npos;
    }));
  }
  std::vector<std::string> lines;

 private:
  LogSink previous;
};

TEST(RateLimitTest, BurstThenTheAverageRate) {
  struct Event {
    uint64_t At;
    bool Allowed;
  };
  struct Case {
    const char* Name;
    uint32_t PerSecond, Burst;
    std::vector<Event> Events;
  };
  const Case cases[] = {
      {"a burst of three, then one every 500 ms",
       2,
       3,
       {{0, true}, {0, true}, {0, true}, {0, false}, {499, false}, {500, true}, {500, false}}},
      {"a long pause fills the bucket to its burst and no further",
       2,
       3,
       {{0, true},
        {0, true},
        {0, true},
        {1u << 30, true},
        {1u << 30, true},
        {1u << 30, true},
        {1u << 30, false}}},
      {"a clock that goes back refills nothing",
       1,
       1,
       {{5000, true}, {4000, false}, {4999, false}, {6000, true}}},
      {"fractions of an event add up", 3, 1, {{0, true}, {333, false}, {334, true}}},
      {"no limit", 0, 0, {{0, true}, {0, true}, {0, true}, {0, true}}},
  };
  for (const Case& c : cases) {
    TRateLimit limit(c.PerSecond, c.Burst);
    for (size_t i = 0; i < c.Events.size(); ++i) {
      EXPECT_EQ(limit.Allow(c.Events[i].At), c.Events[i].Allowed) << c.Name << ", event " << i;
    }
  }
}

// Mary plays as a player does; Tomas, in sight of her, misbehaves.
class HostileClientTest : public LivingWorldTest {
 protected:
  // The server's own limits, on the test's clock: a flood comes at one instant.
  ServerOptions Options() override {
    ServerOptions options = LivingWorldTest::Options();
    const ServerOptions defaults;
    options.MaxMessagesPerSecond = defaults.MaxMessagesPerSecond;
    options.MaxChatLinesPerSecond = defaults.MaxChatLinesPerSecond;
    return options;
  }

  void SetUp() override {
    LivingWorldTest::SetUp();
    if (HasFatalFailure()) return;
    Build();
    tomas = MakeClient();
    Join(*client, mary_eyes, "Alice", "Mary");
    Join(*tomas, tomas_eyes, "Bertram", "Tomas");
    Look(*client, mary_eyes);
    tomas_session = SessionOf("Tomas");
    ASSERT_NE(tomas_session, 0u);
  }

  // Bytes straight onto Tomas's socket, scrambled as his client would, whatever they hold.
  void TomasWrites(std::vector<uint8_t> bytes) {
    tomas->Flush();
    AddKeystream(bytes.data(), bytes.size(), &tomas->SendGenA, tomas->ServerGen.get(),
                 &tomas->SendGenB);
    ASSERT_EQ(send(tomas->Socket->Handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }

  // Mary takes a step and says something, at a player's pace; both must go through.
  void MaryPlays(const std::string& line) {
    const uint16_t x = PlayerOf("Mary")->Character.X;
    StepOf(*client, "Mary", x < 20 ? 1 : 4);
    EXPECT_EQ(PlayerOf("Mary")->Character.X, x < 20 ? x + 1 : x - 1);
    now += 2000;
    Say(*client, line);
  }

  std::unique_ptr<TServerConnection> tomas;
  Eyes mary_eyes, tomas_eyes;
  SessionId tomas_session = 0;
};

TEST_F(HostileClientTest, AFloodingClientIsDisconnectedAndThePlayerBesideItGoesOn) {
  auto frames = [](uint8_t kind, int count, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) AppendClientFrame(kind, payload.data(), payload.size(), bytes);
    return bytes;
  };
  std::vector<uint8_t> steps;
  for (int i = 0; i < 200; ++i) {
    const auto payload = WalkRequestPayload({uint8_t(i % 2 ? 4 : 1), true, 2, 1, 9})->ReadAll();
    AppendClientFrame(client_kind::kWalk, payload.data(), payload.size(), steps);
  }
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Logged;
  };
  const Case cases[] = {
      {"moves", steps, "messages a second"},
      {"chat lines", frames(client_kind::kChat, 20, ChatRequestPayload("buy gold")->ReadAll()),
       "chat lines a second"},
      {"malformed frames", frames(client_kind::kWalk, 200, {0xFF}), "messages a second"},
      {"a frame whose length lies in its header", {client_kind::kWalk, 2, 0}, "inside its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LogCollector log;
    MaryPlays("before");
    // Mary's next step goes out in the same round as the flood.
    now += 500;
    const uint16_t x = PlayerOf("Mary")->Character.X;
    Walk(*client, 1, true, x + 1, PlayerOf("Mary")->Character.Y);
    client->Flush();
    TomasWrites(c.Bytes);
    for (int i = 0; i < 20 && PlayerOf("Tomas"); ++i) Step(*tomas);
    EXPECT_EQ(PlayerOf("Tomas"), nullptr);
    EXPECT_EQ(PlayerOf("Mary")->Character.X, x + 1);
    EXPECT_EQ(log.Count("client " + std::to_string(tomas_session) + " from 127.0.0.1 disconnected"),
              1u);
    EXPECT_EQ(log.Count(c.Logged), 1u) << testing::PrintToString(log.lines);
    // Mary saw Tomas leave and nothing else went wrong for her.
    const Lines seen = Look(*client, mary_eyes);
    EXPECT_EQ(Only(seen, "15 "), (Lines{"15 Tomas"})) << testing::PrintToString(seen);
    EXPECT_TRUE(Only(seen, "30 ").empty()) << "Mary was put back";
    MaryPlays("after");
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);

    // Tomas comes back for the next case.
    joined.erase(std::find(joined.begin(), joined.end(), tomas.get()));
    tomas = MakeClient();
    Handshake(*tomas);
    ASSERT_EQ(LogIn(*tomas, "Bertram", "secret1").Type, server_kind::kLoginAccepted);
    tomas_eyes = Eyes();
    Select(*tomas);
    AnswerMapCheck(*tomas, kMeadow, true);
    tomas_eyes.Take(Acknowledge(*tomas));
    joined.push_back(tomas.get());
    Look(*client, mary_eyes);
    tomas_session = SessionOf("Tomas");
    ASSERT_NE(tomas_session, 0u);
  }
}

TEST_F(HostileClientTest, APlayersOwnPaceNeverReachesTheLimits) {
  LogCollector log;
  // Two minutes of walking back and forth, chatting every two seconds and pinging.
  for (int i = 0; i < 60; ++i) {
    MaryPlays("line " + std::to_string(i));
    client->SendMessage(client_kind::kPing, nullptr);
    Step(*client);
  }
  EXPECT_TRUE(client->IsConnected());
  EXPECT_NE(PlayerOf("Mary"), nullptr);
  EXPECT_EQ(log.Count("disconnected"), 0u) << testing::PrintToString(log.lines);
}

// Limits of the connection itself, on a clock the test moves.
class ConnectionLimitTest : public LoopbackTest {
 protected:
  ServerOptions Options() override {
    ServerOptions options = LoopbackTest::Options();
    options.MaxConnectionsPerAddress = 3;
    options.HandshakeTimeoutMs = 10000;
    options.WriteStallTimeoutMs = 30000;
    options.MaxPendingOutput = 1u << 20;
    return options;
  }

  void SetUp() override {
    LoopbackTest::SetUp();
    if (HasFatalFailure()) return;
    server->NowMs = [this] { return now; };
  }

  // Closed when the test ends.
  int RawSocket() {
    const int s = LoopbackTest::RawSocket();
    sockets.push_back(s);
    return s;
  }

  // Whether the server closed the socket (it reads the end of the stream).
  static bool ClosedByServer(int s) {
    pollfd p = {s, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) return false;
    char byte;
    return recv(s, &byte, 1, MSG_DONTWAIT) == 0;
  }

  void PumpFor(int rounds) {
    for (int i = 0; i < rounds; ++i) server->Pump(2);
  }

  void TearDown() override {
    for (int s : sockets) close(s);
  }

  uint64_t now = 1000;
  std::vector<int> sockets;
  LogCollector log;
};

TEST_F(ConnectionLimitTest, OneAddressMayHoldOnlySoManyConnections) {
  for (int i = 0; i < 3; ++i) RawSocket();
  PumpFor(5);
  const int fourth = RawSocket();
  PumpFor(5);
  EXPECT_EQ(server->Sessions().size(), 3u);
  EXPECT_TRUE(ClosedByServer(fourth));
  EXPECT_EQ(log.Count("connection from 127.0.0.1 refused"), 1u)
      << testing::PrintToString(log.lines);
  // One closes: there is room again.
  close(sockets[0]);
  sockets.erase(sockets.begin());
  PumpFor(5);
  EXPECT_EQ(server->Sessions().size(), 2u);
  const int again = RawSocket();
  PumpFor(5);
  EXPECT_EQ(server->Sessions().size(), 3u);
  EXPECT_FALSE(ClosedByServer(again));
}

TEST_F(ConnectionLimitTest, AConnectionThatNeverSaysHelloIsDropped) {
  const int silent = RawSocket();
  PumpFor(3);
  Handshake(*client);
  const SessionId player = last_session;
  now += 9999;
  PumpFor(2);
  EXPECT_EQ(server->Sessions().size(), 2u);
  now += 1;
  PumpFor(2);
  EXPECT_EQ(server->Sessions(), std::vector<SessionId>{player});
  EXPECT_TRUE(ClosedByServer(silent));
  EXPECT_EQ(log.Count("no hello within 10000 ms"), 1u) << testing::PrintToString(log.lines);
}

TEST_F(ConnectionLimitTest, AReaderThatFallsBehindIsDropped) {
  // Past the pending output allowed: at once.
  const SessionId detached = server->AddDetachedSession();
  Handshake(*client);
  const SessionId player = last_session;
  {
    RN_Gen a, b;
    a.Seed(kSendSeedA);
    b.Seed(kSendSeedB);
    std::vector<uint8_t> hello;
    const auto payload = WriteHello(Hello())->ReadAll();
    AppendClientFrame(client_kind::kHello, payload.data(), payload.size(), hello);
    AddKeystream(hello.data(), hello.size(), &a, nullptr, &b);
    ASSERT_TRUE(server->ReceiveBytes(detached, hello.data(), hello.size()));
  }
  const std::vector<uint8_t> big(60000, 7);
  for (int i = 0; i < 100 && server->Find(detached) && !server->Find(detached)->Dropping; ++i) {
    server->SendFrame(detached, server_kind::kServerText, big);
  }
  EXPECT_EQ(log.Count("left more than 1048576 bytes unread"), 1u);
  PumpFor(1);
  EXPECT_EQ(server->Find(detached), nullptr);

  // A socket that takes nothing for the stall time: the player's client stops reading.
  for (int i = 0; i < 400 && server->Find(player)->StalledSince == 0; ++i) {
    server->SendFrame(player, server_kind::kServerText, big);
    server->Pump(0);
  }
  ASSERT_NE(server->Find(player)->StalledSince, 0u) << "the socket never filled up";
  now += 29999;
  PumpFor(1);
  EXPECT_NE(server->Find(player), nullptr);
  now += 1;
  PumpFor(1);
  EXPECT_EQ(server->Find(player), nullptr);
  EXPECT_EQ(log.Count("read nothing for 30000 ms"), 1u) << testing::PrintToString(log.lines);
}

}  // namespace
