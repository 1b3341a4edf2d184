// The client's server connection against the dev server over loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <numeric>

#include "library/bit_stream.h"
#include "protocol/framing.h"
#include "protocol/kinds.h"
#include "tests/server/loopback_fixture.h"

namespace {

// Each value is cast to its low 8 bits, so header arithmetic such as 300 >> 8 can be written
// inline.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Reads the message's whole payload back as bytes for comparison.
std::vector<uint8_t> PayloadOf(ServerMessage& m) {
  return m.Payload->ReadAll();
}

class ConnectionTest : public LoopbackTest {};

TEST_F(ConnectionTest, HandshakeOpensTheConnectionAndStartsTheThirdSendKeystream) {
  Handshake(*client);
  EXPECT_EQ(client->State, kStateOpen);
  EXPECT_EQ(client->PendingConnectAction, kConnectForNothing);
  // The server reads frames sent after the reply only if both ends now use the seed.
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> seen;
  // A frame only reaches this callback if the server could decode it, which needs both keystreams
  // to agree.
  server->OnFrame = [&](SessionId, const ClientFrame& f) { seen.push_back({f.Type, f.Payload}); };
  auto payload = NewPayload();
  payload->WriteBits(0xABCDEF, 24);
  client->SendMessage(40, std::move(payload));
  ASSERT_TRUE(StepUntil(*client, [&] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].first, 40);
  // The 24 bits 0xABCDEF arrive as EF CD AB, lowest byte first.
  EXPECT_EQ(seen[0].second, Bytes({0xEF, 0xCD, 0xAB}));
}

TEST_F(ConnectionTest, FrameSplitAcrossThreeReceivesArrivesOnceWhole) {
  Handshake(*client);
  // Kind 30 with length byte 8 counts its 2-byte header plus 6 payload bytes. The cuts after byte
  // 1 and byte 5 split the header itself, then the payload, and Incoming stays empty until the
  // eighth byte lands.
  const auto frame = Bytes({30, 8, 1, 2, 3, 4, 5, 6});
  ServerWrites({frame.begin(), frame.begin() + 1});
  EXPECT_TRUE(client->Incoming.empty());
  ServerWrites({frame.begin() + 1, frame.begin() + 5});
  EXPECT_TRUE(client->Incoming.empty());
  ServerWrites({frame.begin() + 5, frame.end()});
  ASSERT_EQ(client->Incoming.size(), 1u);
  EXPECT_EQ(client->Incoming[0]->Type, 30);
  EXPECT_EQ(PayloadOf(*client->Incoming[0]), Bytes({1, 2, 3, 4, 5, 6}));
}

TEST_F(ConnectionTest, TwoFramesInOneReceiveComeInOrderWithTheSpareByteSkipped) {
  Handshake(*client);
  // Kind 10 with N = 6 carries 3 bytes after its spare byte; kind 5 with N = 7 carries 5.
  ServerWrites(Bytes({10, 6, 99, 1, 2, 3, 5, 7, 9, 8, 7, 6, 5}));
  ASSERT_EQ(client->Incoming.size(), 2u);
  EXPECT_EQ(client->Incoming[0]->Type, 10);
  // Byte 99 is the spare byte of kind 10 and does not appear in the payload.
  EXPECT_EQ(PayloadOf(*client->Incoming[0]), Bytes({1, 2, 3}));
  EXPECT_EQ(client->Incoming[1]->Type, 5);
  EXPECT_EQ(PayloadOf(*client->Incoming[1]), Bytes({9, 8, 7, 6, 5}));
}

TEST_F(ConnectionTest, LongLengthFormAndTheLongestFrame) {
  Handshake(*client);
  // A length byte of 255 selects the long form. The next two bytes hold 300 low byte first (44,
  // then 1), and 300 includes the 4-byte header, leaving 296 payload bytes.
  std::vector<uint8_t> frame = Bytes({44, 255, 300 & 0xFF, 300 >> 8});
  for (int i = 0; i < 296; ++i) frame.push_back(static_cast<uint8_t>(i));
  ServerWrites(frame);
  ASSERT_EQ(client->Incoming.size(), 1u);
  EXPECT_EQ(client->Incoming[0]->Payload->Length(), 296);
  // Clearing lets the wait below see only the long frame.
  client->Incoming.clear();

  // 65535 bytes take several reads of at most 20000.
  std::vector<uint8_t> longest(kMaxFrameLength - 4, 0x5A);
  // The payload is kMaxFrameLength minus the 4-byte long header, so the frame is the largest
  // allowed. StepUntil keeps the client receiving until all the partial reads have joined into it.
  ASSERT_TRUE(server->SendFrame(last_session, 45, longest));
  ASSERT_TRUE(StepUntil(*client, [&] { return !client->Incoming.empty(); }));
  EXPECT_EQ(PayloadOf(*client->Incoming[0]), longest);
}

TEST_F(ConnectionTest, BurstLeavesInChunksOf1000WithTheKeystreamInStep) {
  Handshake(*client);
  std::vector<std::vector<uint8_t>> seen;
  server->OnFrame = [&](SessionId, const ClientFrame& f) { seen.push_back(f.Payload); };
  for (int i = 0; i < 4; ++i) {  // 4 frames of 600 bytes
    auto payload = NewPayload();
    // Byte b of frame i is (b + i) mod 256. Checking byte 0 and byte 596 of each frame after
    // decoding shows that the chunk boundaries did not throw the keystream out of step.
    for (int b = 0; b < 597; ++b) payload->WriteBits(static_cast<uint32_t>(b + i), 8);
    client->SendMessage(static_cast<uint8_t>(20 + i), std::move(payload));
  }
  std::vector<size_t> left;
  for (int pass = 0; pass < 3; ++pass) {
    client->Flush();
    left.push_back(client->SendBuffer.size());
    server->Pump(20);
  }
  // The four frames make 2400 bytes. Each Flush sends at most 1000 of them, leaving 1400, then
  // 400, then 0, with Pump letting the server read between passes.
  EXPECT_EQ(left, (std::vector<size_t>{1400, 400, 0}));
  ASSERT_TRUE(StepUntil(*client, [&] { return seen.size() == 4; }));
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(seen[i].size(), 597u);
    EXPECT_EQ(seen[i][0], i);
    EXPECT_EQ(seen[i][596], static_cast<uint8_t>(596 + i));
  }
}

