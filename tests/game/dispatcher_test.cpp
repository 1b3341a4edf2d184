// The dispatcher inside the headless client: gates, the kinds that take effect now, and what
// happens to messages whose fields do not fit.

#include <algorithm>
#include <memory>

#include "app/machine_identity.h"
#include "game/malformed_log.h"
#include "library/bit_stream.h"
#include "protocol/field_codecs.h"
#include "protocol/messages.h"
#include "protocol/server_connection.h"
#include "server/net/client_session.h"
#include "tests/game/screens_fixture.h"
#include "ui/labels.h"
#include "world/world.h"

namespace {

std::unique_ptr<ServerMessage> Message(uint8_t kind, const std::function<void(TBitStream&)>& fill) {
  auto payload = NewPayload();
  if (fill) fill(*payload);
  payload->PadToByte();
  payload->Seek(0);
  return std::make_unique<ServerMessage>(kind, std::move(payload));
}

class DispatcherTest : public ScreensTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartClient());
    dispatcher = client->Dispatcher.get();
    flow = std::make_unique<GameVisibleFlow>(Screens());
    client->Game->Screens = flow.get();
  }
  void TearDown() override { client->Game->Screens = client->Screens.get(); }
  // Through the client's routing, as a pass delivers it.
  void Route(uint8_t kind, const std::function<void(TBitStream&)>& fill) {
    client->ServerConnection->Incoming.push_back(Message(kind, fill));
    client->RouteMessages();
  }
  void Dispatch(uint8_t kind, const std::function<void(TBitStream&)>& fill = nullptr) {
    auto message = Message(kind, fill);
    dispatcher->Dispatch(*message);
  }

  World& State() { return *client->State; }

  TDispatcher* dispatcher = nullptr;
  std::unique_ptr<GameVisibleFlow> flow;
};

TEST_F(DispatcherTest, EveryKindOfTheProtocolHasItsHandlerAndEveryKindSurvivesAnyScreen) {
  EXPECT_TRUE(DeferredKinds().empty());
  // Empty, short and long payloads of every kind, outside and inside the game.
  for (bool game : {false, true}) {
    flow->Visible = game;
    for (int kind = 0; kind <= 255; ++kind) {
      for (int length : {0, 1, 3, 40}) {
        Dispatch(static_cast<uint8_t>(kind), [&](TBitStream& p) {
          for (int i = 0; i < length; ++i) p.WriteBits(static_cast<uint32_t>(kind * 31 + i * 7), 8);
        });
      }
    }
  }
  EXPECT_GT(client->Malformed->Count, 0u);
  // What opened can be closed, and leaves the client on the start screen with nothing modal:
  // without a connection none of it may move the client elsewhere.
  for (int i = 0; i < 100 && OpenNotice() != nullptr; ++i) ClickNoticeButton();
  EXPECT_EQ(OpenNotice(), nullptr);
  EXPECT_TRUE(Screens().Start.Root->Visible);
  EXPECT_FALSE(Screens().Characters.Panel->Visible);
  EXPECT_EQ(client->Interface->ModalControl, nullptr);
}

TEST_F(DispatcherTest, GameKindsWaitForTheGameScreen) {
  auto tint = [](TBitStream& p) {
    p.WriteBool(true);
    p.WriteBool(true);
    p.WriteBits(255, 9);
    p.WriteBits(0, 9);
    p.WriteBits(300, 9);
  };
  Dispatch(121, tint);
  EXPECT_FALSE(State().Effects.NightShade);
  flow->Visible = true;
  Dispatch(121, tint);
  EXPECT_TRUE(State().Effects.NightShade);
  EXPECT_TRUE(State().Effects.ColourShift);
  EXPECT_EQ(State().Effects.Red, 0);
  EXPECT_EQ(State().Effects.Green, -255);
  EXPECT_EQ(State().Effects.Blue, 45);

  // The music thread takes one request at a time: each is seen before the next is made.
  auto played = [&](const std::string& event) {
    return audio->WaitUntil([&](const std::vector<std::string>& events) {
      return std::find(events.begin(), events.end(), event) != events.end();
    });
  };
  Dispatch(43, [](TBitStream& p) {
    p.WriteBits(1, 8);
    p.WriteBits(7, 8);
  });
  EXPECT_TRUE(played(std::string("music ") + MORVANE_BUILT_ARCHIVES + "/mfx/jbox007.mid"));
  Dispatch(43, [](TBitStream& p) {
    p.WriteBits(0, 8);
    p.WriteBits(41, 8);
  });
  EXPECT_TRUE(played(std::string("music ") + MORVANE_BUILT_ARCHIVES + "/mfx/mfx041.mid"));
  Dispatch(43, [](TBitStream& p) { p.WriteBits(0, 16); });
  EXPECT_TRUE(played("stop music"));

  Dispatch(104, [](TBitStream& p) {
    p.WriteBits(1, 4);
    p.WriteString("The gates close at dusk.", 10);
    p.WriteString("Town crier", 10);
  });
  EXPECT_EQ(NoticeText(), "The gates close at dusk.");
  EXPECT_EQ(NoticeTitle(), "Town crier");
  Dispatch(116, [](TBitStream& p) { p.WriteBits(12, 5); });
  EXPECT_EQ(State().Widths.CurrentNPCIDBits, 12);
}

