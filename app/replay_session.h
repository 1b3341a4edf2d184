#pragma once

// Plays a recorded session back through a whole client on the headless back end.

#include <cstdint>
#include <string>

#include "app/session_file.h"

struct ReplayOutcome {
  bool Passed = false;
  // Why not: the first difference and its pass.
  std::string Failure;
  int32_t Passes = 0;
};

// A fresh headless client with the recorded settings, seed and machine, its data from
// `program_folder` and its files in a temporary folder removed afterwards, runs the session's
// passes; it passes when every frame it sent matched and every record was reached.
ReplayOutcome ReplaySession(const Session& session, const std::string& program_folder);

// The same for a file: false with `error` set when it cannot be read as a session.
bool ReadSessionFile(const std::string& path, Session& session, std::string& error);