TEST_F(ConnectionTest, ServerClosingGivesExactlyOneNotice) {
  Handshake(*client);
  server->Drop(last_session);
  // Pump lets the server carry out the drop, so the client sees the close on its next receive.
  server->Pump(0);
  ASSERT_TRUE(StepUntil(*client, [&] { return !client->IsConnected(); }));
  EXPECT_EQ(client->Poll(), kPollNotConnected);
  EXPECT_EQ(client->Flush(), kFlushNotConnected);
  ASSERT_EQ(client->Incoming.size(), 1u);
  EXPECT_EQ(client->Incoming[0]->Type, server_kind::kLostConnection);
  // The lost-connection notice is queued exactly once, with an empty payload, and Poll and Flush
  // then both report that nothing is connected.
  EXPECT_EQ(client->Incoming[0]->Payload->Length(), 0);
  EXPECT_EQ(client->State, kStateDisconnected);
}

TEST_F(ConnectionTest, ImpossibleHeadersAndKindOneEndTheConnectionWithTheNotice) {
  const std::vector<std::vector<uint8_t>> cases = {
      Bytes({122, 5, 0, 0, 0}),     // kind past the last one
      Bytes({255, 2}),              // likewise
      Bytes({5, 0}),                // length 0
      Bytes({5, 1}),                // length inside the 2-byte header
      Bytes({2, 2, 0}),             // inside kind 2's 3-byte header
      Bytes({5, 255, 3, 0}),        // long form, length inside the 4-byte header
      Bytes({5, 2, 6, 255, 0, 0}),  // a good empty frame, then a bad one
      Bytes({1, 2}),                // the client's own lost-connection kind
      Bytes({5, 2, 1, 3, 7}),       // likewise, after a good frame and with a payload
  };
  for (const auto& bytes : cases) {
    // Each case ends the connection, so each one needs a fresh client and handshake.
    client = MakeClient();
    Handshake(*client);
    ServerWrites(bytes);
    EXPECT_FALSE(client->IsConnected()) << int(bytes[0]) << " " << int(bytes[1]);
    // Even in the cases where a good frame comes first in the same receive, only the notice is
    // left in Incoming.
    ASSERT_EQ(client->Incoming.size(), 1u);
    EXPECT_EQ(client->Incoming[0]->Type, server_kind::kLostConnection);
    // The bytes of the bad frame are not kept in the receive buffer.
    EXPECT_TRUE(client->ReceiveBuffer.empty());
  }
}

TEST_F(ConnectionTest, UnreachableServerShowsTheNoticeAndKeepsTheState) {
  server.reset();  // nothing listens on the port any more
  // Connect fails within the call itself. The state stays disconnected, one notice joining caption
  // and text with '|' is recorded, and nothing is queued to send.
  client->Connect("127.0.0.1");
  EXPECT_FALSE(client->IsConnected());
  EXPECT_EQ(client->State, kStateDisconnected);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], std::string(kServerNotFoundCaption) + "|" + kServerNotFoundText);
  EXPECT_TRUE(client->Outgoing.empty());
}

