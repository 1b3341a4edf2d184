// Process entry: picks the back end, builds the client, runs start-up and the main loop.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/client.h"
#include "library/log.h"
#include "platform/headless/headless_platform.h"
#include "platform/posix/file_identity_store.h"
#include "platform/posix/network_adapters.h"
#include "platform/posix/system_clock.h"
#include "platform/sdl/sdl_platform.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

// The loop polls the flag once per pass through the clock it sleeps on.
class SignalAwareClock : public platform::Clock {
 public:
  SignalAwareClock(std::unique_ptr<platform::Clock> inner, Client** client)
      : inner_(std::move(inner)), client_(client) {}
  uint64_t NowMs() override {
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
           "usage: morvane [--headless] [--server HOST[:PORT]]\n"
           "  MORVANE_SERVER=HOST[:PORT] also names the server.");
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  ServerAddress server;
  if (const char* env = std::getenv("MORVANE_SERVER"); env && *env) {
    if (!ParseServerAddress(env, server)) {
      LogError("morvane", std::string("bad MORVANE_SERVER '") + env + "'");
      return 2;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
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

  platform::Platform p;
  if (headless) {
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
  p.clock = std::make_unique<SignalAwareClock>(std::move(p.clock), &current);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  ClientFolders folders;
  folders.ProgramFolder = ExecutableFolder();
  folders.UserFolder = ChooseUserFolder(folders.ProgramFolder);

  auto client = std::make_unique<Client>(std::move(p), folders, server);
  current = client.get();
  if (!client->Startup()) return 1;
  client->Run();
  return 0;
}
