/*
 * These tests cover the handshake's bit-level hello layout, how adapter lists are shaped before
 * writing, version strings, and HandleConnectionMessage on a TServerConnection that has no socket.
 * Each write is rewound with Seek(0) before it is read back field by field.
 */
#include "protocol/handshake.h"
#include "protocol/kinds.h"

#include <gtest/gtest.h>

namespace {

// The returned address differs only in its first byte, so each test can tell adapters apart by
// that byte.
AdapterAddress Address(uint8_t first) {
  return {first, 0x11, 0x22, 0x33, 0x44, 0x55};
}

TEST(HandshakeTest, HelloFieldsInOrder) {
  Hello hello;
  hello.Tick = 0x01020304;
  hello.StartTime = 0x0A0B0C0D;
  hello.MachineIdentity = 0xDEADBEEF;
  hello.Adapters = {Address(0xAB)};
  auto stream = WriteHello(hello);
  stream->Seek(0);
  // The fields are 32 + 8 + 8 + 8 + 32 + 32 + 4 bits, then 48 bits for the single address and 4
  // padding bits, which gives 176 bits, or 22 bytes.
  EXPECT_EQ(stream->ReadBits(32), 0x01020304u);
  EXPECT_EQ(stream->ReadBits(8), 0u);
  EXPECT_EQ(stream->ReadBits(8), 36u);
  EXPECT_EQ(stream->ReadBits(8), 1u);
  EXPECT_EQ(stream->ReadBits(32), 0x0A0B0C0Du);
  EXPECT_EQ(stream->ReadBits(32), 0xDEADBEEFu);
  EXPECT_EQ(stream->ReadBits(4), 1u);
  EXPECT_EQ(stream->ReadBits(16), 0xAB11u);  // first byte of each pair in the high half
  EXPECT_EQ(stream->ReadBits(16), 0x2233u);
  EXPECT_EQ(stream->ReadBits(16), 0x4455u);
  EXPECT_EQ(stream->ReadBits(4), 0xFu);  // padding
  EXPECT_EQ(stream->Length(), 22);
}

TEST(HandshakeTest, AdapterLists) {
  // None found: one all-zero address.
  Hello none;
  none.Adapters = AdapterAddresses({});
  auto stream = WriteHello(none);
  stream->Seek(0);
  Hello back = ReadHello(*stream);
  ASSERT_EQ(back.Adapters.size(), 1u);
  EXPECT_EQ(back.Adapters[0], AdapterAddress{});

  // Twenty: the first fifteen.
  Hello many;
  for (int i = 0; i < 20; ++i) many.Adapters.push_back(Address(static_cast<uint8_t>(i)));
  // At most fifteen addresses are kept, which is the most that the 4-bit adapter count read above
  // can state.
  many.Adapters = AdapterAddresses(many.Adapters);
  stream = WriteHello(many);
  stream->Seek(0);
  back = ReadHello(*stream);
  ASSERT_EQ(back.Adapters.size(), 15u);
  EXPECT_EQ(back.Adapters[0], Address(0));
  EXPECT_EQ(back.Adapters[14], Address(14));
}

TEST(HandshakeTest, VersionText) {
  // Minor and patch are zero-padded to three digits, but major is not padded, as 1 and 255 show.
  EXPECT_EQ(VersionText(1, 2, 3), "1.002.003");
  EXPECT_EQ(VersionText(0, 37, 0), "0.037.000");
  EXPECT_EQ(VersionText(kVersionMajor, kVersionMinor, kVersionPatch), "0.036.001");
  EXPECT_EQ(VersionText(255, 255, 255), "255.255.255");
}

TEST(HandshakeTest, ConnectionMessagesWithoutASocket) {
  TServerConnection connection({});
  ServerMessage ping(server_kind::kPing, nullptr);
  // A ping is answered by queueing one ping answer with an empty payload, and the call reports the
  // kind as handled.
  EXPECT_TRUE(HandleConnectionMessage(connection, ping, {}));
  ASSERT_EQ(connection.Outgoing.size(), 1u);
  EXPECT_EQ(connection.Outgoing[0]->Type, client_kind::kPingAnswer);
  EXPECT_EQ(connection.Outgoing[0]->Payload->Length(), 0);

  // A reply whose payload ends early seeds with zeros; a kind not of the handshake is left.
  ServerMessage reply(server_kind::kHelloReply, nullptr);
  connection.PendingConnectAction = kConnectToPlay;
  int shown = 0;
  // The first callback of the second argument runs once for this reply while the connect action is
  // kConnectToPlay.
  EXPECT_TRUE(HandleConnectionMessage(connection, reply, {[&] { ++shown; }, nullptr}));
  ASSERT_NE(connection.ServerGen, nullptr);
  EXPECT_EQ(connection.ServerGen->State[0], 0u);
  EXPECT_EQ(shown, 1);
  ServerMessage other(13, nullptr);
  // Kind 13 is not handled, so the call returns false.
  EXPECT_FALSE(HandleConnectionMessage(connection, other, {}));
}

}  // namespace
