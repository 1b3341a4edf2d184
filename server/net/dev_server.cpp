/*
 * Runs a single-threaded poll loop over a listening socket and a map of TClientSession objects
 * keyed by SessionId. Each Pump round reads readable sockets, passing bytes through ReceiveBytes,
 * Feed and HandleFrame to the hello handshake or to the kind's registered handler. It then accepts
 * connections, drains Done, runs due ticks, sends pings, applies timeouts, writes queued output,
 * removes dropped sessions and reports statistics. Dropping is deferred: Drop only marks a
 * session, and RemoveDropped closes and erases it at the round's end before telling the drop
 * listeners.
 */
#include "server/net/dev_server.h"
#include "library/log.h"
#include "protocol/kinds.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "library/bit_stream.h"
#include "protocol/handshake.h"
#include "protocol/messages.h"

namespace {

// One recv per readable session per round takes at most this many bytes; the rest waits for the
// next round.
constexpr size_t kReadSize = 65536;
// Without a stats interval, the window a request reports on is at most this long.
constexpr uint64_t kLongestStatsWindowMicros = 60'000'000;

void Log(bool verbose, unsigned id, const char* what) {
  if (verbose) LogInfo("server", "client " + std::to_string(id) + ": " + what);
}

// Milliseconds from `then` to `now`; none when a clock a test set went back.
uint64_t Since(uint64_t now, uint64_t then) {
  // Unsigned subtraction would wrap, so a then of 150 and a now of 100 give 0 rather than a huge
  // gap that would trip every timeout.
  return now > then ? now - then : 0;
}

// Dotted text of a host-order IPv4 address, highest byte first: 0x7F000001 gives 127.0.0.1.
std::string AddressText(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

}  // namespace

TDevServer::TDevServer(ServerOptions options) : Config(std::move(options)) {
  // The generator is a function-local static, seeded once from random_device and shared by every
  // server in the process.
  SeedSource = [] {
    static std::mt19937 random{std::random_device{}()};
    return static_cast<uint32_t>(random());
  };
  // The steady clock does not follow changes to the wall clock, so timeouts and ticks are
  // unaffected by them.
  NowMs = [] {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
  // The client measures its ping with the answer.
  SetHandler(client_kind::kPing, [](TDevServer& server, SessionId id, TBitStream&) {
    server.SendFrame(id, server_kind::kPingAnswer, std::vector<uint8_t>());
  });
  // The answer to the server's own ping: receiving anything already marks the client alive.
  SetHandler(client_kind::kPingAnswer, [](TDevServer&, SessionId, TBitStream&) {});
  ReadBuffer.resize(kReadSize);
  StatsWindowStart = MonotonicMicros();
  Stats.Start(StatsWindowStart, ProcessCpuMicros());
}

TDevServer::~TDevServer() {
  for (auto& [id, session] : Clients) {
    if (session->Socket >= 0) ::close(session->Socket);
  }
  if (ListenSocket >= 0) ::close(ListenSocket);
}

bool TDevServer::Start(std::string* error) {
  // Records the failing step with errno's text, and closes any socket opened so far so that a
  // later Start can try again.
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    if (ListenSocket >= 0) ::close(ListenSocket);
    ListenSocket = -1;
    return false;
  };
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(Config.Port);
  if (inet_pton(AF_INET, Config.Address.c_str(), &address.sin_addr) != 1) {
    // inet_pton sets no errno when the text is not an address, so EINVAL is set to give the
    // message a reason.
    errno = EINVAL;
    return fail("address");
  }
  ListenSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (ListenSocket < 0) return fail("socket");
  int on = 1;
  // Lets a restarted server bind its port while connections of the previous run linger.
  setsockopt(ListenSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  if (bind(ListenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    return fail("bind");
  }
  // A crowd that connects at once (a restart, a load test) waits in the queue, not in resets.
  if (listen(ListenSocket, SOMAXCONN) != 0) return fail("listen");
  // The bound port is read back, so with Port 0 the kernel's choice is what Port() reports.
  socklen_t length = sizeof(address);
  if (getsockname(ListenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return fail("getsockname");
  }
  BoundPort = ntohs(address.sin_port);
  LastPing = NowMs();
  return true;
}

void TDevServer::SetHandler(uint8_t kind, FrameHandler handler) {
  // An empty handler removes the kind, so its frames are then logged once as unhandled and
  // ignored.
  if (handler) {
    Handlers[kind] = std::move(handler);
  } else {
    Handlers.erase(kind);
  }
}

int TDevServer::AddDropListener(std::function<void(SessionId)> listener) {
  // Drop and tick listeners share one counter, so each number names exactly one listener across
  // both maps.
  const int number = NextListener++;
  DropListeners.emplace(number, std::move(listener));
  return number;
}

void TDevServer::RemoveDropListener(int listener) {
  DropListeners.erase(listener);
}

int TDevServer::AddTickListener(std::function<void(uint64_t)> listener) {
  const int number = NextListener++;
  TickListeners.emplace(number, std::move(listener));
  return number;
}

void TDevServer::RemoveTickListener(int listener) {
  TickListeners.erase(listener);
}

SessionId TDevServer::AddSession(int socket, uint32_t address) {
  const SessionId id = NextId++;
  auto session = std::make_unique<TClientSession>(id, socket);
  session->LastHeard = session->ConnectedAt = NowMs();
  session->Address = address;
  session->Messages = TRateLimit(Config.MaxMessagesPerSecond, Config.MessageBurst);
  session->ChatLines = TRateLimit(Config.MaxChatLinesPerSecond, Config.ChatLineBurst);
  // Counted per address for the connection limit in Accept; RemoveDropped takes the count back
  // down.
  if (address != 0) ++ConnectionsFrom[address];
  Clients.emplace(id, std::move(session));
  // OnConnected runs after the session is in Clients, so Find already returns it there.
  if (OnConnected) OnConnected(id);
  return id;
}

SessionId TDevServer::AddDetachedSession() {
  return AddSession(-1, 0);
}

TClientSession* TDevServer::Find(SessionId id) {
  auto it = Clients.find(id);
  return it == Clients.end() ? nullptr : it->second.get();
}

std::vector<SessionId> TDevServer::Sessions() const {
  std::vector<SessionId> ids;
  for (const auto& [id, session] : Clients) {
    // Sessions marked for dropping are left out, although they stay in Clients until the end of
    // the round.
    if (!session->Dropping) ids.push_back(id);
  }
  return ids;
}

void TDevServer::Drop(SessionId id) {
  TClientSession* session = Find(id);
  // The Dropping flag keeps ToDrop free of duplicates; a second call does nothing.
  if (session && !session->Dropping) {
    session->Dropping = true;
    ToDrop.push_back(id);
  }
}

void TDevServer::DropFor(SessionId id, const std::string& reason) {
  TClientSession* session = Find(id);
  // Only the first reason is logged; a session that is already dropping is left alone.
  if (!session || session->Dropping) return;
  const std::string from =
      session->Address != 0 ? " from " + AddressText(session->Address) : std::string();
  LogWarning("server", "client " + std::to_string(id) + from + " disconnected: " + reason);
  Drop(id);
}

bool TDevServer::SendFrame(SessionId id, uint8_t kind, const std::vector<uint8_t>& payload) {
  TClientSession* session = Find(id);
  if (!session || session->Dropping) return false;
  if (!session->QueueFrame(kind, payload.data(), payload.size())) return false;
  Stats.AddOut(1);
  // The frame stays queued and counted, and true is returned even when the backlog limit drops the
  // session here.
  if (session->PendingOutput() > Config.MaxPendingOutput) {
    DropFor(id, "left more than " + std::to_string(Config.MaxPendingOutput) + " bytes unread");
  }
  return true;
}

bool TDevServer::SendFrame(SessionId id, uint8_t kind, TBitStream& payload) {
  return SendFrame(id, kind, payload.ReadAll());
}

bool TDevServer::SendRaw(SessionId id, const std::vector<uint8_t>& bytes) {
  TClientSession* session = Find(id);
  if (!session || session->Dropping) return false;
  session->QueueRaw(bytes.data(), bytes.size());
  if (session->PendingOutput() > Config.MaxPendingOutput) {
    DropFor(id, "left more than " + std::to_string(Config.MaxPendingOutput) + " bytes unread");
  }
  return true;
}

bool TDevServer::ReceiveBytes(SessionId id, const uint8_t* bytes, size_t count) {
  TClientSession* session = Find(id);
  if (!session || session->Dropping) return false;
  // Any bytes, even part of a frame, count as hearing from the client for the idle timeout.
  session->LastHeard = NowMs();
  const bool ok =
      session->Feed(bytes, count, [&](ClientFrame& frame) { HandleFrame(*session, frame); });
  if (!ok) DropFor(id, "sent a frame whose length lies inside its header");
  // Also false when handling one of the frames dropped the session, for example over a rate limit;
  // HandleFrame ignores the frames after that one in the same bytes.
  return !session->Dropping;
}

void TDevServer::HandleFrame(TClientSession& session, ClientFrame& frame) {
  if (session.Dropping) return;
  Stats.AddIn(1);
  const uint64_t now = NowMs();
  // Rate limits are applied before the phase check, so the hello and the frames of a refused
  // session count too; a chat line counts against both limits.
  if (!session.Messages.Allow(now)) {
    return DropFor(session.Id, "sent more than " + std::to_string(Config.MaxMessagesPerSecond) +
                                   " messages a second");
  }
  if (frame.Type == client_kind::kChat && !session.ChatLines.Allow(now)) {
    return DropFor(session.Id, "sent more than " + std::to_string(Config.MaxChatLinesPerSecond) +
                                   " chat lines a second");
  }
  switch (session.Phase) {
    case SessionPhase::kAwaitingHello:
      if (frame.Type != client_kind::kHello) {
        return DropFor(session.Id, "sent kind " + std::to_string(frame.Type) + " before its hello");
      }
      HandleHello(session, frame);
      return;
    case SessionPhase::kRefused:
      // A refused client only waits to close; its frames are ignored but still rate-limited.
      return;
    case SessionPhase::kOpen:
      break;
  }
  // OnFrame sees every frame of an open session before the handler lookup, unhandled kinds
  // included.
  if (OnFrame) OnFrame(session.Id, frame);
  auto handler = Handlers.find(frame.Type);
  if (handler == Handlers.end()) {
    // Each unhandled kind is logged once for the server's lifetime; later frames of it are ignored
    // silently.
    if (UnhandledKinds.insert(frame.Type).second) {
      LogInfo("server", "client kind " + std::to_string(frame.Type) + " is not handled; ignored");
    }
    return;
  }
  // The handler reads the payload as a bit stream positioned at its start.
  TBitStream payload(0, kPayloadBufferSize, kPayloadBufferSize);
  payload.WriteBlock(frame.Payload.data(), frame.Payload.size());
  payload.Seek(0);
  handler->second(*this, session.Id, payload);
}

void TDevServer::HandleHello(TClientSession& session, ClientFrame& frame) {
  TBitStream payload(0, kPayloadBufferSize, kPayloadBufferSize);
  payload.WriteBlock(frame.Payload.data(), frame.Payload.size());
  payload.Seek(0);
  const Hello hello = ReadHello(payload);
  // Sending starts before the version check, since QueueRaw sends nothing until then and the
  // refusal itself must reach the client scrambled.
  session.StartSending(hello.Tick);
  session.MachineIdentity = hello.MachineIdentity;
  // All three version parts must match exactly; the refusal carries the server's own three.
  if (hello.Major != Config.VersionMajor || hello.Minor != Config.VersionMinor ||
      hello.Patch != Config.VersionPatch) {
    session.Phase = SessionPhase::kRefused;
    const std::vector<uint8_t> version = {Config.VersionMajor, Config.VersionMinor,
                                          Config.VersionPatch};
    SendFrame(session.Id, server_kind::kVersionRefused, version);
    Log(Config.Verbose, session.Id, "other version, refused");
    return;
  }
  const uint32_t seed = SeedSource();
  TBitStream reply(0, kPayloadBufferSize, kPayloadBufferSize);
  reply.WriteBits(seed, 32);
  SendFrame(session.Id, server_kind::kHelloReply, reply);
  // The client adds this seed's keystream to everything it sends after the reply.
  session.StartServerKeystream(seed);
  session.Phase = SessionPhase::kOpen;
  Log(Config.Verbose, session.Id, "hello answered");
}

void TDevServer::Accept() {
  // The listening socket is non-blocking, so this loop takes every waiting connection and stops
  // when accept4 reports none left.
  for (;;) {
    sockaddr_in peer = {};
    socklen_t length = sizeof(peer);
    int s = accept4(ListenSocket, reinterpret_cast<sockaddr*>(&peer), &length,
                    SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN, or a transient error: try again next round
    }
    const uint32_t address = peer.sin_family == AF_INET ? ntohl(peer.sin_addr.s_addr) : 0;
    // Clients still holds sessions marked for dropping, so the limit counts them until the end of
    // the round.
    if (Clients.size() >= Config.MaxClients) {
      Refuse(s, address,
             ("the server is full (" + std::to_string(Config.MaxClients) + " clients)").c_str());
      continue;
    }
    // Peers that are not IPv4 get address 0, which this limit and the per-address count skip.
    if (Config.MaxConnectionsPerAddress > 0 && address != 0) {
      auto open = ConnectionsFrom.find(address);
      if (open != ConnectionsFrom.end() && open->second >= Config.MaxConnectionsPerAddress) {
        Refuse(s, address,
               ("it has " + std::to_string(open->second) +
                " connections open, the most one address may have")
                   .c_str());
        continue;
      }
    }
    int on = 1;
    // Frames are small and often sent one at a time, so Nagle's delay is turned off.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const SessionId id = AddSession(s, address);
    Log(Config.Verbose, id, ("connected from " + AddressText(address)).c_str());
  }
}

void TDevServer::Refuse(int socket, uint32_t address, const char* why) {
  ::close(socket);
  // The socket is closed before logging; RefusalLog limits the log lines, and the next line that
  // passes reports how many were held back.
  if (!RefusalLog.Allow(NowMs())) return;
  const uint32_t held = RefusalLog.Suppressed();
  LogWarning("server", "connection from " + AddressText(address) + " refused: " + why +
                           (held > 0 ? " (" + std::to_string(held) + " more refused before)" : ""));
}

void TDevServer::ReadFrom(TClientSession& session) {
  ssize_t n;
  do {
    n = recv(session.Socket, ReadBuffer.data(), ReadBuffer.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // n == 0 is an orderly close by the peer; any error other than EAGAIN also ends the session.
  if (n <= 0) {
    Log(Config.Verbose, session.Id, "closed");
    Drop(session.Id);
    return;
  }
  ReceiveBytes(session.Id, ReadBuffer.data(), static_cast<size_t>(n));
}

void TDevServer::WriteTo(TClientSession& session) {
  // Writes until everything is sent or the socket takes no more; MSG_NOSIGNAL keeps a closed peer
  // from raising SIGPIPE.
  while (session.PendingOutput() > 0) {
    ssize_t n = send(session.Socket, session.Output.data() + session.OutputStart,
                     session.PendingOutput(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The stall time is kept at 1 or more, because 0 means not stalled and a test clock at 0
      // would otherwise hide the stall. Only the first refusal sets it, so the write-stall timeout
      // counts from there.
      if (session.StalledSince == 0) session.StalledSince = std::max<uint64_t>(NowMs(), 1);
      break;
    }
    if (n <= 0) {
      Drop(session.Id);
      return;
    }
    session.OutputStart += static_cast<size_t>(n);
    session.StalledSince = 0;
  }
  // A fully written buffer is emptied so that it does not keep growing.
  if (session.OutputStart == session.Output.size()) {
    session.Output.clear();
    session.OutputStart = 0;
  }
}

void TDevServer::Housekeeping() {
  const uint64_t now = NowMs();
  // After the clock goes back, the unsigned now - LastPing would wrap and send pings every round;
  // resetting LastPing avoids that.
  if (now < LastPing) LastPing = now;
  if (Config.PingIntervalMs > 0 && now - LastPing >= Config.PingIntervalMs) {
    LastPing = now;
    for (auto& [id, session] : Clients) {
      // Sessions still awaiting the hello, or refused, get no ping.
      if (session->Phase == SessionPhase::kOpen) SendFrame(id, server_kind::kPing, {});
    }
  }
  for (auto& [id, session] : Clients) {
    if (session->Dropping) continue;
    // Each session gets at most one reason per round, checked in this order. A session that is not
    // open, refused ones included, is dropped by the handshake timeout even if it keeps talking.
    if (Config.HandshakeTimeoutMs > 0 && session->Phase != SessionPhase::kOpen &&
        Since(now, session->ConnectedAt) >= Config.HandshakeTimeoutMs) {
      DropFor(id, "no hello within " + std::to_string(Config.HandshakeTimeoutMs) + " ms");
    } else if (Config.IdleTimeoutMs > 0 && Since(now, session->LastHeard) >= Config.IdleTimeoutMs) {
      DropFor(id, "silent for " + std::to_string(Config.IdleTimeoutMs) + " ms");
    } else if (Config.WriteStallTimeoutMs > 0 && session->StalledSince != 0 &&
               Since(now, session->StalledSince) >= Config.WriteStallTimeoutMs) {
      DropFor(id, "read nothing for " + std::to_string(Config.WriteStallTimeoutMs) + " ms");
    }
  }
}

void TDevServer::RunTicks() {
  if (Config.TickIntervalMs == 0) return;
  const uint64_t now = NowMs();
  // Started on the first round, so a clock a test sets after Start counts from there; a
  // clock that went back restarts the schedule.
  if (!Ticking || now + Config.TickIntervalMs < NextTick - Config.TickIntervalMs) {
    Ticking = true;
    NextTick = now + Config.TickIntervalMs;
    return;
  }
  // A round that came late runs the missed ticks, but never more than a second's worth.
  for (int caught_up = 0; now >= NextTick; ++caught_up) {
    if (caught_up == 10) {
      NextTick = now + Config.TickIntervalMs;
      break;
    }
    // Lateness is measured against this tick's own scheduled time, before NextTick advances.
    const uint64_t late = now - NextTick;
    NextTick += Config.TickIntervalMs;
    const uint64_t start = MonotonicMicros();
    // A listener may remove itself.
    const auto listeners = TickListeners;
    for (const auto& [number, listener] : listeners) {
      if (TickListeners.count(number)) listener(now);
    }
    Stats.AddTick(static_cast<uint32_t>(std::min<uint64_t>(MonotonicMicros() - start, UINT32_MAX)),
                  static_cast<uint32_t>(std::min<uint64_t>(late, UINT32_MAX)));
  }
}

void TDevServer::RemoveDropped() {
  std::vector<SessionId> dropped;
  // Swapping first lets drop listeners call Drop: the ids they add go into a fresh ToDrop for the
  // next round, and the list being walked is not changed under the loop.
  dropped.swap(ToDrop);
  for (SessionId id : dropped) {
    auto it = Clients.find(id);
    if (it == Clients.end()) continue;
    if (it->second->Socket >= 0) ::close(it->second->Socket);
    if (const uint32_t address = it->second->Address; address != 0) {
      auto open = ConnectionsFrom.find(address);
      // An address is erased when its count reaches zero, so the map holds only addresses with
      // open connections.
      if (open != ConnectionsFrom.end() && --open->second == 0) ConnectionsFrom.erase(open);
    }
    Clients.erase(it);
    // The callbacks run after the erase, so Find on the id returns null and sends to it fail.
    if (OnDropped) OnDropped(id);
    for (auto& [number, listener] : DropListeners) listener(id);
  }
}

void TDevServer::Pump(int timeout_ms) {
  std::vector<pollfd> fds;
  std::vector<SessionId> ids;
  if (ListenSocket >= 0) fds.push_back({ListenSocket, POLLIN, 0});
  for (auto& [id, session] : Clients) {
    if (session->Socket < 0) continue;
    short events = POLLIN;
    if (session->PendingOutput() > 0) events |= POLLOUT;
    fds.push_back({session->Socket, events, 0});
    ids.push_back(id);
  }
  // The listening socket, when present, is fds[0]; the client sockets follow it in the order of
  // ids.
  const size_t first_client = fds.size() - ids.size();
  // Done's handle, when it offers one, is polled too, so the wait ends as soon as that handle
  // becomes readable.
  if (Done.WakeHandle() >= 0) fds.push_back({Done.WakeHandle(), POLLIN, 0});
  // Output queued by a script since the last round goes out without waiting, and the next
  // tick is not missed.
  bool pending = std::any_of(Clients.begin(), Clients.end(), [](const auto& c) {
    return c.second->Socket >= 0 && c.second->PendingOutput() > 0;
  });
  if (pending) timeout_ms = 0;
  if (Ticking && Config.TickIntervalMs > 0) {
    const uint64_t now = NowMs();
    const uint64_t until_tick = NextTick > now ? NextTick - now : 0;
    if (until_tick < static_cast<uint64_t>(timeout_ms)) timeout_ms = static_cast<int>(until_tick);
  }
  int ready = poll(fds.data(), fds.size(), timeout_ms);
  // A failed poll is treated as a round with no events, and the rest of the round still runs.
  if (ready < 0 && errno != EINTR) ready = 0;
  const uint64_t busy_since = MonotonicMicros();

  // Reads come before Accept, so a new connection is first read in the next round; the Find check
  // covers an id no longer in Clients.
  for (size_t i = 0; i < ids.size(); ++i) {
    const short revents = fds[first_client + i].revents;
    TClientSession* session = Find(ids[i]);
    if (!session) continue;
    if (revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(*session);
  }
  if (ListenSocket >= 0 && (fds[0].revents & POLLIN)) Accept();
  Done.Drain();
  RunTicks();
  Housekeeping();
  // Writing after ticks and housekeeping sends what they queued in this same round; sessions being
  // dropped are not written, and their output goes with them.
  for (auto& [id, session] : Clients) {
    if (session->Socket >= 0 && session->PendingOutput() > 0 && !session->Dropping) {
      WriteTo(*session);
    }
  }
  // Comes last, so every Drop of this round, whether from reads, ticks, housekeeping or writes,
  // takes effect before the next poll.
  RemoveDropped();
  Stats.AddRound(
      static_cast<uint32_t>(std::min<uint64_t>(MonotonicMicros() - busy_since, UINT32_MAX)));
  ReportStats();
}

void TDevServer::ReportStats() {
  const uint64_t now = MonotonicMicros();
  const uint64_t window = now - StatsWindowStart;
  // The interval is widened to 64 bits before being multiplied into microseconds.
  const bool due = Config.StatsIntervalMs > 0 && window >= uint64_t{Config.StatsIntervalMs} * 1000;
  // exchange clears the request, so one SIGUSR1 gives one report.
  if (due || StatsWanted.exchange(false)) {
    StatsWindowStart = now;
    LogInfo("stats", Stats.Report(now, ProcessCpuMicros(), Clients.size()));
  } else if (Config.StatsIntervalMs == 0 && window >= kLongestStatsWindowMicros) {
    // Nobody asked: the samples go, so an idle server's memory stays flat.
    StatsWindowStart = now;
    Stats.Report(now, ProcessCpuMicros(), Clients.size());
  }
}

// Each round waits at most 50 ms, less when output is pending or a tick is due, so a stop is seen
// within about one round.
void TDevServer::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) Pump(50);
}
