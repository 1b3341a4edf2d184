#pragma once

// The swarm: N bots in one process and one poll loop, started a few at a time, stopped when
// the time is up; a progress line every few seconds, a journal of where each bot stands, and
// the final report.

#include <netinet/in.h>

#include <cstdint>
#include <cstdio>
#include <string>

struct SwarmOptions {
  uint32_t Bots = 0;
  uint32_t Seconds = 0;
  sockaddr_in Server = {};
  std::string ServerText;  // for the report
  // Letters the bots' names start with; a later run with the same letters logs the same
  // accounts in again.
  std::string Names;
  // Bots started per second.
  uint32_t RampPerSecond = 200;
  uint32_t ProgressEveryMs = 5000;
  bool Progress = true;
  // Every JournalEveryMs, a line per bot in the game: wall-clock ms, character, map, x, y,
  // experience. Empty: no journal.
  std::string Journal;
  uint32_t JournalEveryMs = 500;
  // The bots trade at the market (their characters start beside the clerk) and do nothing
  // else.
  bool Market = false;
};

// Runs the swarm to its end (the time is up, or no bot is left playing) and prints the report
// to `out`. The exit status: 0 when every bot entered the game and none was dropped or
// refused, 1 otherwise.
int RunSwarm(const SwarmOptions& options, FILE* out);

// The name of bot `index`: the letters, then the index in letters (a, b, ... z, ba, ...),
// at least three of them.
std::string BotName(const std::string& letters, uint32_t index);
