#pragma once

// Writes a recorded session as the client runs: the header first, then each pass's records
// at the end of that pass, so a crash loses at most the pass it happened in. The file holds
// what the player typed, passwords too, so it is private to the user.

#include <cstdint>
#include <string>

#include "app/session_file.h"

class SessionRecorder {
 public:
  // Creates (or replaces) the file and writes the header; Ok() tells whether that worked.
  SessionRecorder(const std::string& path, const SessionHeader& header);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool Ok() const { return fd_ >= 0; }

  // The clock at the start of a pass, written only when it is not the last one plus 25 ms
  // for each pass since.
  void BeginPass(int32_t pass, uint64_t now_ms);
  void Add(SessionRecord record);
  // Writes the records kept since the last call.
  void Flush();

 private:
  void Write(const std::string& bytes);

  int fd_ = -1;
  std::string pending_;
  int32_t clock_pass_ = 0;
  uint64_t clock_ms_ = 0;
};

// The clock the replay sets for a pass, by the same rule: the last recorded clock plus 25 ms
// for each pass since.
uint64_t PredictedClock(int32_t clock_pass, uint64_t clock_ms, int32_t pass);
