/*
 * Drives one bot's non-blocking TCP connection from the swarm's poll loop. Connect opens the
 * socket, seeds the keystreams and queues the hello; Events says what to wait for, and OnReady
 * confirms the connect, then reads, cuts whole frames and writes queued bytes. Frames are
 * scrambled as they are queued and unscrambled as bytes arrive, so each keystream advances exactly
 * with the bytes on the wire. Any failure closes the socket and keeps the first reason in Error.
 */
#include "tools/bots/bot_link.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "library/wire_constants.h"
#include "protocol/framing.h"
#include "protocol/handshake.h"
#include "protocol/keystream.h"
#include "protocol/kinds.h"

namespace {

// One recv takes at most this much; the rest waits in the kernel, and poll reports the socket
// readable again.
constexpr size_t kReadChunk = 65536;

}  // namespace

TBotLink::TBotLink() = default;

TBotLink::~TBotLink() {
  Close();
}

bool TBotLink::Connect(const sockaddr_in& address, uint32_t tick) {
  // Resets any earlier connection, so a reconnect starts with empty buffers and Connected false.
  Close();
  Error.clear();
  Socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (Socket < 0) return Fail(std::string("socket: ") + std::strerror(errno));
  int on = 1;
  setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  // A non-blocking connect normally reports EINPROGRESS; OnReady reads the outcome from SO_ERROR.
  if (connect(Socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
      errno != EINPROGRESS) {
    return Fail(std::string("connect: ") + std::strerror(errno));
  }
  SendA.Seed(kSendSeedA);
  SendB.Seed(kSendSeedB);
  ReceiveA.Seed(kRecvSeedA);
  ReceiveB.Seed(kRecvSeedB);
  ReceiveC.Seed(tick);
  // Until the hello reply seeds it again, frames go out with only the two send keystreams.
  ServerGen.reset();
  Hello hello;
  hello.Tick = tick;
  hello.Adapters = AdapterAddresses({});
  // Queued before the connect completes; Flush holds it back until OnReady sees the socket
  // writable.
  Send(client_kind::kHello, WriteHello(hello));
  return true;
}

void TBotLink::Close() {
  if (Socket >= 0) ::close(Socket);
  Socket = -1;
  Connected = false;
  Output.clear();
  OutputStart = 0;
  Input.clear();
}

bool TBotLink::Fail(const std::string& why) {
  if (Error.empty()) Error = why;
  Close();
  return false;
}

short TBotLink::Events() const {
  if (Socket < 0) return 0;
  if (!Connected) return POLLOUT;
  return static_cast<short>(POLLIN | (OutputStart < Output.size() ? POLLOUT : 0));
}

void TBotLink::Send(uint8_t kind, std::unique_ptr<TBitStream> payload) {
  if (Socket < 0) return;
  const std::vector<uint8_t> bytes = payload ? payload->ReadAll() : std::vector<uint8_t>();
  // Only this frame's bytes get the keystream, which continues from where the previous frame left
  // it.
  const size_t at = Output.size();
  if (!AppendClientFrame(kind, bytes.data(), bytes.size(), Output)) return;
  AddKeystream(Output.data() + at, Output.size() - at, &SendA, ServerGen.get(), &SendB);
}

bool TBotLink::Flush() {
  if (Socket < 0) return false;
  if (!Connected) return true;
  while (OutputStart < Output.size()) {
    const ssize_t n =
        send(Socket, Output.data() + OutputStart, Output.size() - OutputStart, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // The kernel buffer is full; the rest stays queued and Events asks for POLLOUT.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) return Fail(std::string("send: ") + std::strerror(errno));
    OutputStart += static_cast<size_t>(n);
    BytesOut += static_cast<uint64_t>(n);
  }
  // Cleared only when everything went out, so OutputStart keeps its offset across partial sends.
  if (OutputStart == Output.size()) {
    Output.clear();
    OutputStart = 0;
  }
  return true;
}

bool TBotLink::OnReady(short revents, std::vector<ServerMessage>& received) {
  if (Socket < 0) return false;
  if (!Connected) {
    if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return true;
    int error = 0;
    socklen_t length = sizeof(error);
    getsockopt(Socket, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) return Fail(std::string("connect: ") + std::strerror(error));
    Connected = true;
  }
  // POLLHUP and POLLERR go through Read too, so that recv reports the end or the error.
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && !Read(received)) return false;
  return Flush();
}

bool TBotLink::Read(std::vector<ServerMessage>& received) {
  static std::vector<uint8_t> chunk(kReadChunk);
  ssize_t n;
  do {
    n = recv(Socket, chunk.data(), chunk.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  if (n == 0) return Fail("closed by the server");
  if (n < 0) return Fail(std::string("recv: ") + std::strerror(errno));
  BytesIn += static_cast<uint64_t>(n);
  const size_t count = static_cast<size_t>(n);
  // Unscrambled before cutting and in arrival order, so the keystreams stay in step even when a
  // frame spans two reads.
  RemoveKeystream(chunk.data(), count, &ReceiveA, &ReceiveB, &ReceiveC);
  Input.insert(Input.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  size_t start = 0;
  for (;;) {
    FrameView frame;
    const FrameCut cut = PeekServerFrame(Input.data() + start, Input.size() - start, frame);
    // A partial frame at the end stays in Input for the next read.
    if (cut == FrameCut::kNeedMore) break;
    if (cut == FrameCut::kBad) return Fail("a frame that cannot be cut");
    auto payload = NewPayload();
    payload->WriteBlock(Input.data() + start + frame.HeaderSize, frame.Length - frame.HeaderSize);
    payload->Seek(0);
    start += frame.Length;
    if (frame.Type == server_kind::kHelloReply) {
      // Everything sent after the reply carries the keystream of its seed.
      ServerGen = std::make_unique<RN_Gen>();
      // The first 32 bits carry the seed; rewinding lets the bot's handler read the payload from
      // the start.
      ServerGen->Seed(payload->ReadBits(32));
      payload->Seek(0);
    }
    received.emplace_back(frame.Type, std::move(payload));
  }
  Input.erase(Input.begin(), Input.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}
