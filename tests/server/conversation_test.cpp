// A client and the dev server exchange thousands of frames of random kinds and sizes in
// both directions; both ends must stay in step throughout.
#include <random>

#include "library/bit_stream.h"
#include "protocol/kinds.h"
#include "tests/server/loopback_fixture.h"

namespace {

struct Sent {
  uint8_t Type;
  std::vector<uint8_t> Payload;
};

class ConversationTest : public LoopbackTest {
 protected:
  // Thousands of frames at once, far past any player's pace: no limits on the pace here.
  ServerOptions Options() override {
    ServerOptions options = LoopbackTest::Options();
    options.MaxMessagesPerSecond = 0;
    options.MaxChatLinesPerSecond = 0;
    options.MaxPendingOutput = 64u << 20;
    return options;
  }
};

TEST_F(ConversationTest, TenThousandFramesEachWayStayInStep) {
  constexpr int kFrames = 10000;
  std::mt19937 random(20240601);
  auto random_payload = [&](size_t max) {
    std::vector<uint8_t> bytes(random() % (max + 1));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    // Now and then a long one, for the long length form.
    if (random() % 50 == 0) bytes.resize(255 + random() % 600, 0x33);
    return bytes;
  };

  Handshake(*client);
  std::vector<Sent> to_server, from_client, to_client;
  server->OnFrame = [&](SessionId, const ClientFrame& f) {
    from_client.push_back({f.Type, f.Payload});
  };
  // Kinds the server answers by itself (the hello, the pings) stay out of the mix.
  for (int i = 0; i < kFrames; ++i) {
    uint8_t type;
    do {
      type = static_cast<uint8_t>(random() % 80);
    } while (type == client_kind::kHello || type == client_kind::kPing);
    Sent s{type, random_payload(120)};
    auto payload = NewPayload();
    payload->WriteBlock(s.Payload.data(), s.Payload.size());
    client->SendMessage(type, std::move(payload));
    to_server.push_back(std::move(s));

    Sent r{static_cast<uint8_t>(2 + random() % 120), random_payload(120)};
    ASSERT_TRUE(server->SendFrame(last_session, r.Type, r.Payload));
    to_client.push_back(std::move(r));
  }

  size_t received = 0;
  bool in_step = true;
  auto drain = [&] {
    client->WalkIncoming([&](ServerMessage& m) {
      if (received >= to_client.size()) {
        in_step = false;
        return;
      }
      in_step &=
          m.Type == to_client[received].Type && m.Payload->ReadAll() == to_client[received].Payload;
      ++received;
    });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((from_client.size() < to_server.size() || received < to_client.size()) && in_step &&
         client->IsConnected() && std::chrono::steady_clock::now() < deadline) {
    client->Flush();
    server->Pump(0);
    WaitReadable(*client, 1);
    client->Poll();
    drain();
  }
  ASSERT_TRUE(in_step);
  ASSERT_TRUE(client->IsConnected());
  ASSERT_EQ(received, to_client.size());
  ASSERT_EQ(from_client.size(), to_server.size());
  for (size_t i = 0; i < to_server.size(); ++i) {
    ASSERT_EQ(from_client[i].Type, to_server[i].Type) << i;
    ASSERT_EQ(from_client[i].Payload, to_server[i].Payload) << i;
  }
}

}  // namespace
