// The dev server: many clients, the handshake answers, pings, and clients that drop or
// misbehave.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "app/client.h"
#include "platform/headless/headless_platform.h"
#include "protocol/framing.h"
#include "protocol/keystream.h"
#include "protocol/kinds.h"
#include "tests/server/loopback_fixture.h"

namespace {

// The fixture's loopback server and client, plus a helper that pumps the server a fixed number of
// rounds.
class DevServerTest : public LoopbackTest {
 protected:
  void PumpFor(int rounds) {
    for (int i = 0; i < rounds; ++i) server->Pump(2);
  }
};

// Each of 20 clients is set to play so that its handshake runs through to the open state. Up to
// 400 rounds of flush, pump and poll must open them all, leaving one server session per client.
TEST_F(DevServerTest, ServesManyClientsAtOnce) {
  std::vector<std::unique_ptr<TServerConnection>> clients;
  for (int i = 0; i < 20; ++i) {
    clients.push_back(MakeClient());
    clients.back()->Connect("127.0.0.1");
    clients.back()->PendingConnectAction = kConnectToPlay;
  }
  auto all_open = [&] {
    for (auto& c : clients) {
      if (c->State != kStateOpen) return false;
    }
    return true;
  };
  for (int round = 0; round < 400 && !all_open(); ++round) {
    for (auto& c : clients) c->Flush();
    server->Pump(2);
    for (auto& c : clients) c->Poll();
  }
  ASSERT_TRUE(all_open());
  EXPECT_EQ(server->Sessions().size(), 20u);
}

// First the player's ping must get a ping answer. Then the server pings the client, and the
// client's connection handler must reply with a ping answer of its own.
TEST_F(DevServerTest, AnswersThePlayersPingAndPingsTheClient) {
  Handshake(*client);
  client->SendMessage(client_kind::kPing, nullptr);
  ASSERT_TRUE(StepUntil(*client, [&] { return !client->Incoming.empty(); }));
  EXPECT_EQ(client->Incoming[0]->Type, server_kind::kPingAnswer);
  // Clearing the queue lets the second half start from an empty queue.
  client->Incoming.clear();

  std::vector<uint8_t> answers;
  server->OnFrame = [&](SessionId, const ClientFrame& f) { answers.push_back(f.Type); };
  ASSERT_TRUE(server->SendFrame(last_session, server_kind::kPing, {}));
  ASSERT_TRUE(StepUntil(*client, [&] {
    // The client's messages are handled inside the step condition, so each step can pass the
    // server's ping on to the handler that answers it.
    client->WalkIncoming([&](ServerMessage& m) { HandleConnectionMessage(*client, m, {}); });
    return !answers.empty();
  }));
  EXPECT_EQ(answers[0], client_kind::kPingAnswer);
}

// A server reporting version 1.2.3 replaces the fixture's server. After handling the refusal, the
// client must be disconnected with an empty queue and no pending action, and it must show one
// notice in which minor and patch appear as three digits: 1.002.003.
TEST_F(DevServerTest, RefusesAnotherVersionWithItsOwn) {
  ServerOptions options;
  options.Port = 0;
  options.VersionMajor = 1;
  options.VersionMinor = 2;
  options.VersionPatch = 3;
  server = std::make_unique<TDevServer>(options);
  ASSERT_TRUE(server->Start());
  client = MakeClient();
  client->Connect("127.0.0.1");
  client->PendingConnectAction = kConnectToPlay;
  ASSERT_TRUE(StepUntil(*client, [&] { return !client->Incoming.empty(); }));
  client->WalkIncoming([&](ServerMessage& m) { HandleConnectionMessage(*client, m, {}); });
  EXPECT_FALSE(client->IsConnected());
  EXPECT_TRUE(client->Incoming.empty());
  EXPECT_EQ(client->PendingConnectAction, kConnectForNothing);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0],
            "Client outdated|The client you are using is outdated.\nThe server software version "
            "is 1.002.003");
}

// After the client disconnects, the server is pumped up to 100 times until OnDropped fires. That
// callback must fire exactly once, for the client's session, and the session list must end up
// empty.
TEST_F(DevServerTest, NoticesADroppedClient) {
  std::vector<SessionId> dropped;
  server->OnDropped = [&](SessionId id) { dropped.push_back(id); };
  Handshake(*client);
  client->Disconnect(false);
  for (int i = 0; i < 100 && dropped.empty(); ++i) server->Pump(5);
  EXPECT_EQ(dropped, std::vector<SessionId>{last_session});
  EXPECT_TRUE(server->Sessions().empty());
}

// The clock is fixed at 5000 ms before Start, so the handshake happens at 5000. At 5999, with 999
// ms of silence, the session stays. At 6000, with the full 1000 ms timeout, it is dropped.
TEST_F(DevServerTest, DropsASilentClient) {
  ServerOptions options;
  options.Port = 0;
  options.IdleTimeoutMs = 1000;
  server = std::make_unique<TDevServer>(options);
  uint64_t now = 5000;
  server->NowMs = [&] { return now; };
  ASSERT_TRUE(server->Start());
  client = MakeClient();
  Handshake(*client);
  now += 999;
  PumpFor(3);
  EXPECT_EQ(server->Sessions().size(), 1u);
  now += 1;
  PumpFor(1);
  EXPECT_TRUE(server->Sessions().empty());
}

