/*
 * Drives the game server connection through explicit passes. Connect seeds the keystream
 * generators and queues the hello. Poll reads one chunk, unscrambles it and hands it to
 * CutReceived, which splits whole frames into Incoming. Flush frames, scrambles and sends the
 * Outgoing queue. Both directions keep byte buffers across passes, so a partial frame or an unsent
 * tail survives to the next call. Disconnect empties every queue and buffer and bumps
 * DisconnectCount, which WalkIncoming checks after each handler so a walk stops once a handler has
 * dropped the connection.
 */
#include "protocol/server_connection.h"
#include "protocol/kinds.h"

#include <algorithm>

#include "protocol/framing.h"
#include "protocol/handshake.h"
#include "protocol/keystream.h"

// Every hook gets a harmless default here, so later code calls each one without checking for an
// empty function.
TServerConnection::TServerConnection(ConnectionHooks hooks) : Hooks(std::move(hooks)) {
  if (!Hooks.TickCount) Hooks.TickCount = [] { return uint32_t{0}; };
  if (!Hooks.UtcSeconds) Hooks.UtcSeconds = [] { return int32_t{0}; };
  if (!Hooks.MachineIdentity) Hooks.MachineIdentity = [] { return uint32_t{0}; };
  if (!Hooks.Adapters) Hooks.Adapters = [] { return std::vector<AdapterAddress>(); };
  if (!Hooks.ShowNotice) Hooks.ShowNotice = [](const std::string&, const std::string&) {};
  if (!Hooks.OpenSocket) Hooks.OpenSocket = OpenTcpSocket;
  ReadChunk.resize(kReceiveChunk);
}

TServerConnection::~TServerConnection() = default;

std::unique_ptr<TConnection> OpenTcpSocket(const std::string& host, uint16_t port,
                                           int32_t timeout_ms) {
  auto socket = std::make_unique<TConnection>();
  if (socket->Connect(host, port, timeout_ms) != TConnection::kOk) return nullptr;
  return socket;
}

void TServerConnection::ClearQueuesAndBuffers() {
  Incoming.clear();
  Outgoing.clear();
  ReceiveBuffer.clear();
  ReceiveStart = 0;
  SendBuffer.clear();
}

int32_t TServerConnection::Connect(const std::string& host) {
  // Buffers are emptied before the socket opens, so even a failed attempt leaves no stale frames
  // or bytes behind.
  ClearQueuesAndBuffers();
  std::unique_ptr<TConnection> socket = Hooks.OpenSocket(host, GamePort, ConnectTimeoutMs);
  if (!socket) {
    Socket.reset();
    Hooks.ShowNotice(kServerNotFoundCaption, kServerNotFoundText);
    return 0;
  }
  Socket = std::move(socket);
  ServerGen.reset();
  // Each generator is reseeded from its fixed seed on every connect, so every session's keystreams
  // start from the same point.
  SendGenA.Seed(kSendSeedA);
  RecvGenB.Seed(kRecvSeedB);
  SendGenB.Seed(kSendSeedB);
  RecvGenA.Seed(kRecvSeedA);
  // The one tick value both seeds RecvGenC and goes out in the hello.
  const uint32_t tick = Hooks.TickCount();
  RecvGenC.Seed(tick);
  QueueHello(tick);
  return 0;
}

void TServerConnection::QueueHello(uint32_t tick) {
  Hello hello;
  hello.Tick = tick;
  // StartTime is the UTC second at which the tick counter stood at zero: with UtcSeconds 1,000,000
  // and tick 250,000 ms it is 1,000,000 - 250 = 999,750; the subtraction runs in 64 bits before
  // the cast.
  hello.StartTime = static_cast<uint32_t>(static_cast<int64_t>(Hooks.UtcSeconds()) - tick / 1000);
  hello.MachineIdentity = Hooks.MachineIdentity();
  hello.Adapters = AdapterAddresses(Hooks.Adapters());
  State = kStateConnecting;
  SendMessage(client_kind::kHello, WriteHello(hello));
}

int32_t TServerConnection::Disconnect(bool notify) {
  State = kStateDisconnected;
  ClearQueuesAndBuffers();
  // Queues are cleared first, so the lost-connection notice ends up the only message in Incoming;
  // it is queued only when a socket existed.
  if (Socket && notify) {
    Incoming.push_back(std::make_unique<ServerMessage>(server_kind::kLostConnection, nullptr));
  }
  Socket.reset();
  LoginPending = false;
  ++DisconnectCount;
  return 0;
}

void TServerConnection::SendMessage(uint8_t type, std::unique_ptr<TBitStream> payload) {
  Outgoing.push_back(std::make_unique<ClientMessage>(type, std::move(payload)));
}

ServerMessageBatch TServerConnection::TakeIncoming() {
  ServerMessageBatch batch;
  // Swapping leaves Incoming empty, so frames cut while this batch is handled go into the next
  // batch.
  batch.swap(Incoming);
  return batch;
}

