/*
 * Gives each test a connected client and a scripted server that accepts any login with a list
 * holding only Mira, and answers a character choice with the fixture's welcome. Tests may change
 * welcome or set corrupt before choosing, because the select handler reads both only when the
 * selection arrives. ChatLogText reads the chat log file under the user folder.
 */
#pragma once

// A client that logs in and chooses a character on a scripted server, which answers with a
// welcome the test sets up.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "protocol/kinds.h"
#include "protocol/welcome.h"
#include "tests/game/screens_fixture.h"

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
                         // When corrupt is set, the writer is skipped, so the empty payload is
                         // then replaced by two bytes that do not read as a welcome.
                         if (!corrupt) {
                           ASSERT_TRUE(WriteWelcome(payload, welcome));
                         }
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

  std::string ChatLogText() {
    std::ifstream in(user / "chatlog.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  WelcomeMessage welcome;
  bool corrupt = false;
};
