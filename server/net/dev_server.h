#pragma once

// The dev game server: listens on one TCP address, serves many clients at once from one
// poll loop, runs the keystreams of both directions, answers the hello and pings, and drops
// clients that close, break the framing or fall silent. The same thread runs the world's
// fixed tick and the completions of work done on worker threads, so game state has one
// owner. Tests run it in-process on an ephemeral port, stepping it with Pump, and script any
// frame with SendFrame or SendRaw. Request kinds beyond the handshake get handlers through
// SetHandler; a kind without one is ignored (and logged once).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/log.h"
#include "library/wire_constants.h"
#include "server/net/client_session.h"
#include "server/net/loop_stats.h"
#include "server/net/worker_pool.h"

class TBitStream;

struct ServerOptions {
  std::string Address = "127.0.0.1";
  uint16_t Port = kDefaultGamePort;  // 0: an ephemeral port, see TDevServer::Port
  uint8_t VersionMajor = kVersionMajor;
  uint8_t VersionMinor = kVersionMinor;
  uint8_t VersionPatch = kVersionPatch;
  // Every open client is pinged (kind 24) this often; 0: never. A client that is only
  // waiting (at its login window) stays alive by answering.
  uint32_t PingIntervalMs = 30000;
  // A client that sends nothing for this long is dropped; 0: never.
  uint32_t IdleTimeoutMs = 90000;
  // A connection that has not sent its hello this long after connecting is dropped; 0: never.
  uint32_t HandshakeTimeoutMs = 10000;
  // A client whose socket has taken none of its pending output for this long (a peer that
  // vanished or stopped reading) is dropped; 0: never.
  uint32_t WriteStallTimeoutMs = 30000;
  // Scrambled bytes a client may leave unread before it is dropped.
  size_t MaxPendingOutput = 1u << 20;
  // Frames a client may send, on average a second and in one burst; 0 a second: no limit.
  uint32_t MaxMessagesPerSecond = 60;
  uint32_t MessageBurst = 120;
  // Chat lines (kind 9) likewise. The world already drops lines past a few; a client that
  // keeps sending far more is not a player.
  uint32_t MaxChatLinesPerSecond = 4;
  uint32_t ChatLineBurst = 12;
  size_t MaxClients = 1000;
  // Open connections from one IPv4 address; 0: no limit.
  uint32_t MaxConnectionsPerAddress = 32;
  // The world's simulation tick; 0: none.
  uint32_t TickIntervalMs = 100;
  // Logs the loop's statistics (tick times, busy rounds, CPU) this often; 0: only when
  // StatsWanted is set.
  uint32_t StatsIntervalMs = 0;
  // Log connects and drops to stderr (never payloads). A client dropped for a limit or a
  // timeout is logged either way.
  bool Verbose = false;
};

using SessionId = uint32_t;

class TDevServer {
 public:
  // A handler for one client kind; the payload is positioned at its start.
  using FrameHandler = std::function<void(TDevServer&, SessionId, TBitStream& payload)>;
  // Sees every frame after the handshake, before its handler.
  using FrameObserver = std::function<void(SessionId, const ClientFrame&)>;

  explicit TDevServer(ServerOptions options);
  ~TDevServer();
  TDevServer(const TDevServer&) = delete;
  TDevServer& operator=(const TDevServer&) = delete;

  // Binds and listens. False with a reason in `error`.
  bool Start(std::string* error = nullptr);
  // The port actually bound (the ephemeral one when Port was 0).
  uint16_t Port() const { return BoundPort; }
  // One round: waits up to timeout_ms for activity, then accepts, reads, answers, writes and
  // drops what must go.
  void Pump(int timeout_ms);
  // Pumps until `stop` is set.
  void Run(const std::atomic<bool>& stop);
  // Where worker pools post what the loop runs after their jobs; drained every round.
  TCompletionQueue& Completions() { return Done; }

  // An empty handler removes the kind's handler.
  void SetHandler(uint8_t kind, FrameHandler handler);
  // Called with each dropped session after OnDropped; the number removes the listener.
  int AddDropListener(std::function<void(SessionId)> listener);
  void RemoveDropListener(int listener);
  // Called every TickIntervalMs of NowMs (missed ticks of a late round run at once, up to a
  // second's worth) with the time of the round; the number removes it.
  int AddTickListener(std::function<void(uint64_t now)> listener);
  void RemoveTickListener(int listener);
  FrameObserver OnFrame;
  std::function<void(SessionId)> OnConnected;
  std::function<void(SessionId)> OnDropped;
  // The seed of each hello reply; random unless a test fixes it.
  std::function<uint32_t()> SeedSource;
  // Milliseconds of a monotonic clock; tests may replace it.
  std::function<uint64_t()> NowMs;
  // Set from anywhere, a signal handler too: the next round logs the statistics so far.
  std::atomic<bool> StatsWanted{false};

  // Queues a well-formed frame; false for an unknown session or a payload too long.
  bool SendFrame(SessionId id, uint8_t kind, const std::vector<uint8_t>& payload);
  bool SendFrame(SessionId id, uint8_t kind, TBitStream& payload);
  // Queues any bytes, scrambled, as if they were frames.
  bool SendRaw(SessionId id, const std::vector<uint8_t>& bytes);
  // Closes a client at the end of the round.
  void Drop(SessionId id);
  // Closes it with a warning naming the client, its address and the reason.
  void DropFor(SessionId id, const std::string& reason);

  // A session without a socket, fed by ReceiveBytes (tests, fuzzing).
  SessionId AddDetachedSession();
  // The receive path of one client: cuts, handles, answers. False when the client was dropped.
  bool ReceiveBytes(SessionId id, const uint8_t* bytes, size_t count);

  std::vector<SessionId> Sessions() const;
  TClientSession* Find(SessionId id);
  const ServerOptions& Options() const { return Config; }

 private:
  void Accept();
  void ReadFrom(TClientSession& session);
  void WriteTo(TClientSession& session);
  void HandleFrame(TClientSession& session, ClientFrame& frame);
  void HandleHello(TClientSession& session, ClientFrame& frame);
  void Housekeeping();
  void RunTicks();
  void RemoveDropped();
  // Logs the statistics when their interval is up or they were asked for.
  void ReportStats();
  SessionId AddSession(int socket, uint32_t address);
  // Accepted but closed at once (full, or too many from its address); logged sparingly.
  void Refuse(int socket, uint32_t address, const char* why);

  ServerOptions Config;
  int ListenSocket = -1;
  uint16_t BoundPort = 0;
  SessionId NextId = 1;
  std::map<SessionId, std::unique_ptr<TClientSession>> Clients;
  std::vector<SessionId> ToDrop;
  // Open connections per IPv4 address, for MaxConnectionsPerAddress.
  std::map<uint32_t, uint32_t> ConnectionsFrom;
  LogRateLimit RefusalLog;
  std::map<uint8_t, FrameHandler> Handlers;
  std::map<int, std::function<void(SessionId)>> DropListeners;
  std::map<int, std::function<void(uint64_t)>> TickListeners;
  int NextListener = 1;
  uint64_t LastPing = 0;
  bool Ticking = false;
  uint64_t NextTick = 0;
  std::set<uint8_t> UnhandledKinds;
  std::vector<uint8_t> ReadBuffer;
  // Durations are measured on the real clocks, whatever NowMs is.
  TLoopStats Stats;
  uint64_t StatsWindowStart = 0;
  TCompletionQueue Done;
};
