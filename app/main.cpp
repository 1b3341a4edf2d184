// Process entry: picks the back end, builds the client, runs start-up and the main loop.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/client.h"
#include "app/pass_clock.h"
#include "app/replay_session.h"
#include "library/atomic_file.h"
#include "library/log.h"
#include "platform/headless/headless_platform.h"
#include "platform/posix/file_identity_store.h"
#include "platform/posix/network_adapters.h"
#include "platform/posix/system_clock.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// Written only by OnSignal and read only by SignalAwareClock; a volatile std::sig_atomic_t is the
// type the C++ standard lets a signal handler write.
volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag; the quit itself is requested later, from the main thread's next clock read.
void OnSignal(int) {
  g_stop = 1;
}

// The loop polls the flag once per pass through the clock it sleeps on.
class SignalAwareClock : public platform::Clock {
 public:
  // `client` points at main's `current`, which is still null when this clock is built and is set
  // once the Client exists; NowMs checks it, so a signal before then waits in g_stop.
  SignalAwareClock(std::unique_ptr<platform::Clock> inner, Client** client)
      : inner_(std::move(inner)), client_(client) {}
  uint64_t NowMs() override {
    // Nothing resets g_stop, so after a signal every clock read asks the client to quit again.
    if (g_stop && *client_) (*client_)->RequestQuit();
    return inner_->NowMs();
  }
  void SleepMs(uint32_t ms) override { inner_->SleepMs(ms); }

 private:
  std::unique_ptr<platform::Clock> inner_;
  Client** client_;
};

void Usage() {
  LogError("morvane",
           "usage: morvane [--headless] [--server HOST[:PORT]] [--record FILE]\n"
           "       morvane --replay FILE\n"
           "  MORVANE_SERVER=HOST[:PORT] also names the server.\n"
           "  --record writes the session (frames, input, clock) to FILE; the client then\n"
           "  starts with an empty map cache and keeps its files apart, so that --replay\n"
           "  plays it back headless and checks that the client sends the same frames.");
}

// --replay: 0 when the client sent what the recording did, 1 when not, 2 when unreadable.
int Replay(const std::string& path, const std::string& program_folder) {
  Session session;
  std::string error;
  // Exit code 2 for an unreadable file matches main's code for bad arguments.
  if (!ReadSessionFile(path, session, error)) {
    LogError("morvane", error);
    return 2;
  }
  const ReplayOutcome outcome = ReplaySession(session, program_folder);
  if (!outcome.Passed) {
    LogError("morvane", "replay of " + path + " failed at " + outcome.Failure);
    return 1;
  }
  LogInfo("morvane",
          "replay of " + path + " matched over " + std::to_string(outcome.Passes) + " passes");
  return 0;
}

// The files the recorded client starts from: the player's settings and keys, nothing else.
void CopySettings(const std::string& from, const std::string& to) {
  // A file is copied only when it reads whole within 1 MiB; a missing or unreadable one is
  // skipped, and a failed write is not reported.
  for (const char* name : {"/config.ini", "/keys.ini"}) {
    std::string bytes;
    if (ReadWholeFile(from + name, bytes, 1 << 20)) WriteFileAtomically(to + name, bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string record, replay;
  ServerAddress server;
  // The environment is read before the arguments, so a later --server replaces it; an unset or
  // empty variable leaves the default address.
  if (const char* env = std::getenv("MORVANE_SERVER"); env && *env) {
    if (!ParseServerAddress(env, server)) {
      LogError("morvane", std::string("bad MORVANE_SERVER '") + env + "'");
      return 2;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc && *argv[i + 1]) {
      record = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc && *argv[i + 1]) {
      replay = argv[++i];
    } else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      if (!ParseServerAddress(argv[++i], server)) {
        LogError("morvane", std::string("bad server address '") + argv[i] + "'");
        return 2;
      }
    } else {
      Usage();
      return 2;
    }
  }

  ClientFolders folders = FoldersFor(ExecutableFolder());
  if (!replay.empty()) {
    // --replay and --record together are refused with exit code 2.
    if (!record.empty()) {
      Usage();
      return 2;
    }
    // Replay builds its own headless client, so nothing below runs for a replay.
    return Replay(replay, folders.ProgramFolder);
  }
  // A recorded client writes into a folder of its own, so its map cache starts empty as the
  // replay's will.
  std::optional<ScratchFolder> scratch;
  if (!record.empty()) {
    // `scratch` is declared before `client`, so the client is destroyed first and the folder, with
    // the session's files, is removed when main returns.
    scratch.emplace();
    if (scratch->Path().empty()) {
      LogError("morvane", "no temporary folder for the recorded session's files");
      return 1;
    }
    CopySettings(folders.UserFolder, scratch->Path());
    folders.UserFolder = scratch->Path();
  }

  platform::Platform p;
  if (headless) {
    // The headless platform's clock, identity store and adapters are replaced with the system
    // clock, the file identity store at its default path and the POSIX adapters.
    p = platform::CreateHeadlessPlatform();
    p.clock = std::make_unique<platform::SystemClock>();
    p.identity = std::make_unique<platform::FileIdentityStore>(platform::DefaultIdentityPath());
    p.adapters = std::make_unique<platform::PosixNetworkAdapters>();
  } else {
    p = platform::CreateSdlPlatform();
    if (!p.window) {
      LogError("morvane", "cannot open a window (try --headless)");
      return 1;
    }
  }

  Client* current = nullptr;
  // With --record, the PassClock wraps this signal-aware clock; Hold reads through it and still
  // checks the stop flag, but held reads do not.
  p.clock = std::make_unique<SignalAwareClock>(std::move(p.clock), &current);
  PassClock* held = nullptr;
  if (!record.empty()) {
    auto pass_clock = std::make_unique<PassClock>(std::move(p.clock));
    // `held` only borrows the PassClock, which the platform and then the client own.
    held = pass_clock.get();
    p.clock = std::move(pass_clock);
  }
  // Installed before the client exists; a signal in the meantime only sets g_stop, and the first
  // clock read after `current` is set turns it into a quit request.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  LogInfo("morvane",
          "data from " + folders.ProgramFolder + ", files written to " + folders.UserFolder);

  auto client = std::make_unique<Client>(std::move(p), folders, server);
  current = client.get();
  if (!client->Startup()) return 1;
  if (!record.empty()) {
    // Recording starts only after a successful Startup, and HeldClock is handed over only once
    // recording has started.
    if (!client->StartRecording(record)) return 1;
    client->HeldClock = held;
  }
  client->Run();
  return 0;
}
