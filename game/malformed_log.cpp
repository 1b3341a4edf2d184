/*
 * Formats and rate-limits the log lines for dropped server messages. Report counts every drop,
 * asks that kind's limiter whether a line may go out now, and writes the kind, the previous kind
 * set through Seen, the count held back and a hex dump of the payload's bytes.
 */
#include "game/malformed_log.h"

#include <algorithm>

#include "platform/platform.h"
#include "protocol/messages.h"

std::string HexDump(const std::vector<uint8_t>& bytes, size_t limit) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const size_t shown = std::min(bytes.size(), limit);
  out.reserve(shown * 3 + 4);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) out += ' ';
    // High nibble, then low: the byte 0xa0 gives "a0".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  if (bytes.size() > shown) out += " ...";
  return out;
}

void MalformedLog::Report(ServerMessage& message) {
  // Count rises even for reports that the limiter holds back.
  ++Count;
  LogRateLimit& limit = Limits[message.Type];
  if (!limit.Allow(Clock.NowMs())) return;
  std::string line = "dropped a malformed message of kind " + std::to_string(message.Type) +
                     " (previous kind " + std::to_string(PreviousKind) + ")";
  if (limit.Suppressed() > 0) {
    line += " after " + std::to_string(limit.Suppressed()) + " more of this kind not shown";
  }
  // Server messages carry no passwords, so their bytes may be shown.
  const std::vector<uint8_t> bytes = message.Payload->ReadAll();
  line += ", " + std::to_string(bytes.size()) + " bytes: " + HexDump(bytes);
  LogWarning("dispatch", line);
}
