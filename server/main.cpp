// morvane-server: the dev game server on 127.0.0.1 unless told otherwise.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/dev_server.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
  g_stop = true;
}

void Usage() {
  std::fprintf(stderr,
               "usage: morvane-server [--address IPV4] [--port PORT] [--ping-interval MS]\n"
               "                      [--idle-timeout MS] [--quiet]\n");
}

bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 10);
  return errno == 0 && end && *end == '\0' && end != text && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  options.PingIntervalMs = 30000;
  options.IdleTimeoutMs = 90000;
  options.Verbose = true;
  for (int i = 1; i < argc; ++i) {
    unsigned long value = 0;
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--address") == 0 && has_value) {
      options.Address = argv[++i];
    } else if (std::strcmp(argv[i], "--port") == 0 && has_value &&
               ParseNumber(argv[i + 1], 65535, value)) {
      options.Port = static_cast<uint16_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--ping-interval") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600000, value)) {
      options.PingIntervalMs = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--idle-timeout") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600000, value)) {
      options.IdleTimeoutMs = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      options.Verbose = false;
    } else {
      Usage();
      return 2;
    }
  }
  TDevServer server(options);
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "morvane-server: cannot listen on %s:%u: %s\n", options.Address.c_str(),
                 options.Port, error.c_str());
    return 1;
  }
  std::fprintf(stderr, "morvane-server: listening on %s:%u\n", options.Address.c_str(),
               server.Port());
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);
  server.Run(g_stop);
  return 0;
}
