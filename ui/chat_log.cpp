/*
 * Formats one chat log line from a date-time text, channel, name and text, and appends it to the
 * end of a log stream.
 */
#include "ui/chat_log.h"

#include "library/bit_stream.h"
#include "library/date_time.h"

namespace {
constexpr const char* kChannelTags[8] = {"GLD", "GLB", "LOC", "GRP", "ANC", "SYS", "WHI", "WHO"};
}  // namespace

std::string ChatLogLine(std::string_view date_time, int32_t channel, std::string_view name,
                        std::string_view text) {
  // Any channel outside 0..7 falls back to system, so kChannelTags is never indexed out of range.
  if (channel < 0 || channel > 7) channel = kLogSystem;
  std::string line(date_time);
  line += " [";
  line += kChannelTags[channel];
  line += "] ";
  // Channel 2, name "Ann", text "hi" gives "<date time> [LOC] Ann  hi" and then CR LF. System
  // lines carry no name.
  if (channel != kLogSystem) {
    line += name;
    line += "  ";
  }
  line += text;
  line += "\r\n";
  return line;
}

void WriteChatLog(TBitStream* log, int32_t channel, std::string_view name, std::string_view text) {
  if (log == nullptr) return;
  const std::string line = ChatLogLine(NowLocal().DateTimeText(), channel, name, text);
  // Seeks to the end both before and after writing, so the line is appended and later writes also
  // land after it.
  log->Seek(log->Length());
  log->WriteBlock(line.data(), line.size());
  log->Seek(log->Length());
}
