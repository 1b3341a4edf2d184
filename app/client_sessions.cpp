// The client's side of recorded sessions: what a recording keeps of the machine, and the
// hooks that record or replay the connection.

#include "app/client.h"
#include "app/session_recorder.h"
#include "app/session_replay.h"
#include "library/connection.h"
#include "library/date_time.h"
#include "library/log.h"
#include "protocol/server_connection.h"

// `MachineIdentity` comes through the hook, so an identity remembered this run is what gets
// recorded.
SessionHeader Client::SessionHeaderNow() {
  SessionHeader header;
  header.RandomSeed = RandomSeed;
  header.MachineIdentity = ServerConnection->Hooks.MachineIdentity();
  header.UtcSeconds = NowUTC().Total;
  header.ClockMs = Platform.clock->NowMs();
  header.Config = Config;
  if (Platform.adapters) {
    for (const platform::HardwareAddress& a : Platform.adapters->Addresses()) {
      // Only the first `kMaxSessionAdapters` addresses are kept; any more are dropped.
      if (header.Adapters.size() < kMaxSessionAdapters) header.Adapters.push_back(a);
    }
  }
  return header;
}

// Example: header 1000 s, start at 5000 ms, clock now 7500 ms gives 1000 + 2 = 1002. A clock at or
// before the start gives the header's 1000.
void Client::CountUtcFrom(const SessionHeader& header) {
  const int32_t utc = header.UtcSeconds;
  const uint64_t start = header.ClockMs;
  platform::Clock* clock = Platform.clock.get();
  ServerConnection->Hooks.UtcSeconds = [utc, start, clock] {
    const uint64_t now = clock->NowMs();
    return static_cast<int32_t>(utc + static_cast<int64_t>(now > start ? (now - start) / 1000 : 0));
  };
}

bool Client::StartRecording(const std::string& path) {
  // The one header goes both into the file and into the UTC hook, so the recorded run and its
  // replay count time from the same start.
  const SessionHeader header = SessionHeaderNow();
  auto recorder = std::make_unique<SessionRecorder>(path, header);
  if (!recorder->Ok()) return false;
  Recorder = std::move(recorder);
  CountUtcFrom(header);
  // Each socket open is recorded with its pass and a code of 1 on success or 0 on failure.
  ServerConnection->Hooks.OpenSocket = [this](const std::string& host, uint16_t port,
                                              int32_t timeout_ms) {
    std::unique_ptr<TConnection> socket = OpenTcpSocket(host, port, timeout_ms);
    if (Recorder) {
      Recorder->Add({.Event = SessionEvent::kConnect,
                     .Pass = Loop->State.FrameCounter,
                     .Code = static_cast<uint8_t>(socket ? 1 : 0)});
    }
    return socket;
  };
  LogWarning("session", "recording into " + path +
                            "; it keeps everything typed, passwords too: share it only if made "
                            "with a test account");
  return true;
}

void Client::StartReplay(const Session& session, platform::HeadlessClock& clock,
                         platform::HeadlessWindow& window) {
  Replayer = std::make_unique<SessionReplayer>(session, clock, window);
  CountUtcFrom(session.Header);
  // Host, port and timeout are ignored; the replayer hands out the socket recorded for this pass.
  ServerConnection->Hooks.OpenSocket = [this](const std::string&, uint16_t, int32_t) {
    return Replayer->OpenSocket(Loop->State.FrameCounter);
  };
}
