#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>

// One TCP socket: a connect bounded in time, sends that never raise SIGPIPE, and reads that
// never wait. Used from one thread.
class TConnection {
 public:
  // Result codes.
  enum : int32_t {
    kOk = 0,
    kNotConnected = 1,
    kResolveFailed = 1,  // Connect: the host is neither an address nor a known name
    kConnectFailed = 2,  // Connect: refused, unreachable or out of time
    kSendError = 2,      // Send: the socket reported an error
    kSendPartial = 3,    // Send: the socket took fewer bytes than given (it is full)
    kWouldBlock = 4,     // Receive: nothing to read after all
  };
  static constexpr int32_t kDefaultConnectTimeoutMs = 5000;

  TConnection() = default;
  ~TConnection() { Close(true); }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // 0, or -1 when the text is neither a numeric address (IPv4 or IPv6) nor a name the
  // resolver knows; a name takes the first address of the answer. A numeric address never
  // consults the resolver.
  static int32_t ResolveAddress(const std::string& host, uint16_t port, sockaddr_storage& address,
                                socklen_t& length);
  // Closes any previous socket, resolves and connects within timeout_ms. The socket stays
  // non-blocking afterwards.
  int32_t Connect(const std::string& host, uint16_t port,
                  int32_t timeout_ms = kDefaultConnectTimeoutMs);
  // Sends without waiting; `sent` receives how many bytes the socket took (interrupted calls
  // are repeated). Returns kOk when all were taken, kSendPartial when the socket is full, so
  // the caller keeps the rest for later.
  int32_t Send(const void* data, size_t length, size_t* sent = nullptr);
  // False when not connected; otherwise whether a read would not wait (data, end of stream
  // or an error).
  bool CanRead();
  // Reads once into buffer; size holds the capacity on entry and, with kOk, the byte count
  // (0 when the peer closed, negative on an error) on return. kWouldBlock: nothing to read.
  int32_t Receive(void* buffer, int32_t& size);
  // With shutdown_first, ends the sending direction before closing.
  void Close(bool shutdown_first);

  bool IsConnected() const { return Connected; }
  int Handle() const { return Socket; }

  int Socket = -1;
  sockaddr_storage Address = {};
  bool Connected = false;
};