void TServerConnection::WalkIncoming(const std::function<void(ServerMessage&)>& handle) {
  ServerMessageBatch batch = TakeIncoming();
  const uint32_t disconnects = DisconnectCount;
  for (auto& message : batch) {
    handle(*message);
    // A changed count means a handler disconnected; the notice that disconnect queued is cleared
    // here, and the rest of the batch goes when the batch leaves scope.
    if (DisconnectCount != disconnects) {
      Incoming.clear();
      break;
    }
  }
}

int32_t TServerConnection::Poll() {
  if (!Socket) return kPollNotConnected;
  if (!Socket->CanRead()) return 0;
  int32_t size = static_cast<int32_t>(ReadChunk.size());
  const int32_t result = Socket->Receive(ReadChunk.data(), size);
  if (result == TConnection::kWouldBlock) return 0;
  // Any result other than kOk or would-block, or a read that leaves size at zero or below, drops
  // the connection with the notice.
  if (result != TConnection::kOk || size <= 0) {
    Disconnect(true);
    return 0;
  }
  const size_t count = static_cast<size_t>(size);
  // Bytes are unscrambled before cutting, since frame headers are read from the plain bytes.
  RemoveKeystream(ReadChunk.data(), count, &RecvGenA, &RecvGenB, &RecvGenC);
  CutReceived(ReadChunk.data(), count);
  return 0;
}

void TServerConnection::CutReceived(const uint8_t* bytes, size_t count) {
  ReceiveBuffer.insert(ReceiveBuffer.end(), bytes, bytes + count);
  for (;;) {
    FrameView frame;
    const uint8_t* front = ReceiveBuffer.data() + ReceiveStart;
    // Only the bytes after ReceiveStart are offered; frames already cut stay in the buffer until
    // the erase below.
    const FrameCut cut = PeekServerFrame(front, ReceiveBuffer.size() - ReceiveStart, frame);
    if (cut == FrameCut::kNeedMore) break;
    // Kind 1 is the client's own notice; a server that sends it breaks the protocol, and
    // taking it as a notice would leave the connection open behind the start screen.
    if (cut == FrameCut::kBad || frame.Type == server_kind::kLostConnection) {
      // Returning rather than breaking skips the erase, which is not needed because Disconnect has
      // already emptied the buffer and reset ReceiveStart.
      Disconnect(true);
      return;
    }
    auto payload = NewPayload();
    // The payload holds the frame body without its header and is rewound for its reader.
    payload->WriteBlock(front + frame.HeaderSize, frame.Length - frame.HeaderSize);
    payload->Seek(0);
    ReceiveStart += frame.Length;
    Incoming.push_back(std::make_unique<ServerMessage>(frame.Type, std::move(payload)));
    // The hello reply opens the state, and either login answer ends the pending login, as the
    // frame is cut rather than when it is handled.
    if (frame.Type == server_kind::kHelloReply) State = kStateOpen;
    if (frame.Type == server_kind::kLoginRefused || frame.Type == server_kind::kLoginAccepted) {
      LoginPending = false;
    }
  }
  // At most one partial frame stays; move it to the front.
  ReceiveBuffer.erase(ReceiveBuffer.begin(),
                      ReceiveBuffer.begin() + static_cast<std::ptrdiff_t>(ReceiveStart));
  ReceiveStart = 0;
}

int32_t TServerConnection::Flush() {
  if (!Socket) return kFlushNotConnected;
  while (!Outgoing.empty()) {
    ClientMessage& message = *Outgoing.front();
    const std::vector<uint8_t> payload = message.Payload->ReadAll();
    // Only the bytes this message appends, from start on, are scrambled below; earlier unsent
    // bytes were scrambled when they were appended.
    const size_t start = SendBuffer.size();
    // A message that cannot be framed drops the connection with the notice, and the disconnect
    // discards the rest of the queue.
    if (!AppendClientFrame(message.Type, payload.data(), payload.size(), SendBuffer)) {
      Disconnect(true);
      return 0;
    }
    AddKeystream(SendBuffer.data() + start, SendBuffer.size() - start, &SendGenA, ServerGen.get(),
                 &SendGenB);
    Outgoing.pop_front();
  }
  if (!SendBuffer.empty()) {
    // What the socket does not take now stays for the next pass: dropping it would put the
    // two ends' keystreams out of step.
    size_t sent = 0;
    // The socket is offered at most kSendChunk bytes a pass; sent tells how many it took, and only
    // those are erased.
    Socket->Send(SendBuffer.data(), std::min(SendBuffer.size(), kSendChunk), &sent);
    SendBuffer.erase(SendBuffer.begin(), SendBuffer.begin() + static_cast<std::ptrdiff_t>(sent));
    // The send time is stamped whenever bytes were offered, even if the socket took none.
    LastSendTime = Hooks.TickCount();
  }
  return 0;
}