TEST_F(DispatcherTest, ATruncatedMessageIsDroppedAndLoggedWithItsBytes) {
  Dispatch(73, [](TBitStream& p) {
    p.WriteBool(true);
    WriteName(p, "Aldric");
  });
  Dispatch(104, [](TBitStream& p) {  // game-gated: dropped unread outside the game
    p.WriteBits(0, 4);
  });
  flow->Visible = true;
  Dispatch(104, [](TBitStream& p) {
    p.WriteBits(0, 4);
    p.WriteBits(200, 10);  // says 200 characters, carries none
  });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "dropped a malformed message of kind 104 (previous kind 104), 2 bytes: 80 cc");
  EXPECT_EQ(client->Interface->InformationBar, nullptr);
}

TEST_F(DispatcherTest, MachineIdentityIsStoredOrKeptForTheRun) {
  // Stored once at the end of the pass that carried it.
  Route(95, [](TBitStream& p) { p.WriteBits(0xC0FFEE01u, 32); });
  EXPECT_EQ(GetZOID(*client->Platform.identity), 0xC0FFEE01u);
  identity->fail_writes = true;
  Route(95, [](TBitStream& p) { p.WriteBits(0x1234u, 32); });
  EXPECT_EQ(client->ServerConnection->Hooks.MachineIdentity(), 0x1234u);
  Route(95, [](TBitStream& p) { p.WriteBits(0x12, 8); });  // cut short: nothing changes
  EXPECT_EQ(client->ServerConnection->Hooks.MachineIdentity(), 0x1234u);
}

// A hostile server floods the client with ungated kinds in one read; the pass must finish
// quickly and the player must not be buried.
class FloodTest : public DispatcherTest {
 protected:
  void Connect() {
    ClickCentre(Screens().Start.Buttons[1]);  // Play
    ASSERT_TRUE(PassUntil([&] { return Screens().Login.Standard->Visible; }));
  }
  // Queues the frames on the server and lets the client take them in, one pass per read.
  int Flood(uint8_t kind, int count, const std::function<void(TBitStream&, int)>& fill) {
    for (int i = 0; i < count; ++i) {
      TBitStream payload(0, 16, 16);
      fill(payload, i);
      payload.PadToByte();
      EXPECT_TRUE(server->SendFrame(Session(), kind, payload));
    }
    server->Pump(0);
    int passes = 0;
    auto pending = [&] {
      TClientSession* session = server->Find(Session());
      return session != nullptr && session->PendingOutput() > 0;
    };
    for (; passes < 200 && pending(); ++passes) Pass();
    for (int i = 0; i < 5; ++i, ++passes) Pass();
    return passes;
  }
  int OpenNotices() const {
    int open = 0;
    for (auto* node = client->Interface->AllControls.First;
         node != nullptr && node->Data != nullptr; node = node->Next) {
      if (dynamic_cast<ZO_NoticeWindow*>(node->Data) != nullptr) ++open;
    }
    return open;
  }
};

TEST_F(FloodTest, ThousandsOfIdentitiesWriteTheStoreAtMostOncePerPass) {
  Connect();
  const int writes_before = identity->writes;
  const int passes =
      Flood(95, 5000, [](TBitStream& p, int i) { p.WriteBits(0xA0000000u + i, 32); });
  EXPECT_TRUE(client->ServerConnection->IsConnected());
  EXPECT_GE(identity->writes - writes_before, 1);
  EXPECT_LE(identity->writes - writes_before, passes);
  EXPECT_EQ(GetZOID(*client->Platform.identity), 0xA0000000u + 4999);

  // The same value again is not written at all.
  const int writes_after = identity->writes;
  Flood(95, 5000, [](TBitStream& p, int) { p.WriteBits(0xA0000000u + 4999, 32); });
  EXPECT_EQ(identity->writes, writes_after);
}

TEST_F(FloodTest, ThousandsOfRefusalsOpenOnlyAFewBoxes) {
  Connect();
  const int passes = Flood(3, 5000, [](TBitStream& p, int i) { p.WriteBits(i % 5, 4); });
  EXPECT_GE(OpenNotices(), 1);
  EXPECT_LE(OpenNotices(), static_cast<int>(kOpeningsPerConnection));
  EXPECT_LE(OpenNotices(), static_cast<int>(kOpeningsPerPass) * passes);
  EXPECT_FALSE(log.empty());  // the dropped ones are reported, a few lines a second
  EXPECT_LT(log.size(), 50u);
}

TEST_F(DispatcherTest, AHelloReplyWithoutItsSeedEndsTheConnectionWithTheNotice) {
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
