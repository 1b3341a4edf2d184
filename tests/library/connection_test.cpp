/*
 * Exercises TConnection, a TCP client, against a loopback listener owned by each test. Listener
 * gets a free port by binding to port zero and reading the chosen port back. The tests check that
 * calls made before Connect report kNotConnected, and that numeric IPv4 and IPv6 addresses resolve
 * while an empty string does not. They check that a refused connect fails within its timeout and
 * leaves Socket at -1. They also check that data flows both ways, that the peer closing shows as a
 * zero-byte Receive, and that sends to a closed peer end in kSendError.
 */
#include "library/connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A listening loopback socket on an ephemeral port.
class Listener {
 public:
  // Binding with sin_port left at zero lets the system pick a free port, which getsockname then
  // reports. None of the return values here are checked.
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(fd, 4);
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { close(fd); }
  int fd = -1;
  uint16_t port = 0;
};

TEST(ConnectionTest, NothingHappensBeforeConnect) {
  TConnection c;
  EXPECT_EQ(c.Send("x", 1), TConnection::kNotConnected);
  EXPECT_FALSE(c.CanRead());
  char buffer[4];
  int32_t size = 4;
  EXPECT_EQ(c.Receive(buffer, size), TConnection::kNotConnected);
}

TEST(ConnectionTest, ResolvesNumericAddressesAndRefusesNonsense) {
  sockaddr_storage address;
  socklen_t length = 0;
  ASSERT_EQ(TConnection::ResolveAddress("127.0.0.1", 7531, address, length), 0);
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
  EXPECT_EQ(v4->sin_family, AF_INET);
  EXPECT_EQ(ntohs(v4->sin_port), 7531);
  EXPECT_EQ(ntohl(v4->sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(TConnection::ResolveAddress("::1", 1, address, length), 0);
  EXPECT_EQ(address.ss_family, AF_INET6);
  EXPECT_EQ(TConnection::ResolveAddress("", 1, address, length), -1);
}

TEST(ConnectionTest, RefusedConnectFailsInTime) {
  uint16_t port;
  {
    // The Listener is destroyed at the end of this block, which closes its socket, so the port it
    // had is left with no listener.
    Listener closed;
    port = closed.port;
  }
  TConnection c;
  EXPECT_EQ(c.Connect("127.0.0.1", port, 1000), TConnection::kConnectFailed);
  EXPECT_FALSE(c.IsConnected());
  EXPECT_EQ(c.Socket, -1);
}

TEST(ConnectionTest, SendsReceivesAndSeesThePeerClose) {
  Listener listener;
  TConnection c;
  ASSERT_EQ(c.Connect("127.0.0.1", listener.port), TConnection::kOk);
  // Connect has already returned kOk, so the listen backlog of 4 is holding this connection and
  // accept does not block.
  int peer = accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  EXPECT_FALSE(c.CanRead());
  EXPECT_EQ(c.Send("hello", 5), TConnection::kOk);
  char buffer[16] = {};
  ASSERT_EQ(recv(peer, buffer, sizeof(buffer), 0), 5);

  ASSERT_EQ(send(peer, "ab", 2, 0), 2);
  // The poll waits up to 1000 ms for the two bytes to arrive, so that CanRead does not race the
  // peer's send.
  pollfd p = {c.Handle(), POLLIN, 0};
  poll(&p, 1, 1000);
  ASSERT_TRUE(c.CanRead());
  int32_t size = sizeof(buffer);
  ASSERT_EQ(c.Receive(buffer, size), TConnection::kOk);
  EXPECT_EQ(size, 2);

  // After the peer closes, Receive still returns kOk but with size 0, which is how end of stream
  // shows.
  close(peer);
  poll(&p, 1, 1000);
  EXPECT_TRUE(c.CanRead());
  size = sizeof(buffer);
  ASSERT_EQ(c.Receive(buffer, size), TConnection::kOk);
  EXPECT_EQ(size, 0);
  // Sending to a closed peer neither raises SIGPIPE nor claims success for ever.
  int32_t result = TConnection::kOk;
  // The first sends after the close can still succeed until the peer's reset comes back, so the
  // loop keeps sending and stops at the first failure or after 100 tries.
  for (int i = 0; i < 100 && result == TConnection::kOk; ++i) result = c.Send("x", 1);
  EXPECT_EQ(result, TConnection::kSendError);
  c.Close(true);
  EXPECT_FALSE(c.CanRead());
}

}  // namespace
