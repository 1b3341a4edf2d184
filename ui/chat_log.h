#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TBitStream;

// Channels of the chat log and their tags.
enum : int32_t {
  kLogGuild = 0,
  kLogGlobal = 1,
  kLogLocal = 2,
  kLogGroup = 3,
  kLogAnnouncement = 4,
  kLogSystem = 5,
  kLogWhisper = 6,
  kLogWhisperOut = 7,
};

// One line of the log: date and time, the channel tag, then the text (system lines) or the name,
// two blanks and the text; ended by bytes 13 and 10. A channel outside 0..7 is logged as system.
std::string ChatLogLine(std::string_view date_time, int32_t channel, std::string_view name,
                        std::string_view text);
// Appends the line, stamped with the local time, at the end of the log; nothing without a log.
void WriteChatLog(TBitStream* log, int32_t channel, std::string_view name, std::string_view text);
