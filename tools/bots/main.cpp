// morvane-bots: a load generator for the dev server. N bots play for S seconds, then the
// run stops by itself and reports what the server answered and how fast.

#include <arpa/inet.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "library/wire_constants.h"
#include "tools/bots/swarm.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: morvane-bots --bots N --seconds S [--server IPV4[:PORT]] [--port PORT]\n"
               "                    [--names LETTERS] [--ramp BOTS_PER_SECOND]\n"
               "                    [--journal FILE [--journal-every MS]] [--market] [--quiet]\n"
               "Connects to 127.0.0.1 unless --server is given. Each bot creates its account\n"
               "and character (or logs in to those of an earlier run with the same --names),\n"
               "enters and plays. The journal has a line per bot in the game every 500 ms\n"
               "(or MS): wall-clock ms, character, map, x, y, experience.\n"
               "--market: the bots only trade at the market, with the clerk they find in\n"
               "reach where they enter (start the server with the start point beside it).\n"
               "Against a server with many bots, start it with\n"
               "--connections-per-address 0, and with --hash-cost minimum on a throwaway\n"
               "--database.\n");
}

// Accepts only a whole decimal number within [min, max]: empty text, trailing characters, overflow
// reported through errno and values out of range all fail, so "--bots 0" or "--bots 10x" ends in
// the usage text.
bool ParseNumber(const char* text, unsigned long min, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 10);
  return errno == 0 && end && *end == '\0' && end != text && value >= min && value <= max;
}

bool AllLetters(const std::string& text) {
  for (char c : text) {
    // Only lower-case ASCII letters pass; an empty string passes as well.
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

// Exit status 2 marks bad arguments; otherwise the swarm's own result is returned.
int main(int argc, char** argv) {
  SwarmOptions options;
  std::string host = "127.0.0.1";
  unsigned long port = kDefaultGamePort;
  for (int i = 1; i < argc; ++i) {
    unsigned long value = 0;
    // A flag whose value is missing or fails its check falls through to the last branch and prints
    // the usage.
    const bool has_value = i + 1 < argc;
    const std::string arg = argv[i];
    if (arg == "--bots" && has_value && ParseNumber(argv[i + 1], 1, 20000, value)) {
      options.Bots = static_cast<uint32_t>(value);
      ++i;
    } else if (arg == "--seconds" && has_value && ParseNumber(argv[i + 1], 1, 3600, value)) {
      options.Seconds = static_cast<uint32_t>(value);
      ++i;
    } else if (arg == "--server" && has_value) {
      host = argv[++i];
      if (const size_t colon = host.find(':'); colon != std::string::npos) {
        if (!ParseNumber(host.c_str() + colon + 1, 1, 65535, port)) {
          Usage();
          return 2;
        }
        host.resize(colon);
      }
    } else if (arg == "--port" && has_value && ParseNumber(argv[i + 1], 1, 65535, value)) {
      port = value;
      ++i;
    } else if (arg == "--names" && has_value) {
      options.Names = argv[++i];
    } else if (arg == "--ramp" && has_value && ParseNumber(argv[i + 1], 1, 100000, value)) {
      options.RampPerSecond = static_cast<uint32_t>(value);
      ++i;
    } else if (arg == "--journal" && has_value && argv[i + 1][0] != '\0') {
      options.Journal = argv[++i];
    } else if (arg == "--journal-every" && has_value &&
               ParseNumber(argv[i + 1], 10, 60000, value)) {
      options.JournalEveryMs = static_cast<uint32_t>(value);
      ++i;
    } else if (arg == "--market") {
      options.Market = true;
    } else if (arg == "--quiet") {
      options.Progress = false;
    } else {
      Usage();
      return 2;
    }
  }
  // Both must end up non-zero: a run with no bots or no duration has nothing to do.
  if (options.Bots == 0 || options.Seconds == 0) {
    Usage();
    return 2;
  }
  options.Server.sin_family = AF_INET;
  options.Server.sin_port = htons(static_cast<uint16_t>(port));
  // Only a numeric IPv4 address converts; host names are not resolved.
  if (inet_pton(AF_INET, host.c_str(), &options.Server.sin_addr) != 1) {
    std::fprintf(stderr, "morvane-bots: --server takes a numeric IPv4 address\n");
    return 2;
  }
  options.ServerText = host + ":" + std::to_string(port);
  // Names: letters only (accounts and characters admit nothing else), short enough for the
  // index letters to fit a character name of 13.
  if (options.Names.empty()) {
    std::mt19937 random{std::random_device{}()};
    for (int i = 0; i < 4; ++i) options.Names += static_cast<char>('a' + random() % 26);
  }
  // Eight letters leave at least five of a 13-letter character name for the letters that tell the
  // bots apart.
  if (options.Names.size() > 8 || !AllLetters(options.Names)) {
    std::fprintf(stderr, "morvane-bots: --names takes 1 to 8 lower-case letters\n");
    return 2;
  }
  // A write to a socket the server closed then fails with EPIPE instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  return RunSwarm(options, stdout);
}
