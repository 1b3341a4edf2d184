#pragma once

// The one connection to the game server: the outgoing queue, framing and scrambling into the
// byte stream, chunked sending, and the receiving, unscrambling and cutting of incoming
// frames into the incoming queue. Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/connection.h"
#include "library/rn_gen.h"
#include "library/wire_constants.h"
#include "protocol/messages.h"

using AdapterAddress = std::array<uint8_t, 6>;

// What the connection takes from the rest of the client.
struct ConnectionHooks {
  // The 32-bit millisecond tick count.
  std::function<uint32_t()> TickCount;
  // Seconds since 1 January 1990, UTC (DateTime::Total of now).
  std::function<int32_t()> UtcSeconds;
  // The stored machine identity, 0 when none.
  std::function<uint32_t()> MachineIdentity;
  // Hardware addresses of the machine's network adapters (possibly none).
  std::function<std::vector<AdapterAddress>()> Adapters;
  // A message box: caption, text.
  std::function<void(const std::string&, const std::string&)> ShowNotice;
  // Opens the socket to host:port within the time limit; none when that fails. By default a
  // real TCP connection; a replayed session answers as the recording says.
  std::function<std::unique_ptr<TConnection>(const std::string&, uint16_t, int32_t)> OpenSocket;
};

// The default OpenSocket: a TCP connection, or none.
std::unique_ptr<TConnection> OpenTcpSocket(const std::string& host, uint16_t port,
                                           int32_t timeout_ms);

inline constexpr const char* kServerNotFoundCaption = "Game server not found";
inline constexpr const char* kServerNotFoundText =
    "Can't connect to the game server.\nCheck your internet connection\nand try again.";

// Connection states.
enum : uint8_t {
  kStateDisconnected = 0,
  kStateConnecting = 1,  // hello queued or sent
  kStateOpen = 2,        // the server's hello reply arrived
};

// Why the user connected; the hello reply consumes it.
enum : uint8_t {
  kConnectForNothing = 0,
  kConnectToPlay = 1,
  kConnectToCreateAccount = 2,
};

// Result codes.
enum : int32_t {
  kPollNotConnected = 131,
  kFlushNotConnected = 230,
};

inline constexpr size_t kSendChunk = 1000;
inline constexpr size_t kReceiveChunk = 20000;

using ServerMessageBatch = std::deque<std::unique_ptr<ServerMessage>>;

class TServerConnection {
 public:
  explicit TServerConnection(ConnectionHooks hooks);
  ~TServerConnection();
  TServerConnection(const TServerConnection&) = delete;
  TServerConnection& operator=(const TServerConnection&) = delete;

  // Opens the socket to host:GamePort, seeds the keystreams and queues the hello. A failure
  // shows "Game server not found" and leaves the state as it was. Returns 0.
  int32_t Connect(const std::string& host);
  // Drops both queues and buffers; with notify (and a socket) queues the lost-connection
  // notice (kind 1). Returns 0.
  int32_t Disconnect(bool notify);
  // The receive step of a pass: reads at most kReceiveChunk bytes once and cuts every whole
  // frame. 0, or kPollNotConnected.
  int32_t Poll();
  // The send step of a pass: frames and scrambles the outgoing queue, hands at most
  // kSendChunk bytes to the socket and keeps what it did not take. 0, or kFlushNotConnected.
  int32_t Flush();
  // Queues a request; the connection owns the payload, which must end on a byte boundary.
  void SendMessage(uint8_t type, std::unique_ptr<TBitStream> payload);
  // The messages received so far, taken out as this pass's batch. A handler that disconnects
  // while the batch is walked cannot free it; DisconnectCount tells the walker to stop.
  ServerMessageBatch TakeIncoming();
  // Walks this pass's batch in order through `handle`. When a handler disconnects, the walk
  // ends there and whatever the disconnect queued (its notice) is dropped with the rest.
  void WalkIncoming(const std::function<void(ServerMessage&)>& handle);
  // Appends unscrambled bytes and cuts every whole frame into Incoming; a bad header
  // disconnects with the notice. Poll's second half.
  void CutReceived(const uint8_t* bytes, size_t count);

  bool IsConnected() const { return Socket != nullptr; }

  ConnectionHooks Hooks;
  uint16_t GamePort = kDefaultGamePort;
  int32_t ConnectTimeoutMs = TConnection::kDefaultConnectTimeoutMs;

  std::unique_ptr<TConnection> Socket;
  uint8_t State = kStateDisconnected;
  bool LoginPending = false;
  uint8_t PendingConnectAction = kConnectForNothing;
  // Counts disconnects, so code walking a batch can notice one made by a handler.
  uint32_t DisconnectCount = 0;

  // Unscrambled bytes not yet cut; the cut frames before ReceiveStart are spent.
  std::vector<uint8_t> ReceiveBuffer;
  size_t ReceiveStart = 0;
  // Scrambled bytes not yet taken by the socket.
  std::vector<uint8_t> SendBuffer;

  ServerMessageBatch Incoming;
  std::deque<std::unique_ptr<ClientMessage>> Outgoing;

  RN_Gen SendGenA;
  RN_Gen SendGenB;
  std::unique_ptr<RN_Gen> ServerGen;
  RN_Gen RecvGenA;
  RN_Gen RecvGenB;
  RN_Gen RecvGenC;
  uint32_t LastSendTime = 0;

 private:
  void ClearQueuesAndBuffers();
  void QueueHello(uint32_t tick);

  std::vector<uint8_t> ReadChunk;
};
