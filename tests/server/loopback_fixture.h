#pragma once

// A dev server on an ephemeral loopback port and a client connection to it, stepped by hand
// in one thread: the client flushes, the server pumps, the client polls.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/handshake.h"
#include "protocol/server_connection.h"
#include "server/net/dev_server.h"

class LoopbackTest : public ::testing::Test {
 protected:
  // A plain socket to the server, for bytes no client would send; the caller closes it.
  int RawSocket() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return s;
  }
  void SetUp() override {
    server = std::make_unique<TDevServer>(Options());
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    server->SeedSource = [] { return 0xC0FFEEu; };
    server->OnConnected = [this](SessionId id) { last_session = id; };
    client = MakeClient();
  }

  virtual ServerOptions Options() {
    ServerOptions options;
    options.Port = 0;
    return options;
  }

  std::unique_ptr<TServerConnection> MakeClient() {
    ConnectionHooks hooks;
    hooks.TickCount = [] { return 123456u; };
    hooks.UtcSeconds = [] { return 1000000; };
    hooks.MachineIdentity = [] { return 77u; };
    hooks.ShowNotice = [this](const std::string& caption, const std::string& text) {
      notices.push_back(caption + "|" + text);
    };
    auto c = std::make_unique<TServerConnection>(std::move(hooks));
    c->GamePort = server->Port();
    return c;
  }

  // Waits briefly for bytes to reach the client, so a Poll sees what the server wrote.
  static void WaitReadable(TServerConnection& c, int timeout_ms = 200) {
    if (!c.Socket) return;
    pollfd p = {c.Socket->Handle(), POLLIN, 0};
    poll(&p, 1, timeout_ms);
  }

  // One pass of each side.
  void Step(TServerConnection& c) {
    c.Flush();
    server->Pump(5);
    WaitReadable(c, 5);
    c.Poll();
  }

  // Steps until the condition holds (false after about two seconds).
  bool StepUntil(TServerConnection& c, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step(c);
    }
    return true;
  }

  // Connects and completes the handshake; the batch with the hello reply is handled.
  void Handshake(TServerConnection& c) {
    c.Connect("127.0.0.1");
    ASSERT_TRUE(c.IsConnected());
    c.PendingConnectAction = kConnectToPlay;
    ASSERT_TRUE(StepUntil(c, [&] { return c.State == kStateOpen; }));
    c.WalkIncoming([&](ServerMessage& m) { HandleConnectionMessage(c, m, {}); });
    ASSERT_NE(c.ServerGen, nullptr);
  }

  // Sends raw bytes (scrambled) from the server and lets the client read them once.
  void ServerWrites(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(server->SendRaw(last_session, bytes));
    server->Pump(0);
    WaitReadable(*client);
    client->Poll();
  }

  std::unique_ptr<TDevServer> server;
  std::unique_ptr<TServerConnection> client;
  SessionId last_session = 0;
  std::vector<std::string> notices;
};
