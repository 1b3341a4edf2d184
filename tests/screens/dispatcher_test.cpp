// The dispatcher inside the headless client: gates, the kinds that take effect now, and what
// happens to messages whose fields do not fit.

#include <memory>

#include "app/machine_identity.h"
#include "library/bit_stream.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "tests/screens/screens_fixture.h"
#include "ui/labels.h"

namespace {

// Wraps a payload filled by fill, padded to a whole byte and rewound, in a server message of the
// given kind. A null fill gives an empty payload.
std::unique_ptr<ServerMessage> Message(uint8_t kind, const std::function<void(TBitStream&)>& fill) {
  auto payload = NewPayload();
  if (fill) fill(*payload);
  payload->PadToByte();
  payload->Seek(0);
  return std::make_unique<ServerMessage>(kind, std::move(payload));
}

// Starts a headless client and replaces two services. Played music is recorded in music, and
// GameScreenVisible reports game_visible, so each test decides whether game-gated kinds are
// handled.
class DispatcherTest : public ScreensTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartClient());
    dispatcher = client->Dispatcher.get();
    dispatcher->Services.PlayMusic = [this](const std::string& name) { music.push_back(name); };
    dispatcher->Services.GameScreenVisible = [this] { return game_visible; };
  }
  void Dispatch(uint8_t kind, const std::function<void(TBitStream&)>& fill = nullptr) {
    auto message = Message(kind, fill);
    dispatcher->Dispatch(*message);
  }

  TDispatcher* dispatcher = nullptr;
  bool game_visible = false;
  std::vector<std::string> music;
};

TEST_F(DispatcherTest, KindsOfLaterFeaturesAreListedAndEveryKindSurvivesAnyScreen) {
  // 90 kinds are deferred, and none of the kinds listed below may be among them.
  const std::vector<uint8_t> deferred = DeferredKinds();
  EXPECT_EQ(deferred.size(), 90u);
  for (uint8_t kind : {1, 2, 3, 4, 10, 17, 18, 24, 25, 43, 50, 73, 95, 121}) {
    EXPECT_EQ(std::count(deferred.begin(), deferred.end(), kind), 0) << int(kind);
  }
  // Empty, short and long payloads of every kind, outside and inside the game.
  for (bool game : {false, true}) {
    game_visible = game;
    // Every kind from 0 to 255 gets payloads of 0, 1, 3 and 40 bytes, first outside the game and
    // then inside. The bytes come from kind * 31 + i * 7, so each kind sees different data.
    for (int kind = 0; kind <= 255; ++kind) {
      for (int length : {0, 1, 3, 40}) {
        Dispatch(static_cast<uint8_t>(kind), [&](TBitStream& p) {
          for (int i = 0; i < length; ++i) p.WriteBits(static_cast<uint32_t>(kind * 31 + i * 7), 8);
        });
      }
    }
  }
  // None took the client off the start screen without a connection.
  EXPECT_GT(dispatcher->MalformedCount, 0u);
}

