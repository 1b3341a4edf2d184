/*
 * Wraps one TCP socket: ResolveAddress turns text into a socket address, Connect opens a
 * non-blocking socket and waits for the handshake through FinishConnect, and Send, CanRead and
 * Receive move bytes without waiting. Connect sets Socket and Connected only once the connection
 * is made, and Close clears both along with Address, so a failed Connect leaves the object closed.
 */
#include "library/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

int32_t TConnection::ResolveAddress(const std::string& host, uint16_t port,
                                    sockaddr_storage& address, socklen_t& length) {
  // Cleared first so the bytes beyond the chosen address family are zero.
  std::memset(&address, 0, sizeof(address));
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  // Numeric forms are tried before the resolver, IPv4 then IPv6, so a text such as "::1" never
  // causes a lookup.
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    length = sizeof(sockaddr_in);
    return 0;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    length = sizeof(sockaddr_in6);
    return 0;
  }
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  // An empty host is refused here rather than passed to getaddrinfo.
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || !answer) {
    return -1;
  }
  bool found = false;
  // Takes the first IPv4 or IPv6 entry that fits in sockaddr_storage. The port is written
  // afterwards because the lookup was made without a service, so the copied address carries none.
  for (addrinfo* it = answer; it && !found; it = it->ai_next) {
    if (it->ai_family != AF_INET && it->ai_family != AF_INET6) continue;
    if (it->ai_addrlen > sizeof(address)) continue;
    std::memcpy(&address, it->ai_addr, it->ai_addrlen);
    length = it->ai_addrlen;
    if (it->ai_family == AF_INET) {
      reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(port);
    } else {
      reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(port);
    }
    found = true;
  }
  freeaddrinfo(answer);
  return found ? 0 : -1;
}

namespace {

// Waits for a non-blocking connect to finish; true when it succeeded.
bool FinishConnect(int socket, int32_t timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so a poll repeated after EINTR waits only for the time still left;
  // a timeout of 0 gives a single poll that does not wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0) return false;
    pollfd p = {socket, POLLOUT, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    int error = 0;
    socklen_t size = sizeof(error);
    // Writability only says the attempt ended; SO_ERROR tells whether it ended in a connection or
    // in a failure such as a refusal.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return false;
    return error == 0;
  }
}

}  // namespace

int32_t TConnection::Connect(const std::string& host, uint16_t port, int32_t timeout_ms) {
  Close(true);
  socklen_t length = 0;
  if (ResolveAddress(host, port, Address, length) != 0) return kResolveFailed;
  int s = socket(Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return kConnectFailed;
  int result;
  do {
    result = connect(s, reinterpret_cast<const sockaddr*>(&Address), length);
  } while (result != 0 && errno == EINTR);
  // EINPROGRESS is the normal answer of a non-blocking connect; any other error, or a handshake
  // that fails or runs out of time, closes the socket and clears Address.
  if (result != 0 && (errno != EINPROGRESS || !FinishConnect(s, timeout_ms))) {
    ::close(s);
    std::memset(&Address, 0, sizeof(Address));
    return kConnectFailed;
  }
  // Frames are small and sent once per pass; waiting to merge them only adds delay.
  int on = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  Socket = s;
  Connected = true;
  return kOk;
}

int32_t TConnection::Send(const void* data, size_t length, size_t* sent) {
  if (sent) *sent = 0;
  if (!Connected) return kNotConnected;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE.
    ssize_t n = send(Socket, bytes + done, length - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (sent) *sent = done;
    // A full socket buffer is reported apart from other errors, with *sent telling the caller
    // where to resume; a return of 0 or any other error gives kSendError.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kSendPartial;
    return kSendError;
  }
  if (sent) *sent = done;
  return kOk;
}

bool TConnection::CanRead() {
  if (!Connected) return false;
  for (;;) {
    pollfd p = {Socket, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    // Hang-up and error events count as readable because a following Receive returns at once with
    // 0 or an error.
    return ready > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
}

int32_t TConnection::Receive(void* buffer, int32_t& size) {
  if (!Connected) return kNotConnected;
  if (size <= 0) {
    size = 0;
    return kWouldBlock;
  }
  for (;;) {
    ssize_t n = recv(Socket, buffer, static_cast<size_t>(size), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      size = 0;
      return kWouldBlock;
    }
    size = n < 0 ? -1 : static_cast<int32_t>(n);
    return kOk;
  }
}

void TConnection::Close(bool shutdown_first) {
  if (Socket >= 0) {
    if (shutdown_first) shutdown(Socket, SHUT_WR);
    ::close(Socket);
  }
  Socket = -1;
  Connected = false;
  std::memset(&Address, 0, sizeof(Address));
}
