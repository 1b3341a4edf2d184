#pragma once

#include <cstddef>
#include <string>

// Files the client writes are replaced whole: the new content goes to a temporary file beside
// the target, which is then renamed over it, so a crash never leaves a truncated file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0644);

// Reads at most `max_bytes` of a file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t max_bytes);
