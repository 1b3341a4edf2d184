/*
 * Writes through a ".tmp" sibling that is fsynced, closed and renamed over the target, removing it
 * on any failure; reads files in 8 KiB chunks up to a byte limit.
 */
#include "library/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
  std::string temp = path + ".tmp";
  // O_TRUNC clears a leftover temporary from an earlier failed run; O_NOFOLLOW refuses a link at
  // that name.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // fsync runs before rename so the renamed file already holds its data.
  bool ok = done == bytes.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t max_bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[8192];
  bool ok = true;
  // Reaching max_bytes stops the loop and still returns true, so a longer file comes back cut to
  // the limit.
  while (bytes.size() < max_bytes) {
    size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
    ssize_t n = read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}
