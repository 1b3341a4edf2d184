/*
 * Routes log lines to one replaceable sink, or else to standard error, and drops lines below a
 * minimum level. Swapping the sink, setting the level and writing a line all take one mutex, so
 * calls from several threads do not interleave. LogRateLimit takes no lock and counts one caller's
 * lines in one-second windows.
 */
#include "library/log.h"

#include <cstdio>
#include <mutex>

namespace {

// The audio threads may log too.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

LogLevel& LowestLevel() {
  static LogLevel lowest = LogLevel::kInfo;
  return lowest;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetLogLevel(LogLevel lowest) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  LowestLevel() = lowest;
}

std::string FormatLogLine(LogLevel level, std::string_view category, std::string_view text) {
  std::string line(category);
  line += ": ";
  if (level == LogLevel::kWarning) line += "warning: ";
  if (level == LogLevel::kError) line += "error: ";
  line += text;
  return line;
}

void Log(LogLevel level, std::string_view category, std::string_view text) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  // The sink runs while the mutex is held, so a sink must not call Log itself.
  if (level < LowestLevel()) return;
  if (CurrentSink()) {
    CurrentSink()(level, category, text);
    return;
  }
  const std::string line = FormatLogLine(level, category, text);
  std::fprintf(stderr, "%s\n", line.c_str());
}

bool LogRateLimit::Allow(uint64_t now_ms) {
  // With 3 per second, lines at 0, 10, 20 and 30 ms let three through and hold one. The line at
  // 1000 ms opens a new window and passes, and Suppressed() then gives 1.
  if (!Started || now_ms - WindowStart >= 1000) {
    Started = true;
    WindowStart = now_ms;
    InWindow = 0;
  }
  if (InWindow >= PerSecond) {
    ++Held;
    return false;
  }
  ++InWindow;
  SuppressedBefore = Held;
  Held = 0;
  return true;
}