TEST_F(ConnectionTest, HelloReplyWithNothingPendingClosesWithoutANotice) {
  client->Connect("127.0.0.1");
  ASSERT_TRUE(StepUntil(*client, [&] { return client->State == kStateOpen; }));
  int handled = 0;
  client->WalkIncoming([&](ServerMessage& m) {
    ++handled;
    // With kConnectForNothing pending and empty actions, handling the hello reply closes the
    // connection.
    HandleConnectionMessage(*client, m, {});
  });
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(client->IsConnected());
  EXPECT_TRUE(client->Incoming.empty());  // the notice went with the pass's batch
}

TEST_F(ConnectionTest, HelloReplyGoesOnWithThePendingAction) {
  int login = 0, account = 0;
  StartScreenActions actions{[&] { ++login; }, [&] { ++account; }};
  for (uint8_t action : {kConnectToPlay, kConnectToCreateAccount}) {
    client = MakeClient();
    client->Connect("127.0.0.1");
    // The action is set after Connect but before the reply is handled. Handling the reply runs the
    // matching callback, clears the pending action and keeps the connection open.
    client->PendingConnectAction = action;
    ASSERT_TRUE(StepUntil(*client, [&] { return client->State == kStateOpen; }));
    client->WalkIncoming([&](ServerMessage& m) { HandleConnectionMessage(*client, m, actions); });
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->PendingConnectAction, kConnectForNothing);
  }
  // One call each shows that each action reached only its own callback.
  EXPECT_EQ(login, 1);
  EXPECT_EQ(account, 1);
}

TEST_F(ConnectionTest, PartialSendKeepsItsRemainderForLaterPasses) {
  // A peer that does not read, with small buffers on both sides, so the socket fills.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int small = 4096;
  // The listener is given the small receive buffer before it accepts, so the accepted peer starts
  // with it too.
  setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  // The zero-filled port lets the kernel choose one, and getsockname reads it back into GamePort.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t length = sizeof(address);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  client->GamePort = ntohs(address.sin_port);
  client->Connect("127.0.0.1");
  // Thanks to the listen backlog, the connection is up before accept is called.
  ASSERT_TRUE(client->IsConnected());
  setsockopt(client->Socket->Handle(), SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);

  constexpr int kFrames = 400;
  for (int i = 0; i < kFrames; ++i) {
    auto payload = NewPayload();
    for (int b = 0; b < 197; ++b) payload->WriteBits(static_cast<uint32_t>(i + b), 8);
    // There are 400 frames of 197 payload bytes each, with kinds cycling from 3 to 72. The last
    // byte of frame i is (i + 196) mod 256.
    client->SendMessage(static_cast<uint8_t>(3 + i % 70), std::move(payload));
  }
  // Push until the socket refuses part of a chunk.
  client->Flush();
  bool partial = false;
  for (int pass = 0; pass < 200 && !partial; ++pass) {
    const size_t before = client->SendBuffer.size();
    client->Flush();
    // A pass that removes less than a full chunk (or less than what was left) while bytes still
    // remain shows that the socket took only part of a send.
    partial = before - client->SendBuffer.size() < std::min<size_t>(before, kSendChunk) &&
              !client->SendBuffer.empty();
  }
  ASSERT_TRUE(partial);

  // Now read everything as the server would; every frame must come out intact.
  TClientSession mirror(1, -1);
  int frames = 0;
  bool in_step = true;
  // Frame 0 is the hello that Connect sent. Frame k after it is test frame k - 1, checked for
  // kind, size and last byte.
  auto on_frame = [&](ClientFrame& f) {
    if (frames == 0) {
      in_step &= f.Type == client_kind::kHello;
    } else {
      const int i = frames - 1;
      in_step &= f.Type == 3 + i % 70 && f.Payload.size() == 197 &&
                 f.Payload[196] == static_cast<uint8_t>(i + 196);
    }
    ++frames;
  };
  std::vector<uint8_t> buffer(65536);
  // Each pass flushes more of the client's remainder, then waits up to 5 ms for the peer to read.
  // The loop stops once the hello and all 400 frames are decoded, or after 5000 passes.
  for (int pass = 0; pass < 5000 && frames < kFrames + 1; ++pass) {
    client->Flush();
    pollfd p = {peer, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    ssize_t n = recv(peer, buffer.data(), buffer.size(), 0);
    ASSERT_GT(n, 0);
    // Feed returns false if the bytes cannot be decoded as frames.
    ASSERT_TRUE(mirror.Feed(buffer.data(), static_cast<size_t>(n), on_frame));
  }
  EXPECT_EQ(frames, kFrames + 1);
  EXPECT_TRUE(in_step);
  close(peer);
  close(listener);
}

}  // namespace