// The fixed seed makes the random inputs the same on every run. Each input goes out on its own raw
// socket. The real client must still complete its handshake, and once the raw sockets close, only
// its session may remain.
TEST_F(DevServerTest, SurvivesGarbageAndKeepsServingOthers) {
  std::mt19937 random(7);
  // A frame before the hello, a length inside the header, and random bytes.
  std::vector<std::vector<uint8_t>> inputs = {{5, 3, 0}, {2, 1, 0}};
  for (int i = 0; i < 8; ++i) {
    std::vector<uint8_t> bytes(1 + random() % 3000);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    inputs.push_back(bytes);
  }
  std::vector<int> sockets;
  for (const auto& bytes : inputs) {
    int s = RawSocket();
    ASSERT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    sockets.push_back(s);
  }
  PumpFor(50);
  Handshake(*client);
  EXPECT_EQ(client->State, kStateOpen);
  for (int s : sockets) close(s);
  PumpFor(20);
  EXPECT_EQ(server->Sessions(), std::vector<SessionId>{last_session});
}

// A detached session takes bytes through ReceiveBytes instead of a socket. Frames are masked with
// the two send generators, and the middle generator is absent until the hello reply has been
// answered.
TEST_F(DevServerTest, DetachedSessionTakesScrambledBytes) {
  const SessionId id = server->AddDetachedSession();
  RN_Gen a, b;
  a.Seed(kSendSeedA);
  b.Seed(kSendSeedB);
  auto scrambled = [&](uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame;
    AppendClientFrame(type, payload.data(), payload.size(), frame);
    AddKeystream(frame.data(), frame.size(), &a, nullptr, &b);
    return frame;
  };
  Hello hello;
  hello.Tick = 99;
  const auto hello_frame = scrambled(client_kind::kHello, WriteHello(hello)->ReadAll());
  // Byte by byte, so the cutter sees every split.
  for (uint8_t byte : hello_frame) ASSERT_TRUE(server->ReceiveBytes(id, &byte, 1));
  // An open phase and the hello's tick of 99 show that the hello was cut out and read correctly.
  TClientSession* session = server->Find(id);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->Phase, SessionPhase::kOpen);
  EXPECT_EQ(session->ClientTick, 99u);
  EXPECT_EQ(session->PendingOutput(), 7u);  // the hello reply
  // From now on the client adds the keystream of the reply's seed; a frame whose length
  // lies inside its header gets the client dropped.
  RN_Gen seeded;
  seeded.Seed(0xC0FFEEu);
  std::vector<uint8_t> bad = {30, 2, 0};
  AddKeystream(bad.data(), bad.size(), &a, &seeded, &b);
  // Adding the seeded generator matches the client's keystream after the reply, and ReceiveBytes
  // returns false for the frame that gets the session dropped.
  EXPECT_FALSE(server->ReceiveBytes(id, bad.data(), bad.size()));
}

// The client's pass drives the connection: Send flushes, Receive polls, RouteMessages
// answers the handshake and frees the batch.
TEST_F(DevServerTest, ClientPassRunsTheConnection) {
  // A full client on the headless platform, with folders that do not exist, pointed at this
  // server's port.
  auto app = std::make_unique<Client>(platform::CreateHeadlessPlatform(),
                                      ClientFolders{"/nonexistent", "/nonexistent"},
                                      ServerAddress{"127.0.0.1", server->Port()});
  TServerConnection& connection = *app->ServerConnection;
  connection.Connect("127.0.0.1");
  connection.PendingConnectAction = kConnectToPlay;
  // Without start-up there is no interface and no dispatcher: the pass still sends, reads,
  // cuts and takes each batch (the hello reply is acted on by the dispatcher, tested with
  // the screens).
  for (int i = 0; i < 200 && connection.State != kStateOpen; ++i) {
    app->Send();
    server->Pump(2);
    WaitReadable(connection, 2);
    app->Receive();
    app->RouteMessages();
  }
  ASSERT_EQ(connection.State, kStateOpen);
  // An empty queue shows that RouteMessages took and freed every batch.
  EXPECT_TRUE(connection.Incoming.empty());

  // One pump sends the drop out. The client then keeps receiving until it sees the disconnect,
  // which must leave exactly one message queued for RouteMessages to take.
  server->Drop(last_session);
  server->Pump(0);
  for (int i = 0; i < 200 && connection.IsConnected(); ++i) {
    WaitReadable(connection, 2);
    app->Receive();
  }
  ASSERT_EQ(connection.Incoming.size(), 1u);
  app->RouteMessages();
  EXPECT_TRUE(connection.Incoming.empty());
}

}  // namespace