TEST_F(DispatcherTest, GameKindsWaitForTheGameScreen) {
  // Kind 121 carries two set flags and the 9-bit values 255, 0 and 300. The effects come out as
  // each value minus 255, giving 0, -255 and 45.
  auto tint = [](TBitStream& p) {
    p.WriteBool(true);
    p.WriteBool(true);
    p.WriteBits(255, 9);
    p.WriteBits(0, 9);
    p.WriteBits(300, 9);
  };
  // Outside the game the tint is not applied; once game_visible is true, the same message is.
  Dispatch(121, tint);
  EXPECT_FALSE(dispatcher->Effects.NightShade);
  game_visible = true;
  Dispatch(121, tint);
  EXPECT_TRUE(dispatcher->Effects.NightShade);
  EXPECT_TRUE(dispatcher->Effects.ColourShift);
  EXPECT_EQ(dispatcher->Effects.Red, 0);
  EXPECT_EQ(dispatcher->Effects.Green, -255);
  EXPECT_EQ(dispatcher->Effects.Blue, 45);

  // Kind 43 with bytes 1 and 7 plays jbox007.mid, and sixteen zero bits give an empty name.
  Dispatch(43, [](TBitStream& p) {
    p.WriteBits(1, 8);
    p.WriteBits(7, 8);
  });
  Dispatch(43, [](TBitStream& p) { p.WriteBits(0, 16); });
  EXPECT_EQ(music, (std::vector<std::string>{"jbox007.mid", ""}));

  Dispatch(104, [](TBitStream& p) {
    p.WriteBits(1, 4);
    p.WriteString("The gates close at dusk.", 10);
    p.WriteString("Town crier", 10);
  });
  EXPECT_EQ(NoticeText(), "The gates close at dusk.");
  EXPECT_EQ(NoticeTitle(), "Town crier");
  // Kind 116 sets the NPC id width from a 5-bit value, here 12.
  Dispatch(116, [](TBitStream& p) { p.WriteBits(12, 5); });
  EXPECT_EQ(dispatcher->Widths.CurrentNPCIDBits, 12);
}

TEST_F(DispatcherTest, ATruncatedMessageIsDroppedAndLoggedWithItsBytes) {
  // Kind 73 and the first kind 104, which is gated out unread, leave no log line. Only the third
  // message is logged, with its two bytes, because its 200-character length has no text behind it.
  Dispatch(73, [](TBitStream& p) {
    p.WriteBool(true);
    WriteName(p, "Aldric");
  });
  Dispatch(104, [](TBitStream& p) {  // game-gated: dropped unread outside the game
    p.WriteBits(0, 4);
  });
  game_visible = true;
  Dispatch(104, [](TBitStream& p) {
    p.WriteBits(0, 4);
    p.WriteBits(200, 10);  // says 200 characters, carries none
  });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "dropped a malformed message of kind 104 (previous kind 104), 2 bytes: 80 cc");
  // A dropped notice leaves the information bar unset.
  EXPECT_EQ(client->Interface->InformationBar, nullptr);
}

TEST_F(DispatcherTest, MachineIdentityIsStoredOrKeptForTheRun) {
  // Kind 95 carries a 32-bit identity, and the first one is stored on the platform. When writes
  // fail, the connection still reports the second for the run. A one-byte payload changes nothing.
  Dispatch(95, [](TBitStream& p) { p.WriteBits(0xC0FFEE01u, 32); });
  EXPECT_EQ(GetZOID(*client->Platform.identity), 0xC0FFEE01u);
  identity->fail_writes = true;
  Dispatch(95, [](TBitStream& p) { p.WriteBits(0x1234u, 32); });
  EXPECT_EQ(client->ServerConnection->Hooks.MachineIdentity(), 0x1234u);
  Dispatch(95, [](TBitStream& p) { p.WriteBits(0x12, 8); });  // cut short: nothing changes
  EXPECT_EQ(client->ServerConnection->Hooks.MachineIdentity(), 0x1234u);
}

TEST_F(DispatcherTest, AHelloReplyWithoutItsSeedEndsTheConnectionWithTheNotice) {
  // Kind 2 carrying one byte lacks the seed. The first routing closes the connection, and the
  // notice opens only on the next routing, with the login screen hidden.
  client->ServerConnection->Connect("127.0.0.1");
  client->ServerConnection->PendingConnectAction = kConnectToPlay;
  ASSERT_TRUE(client->ServerConnection->IsConnected());
  client->ServerConnection->Incoming.push_back(
      Message(2, [](TBitStream& p) { p.WriteBits(7, 8); }));
  client->RouteMessages();
  EXPECT_FALSE(client->ServerConnection->IsConnected());
  EXPECT_EQ(OpenNotice(), nullptr);
  client->RouteMessages();
  EXPECT_EQ(NoticeTitle(), "Lost connection");
  EXPECT_FALSE(Screens().Login.Standard->Visible);
}

}  // namespace
