#pragma once

// One logging module for the client, the dev server and the tools: a line has a category
// (the subsystem: "net", "dispatch", "graphics", ...), a level and a text. Lines go to a sink,
// standard error unless a test or a program swaps it. Never log passwords or payloads that
// may carry them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel : uint8_t { kDebug, kInfo, kWarning, kError };

using LogSink = std::function<void(LogLevel, std::string_view category, std::string_view text)>;

// Replaces the sink; an empty one restores standard error. Returns the sink it replaced.
LogSink SetLogSink(LogSink sink);
// Lines below this level are dropped before they reach the sink (default: kInfo).
void SetLogLevel(LogLevel lowest);

void Log(LogLevel level, std::string_view category, std::string_view text);
inline void LogInfo(std::string_view category, std::string_view text) {
  Log(LogLevel::kInfo, category, text);
}
inline void LogWarning(std::string_view category, std::string_view text) {
  Log(LogLevel::kWarning, category, text);
}
inline void LogError(std::string_view category, std::string_view text) {
  Log(LogLevel::kError, category, text);
}

// "category: text" as standard error shows it; "category: warning: text" above kInfo.
std::string FormatLogLine(LogLevel level, std::string_view category, std::string_view text);

// Holds a flood of lines down to a few per second. Allow says whether a line may go out now;
// when it may, Suppressed() tells how many were held back since the last one that went out.
class LogRateLimit {
 public:
  LogRateLimit() = default;
  explicit LogRateLimit(uint32_t lines_per_second) : PerSecond(lines_per_second) {}
  bool Allow(uint64_t now_ms);
  uint32_t Suppressed() const { return SuppressedBefore; }

 private:
  uint32_t PerSecond = 3;
  uint64_t WindowStart = 0;
  uint32_t InWindow = 0;
  uint32_t Held = 0;
  uint32_t SuppressedBefore = 0;
  bool Started = false;
};
