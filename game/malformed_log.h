#pragma once

// Server messages whose fields do not fit are dropped and logged with their kind, the kind
// before them and a hex dump of their bytes. A hostile server can send thousands in one read,
// so each kind is held to a few lines a second, with a count of the lines held back.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "library/log.h"

struct ServerMessage;
namespace platform {
class Clock;
}

// "00 1f a0" for the bytes, at most `limit` of them, then " ..." when there were more.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t limit = 256);

class MalformedLog {
 public:
  explicit MalformedLog(platform::Clock& clock) : Clock(clock) {}

  void Report(ServerMessage& message);
  // Every dispatched message, so the next report can name the kind before it.
  void Seen(uint8_t kind) { PreviousKind = kind; }

  uint8_t PreviousKind = 0;
  uint32_t Count = 0;

 private:
  platform::Clock& Clock;
  std::array<LogRateLimit, 256> Limits;
};
