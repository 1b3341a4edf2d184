/*
 * Keeps the identity record in one file. Read returns the file's bytes, stopping early once they
 * pass a small cap. Write creates any missing directories and then replaces the file through
 * WriteFileAtomically. DefaultIdentityPath picks the file under the XDG config directory or
 * ~/.config.
 */
#include "platform/posix/file_identity_store.h"

#include "library/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The record is tiny; anything bigger is not ours and reads as a wrong size.
constexpr size_t kMaxRecord = 64;

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "SNI" gives "." and "/x" gives "", both of which MakeDirs accepts.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  // An existing path that is not a directory fails.
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeDirs(ParentOf(dir))) return false;
  // EEXIST is accepted for a directory that appears between stat and mkdir.
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileIdentityStore::Read() {
  // With O_NOFOLLOW a symbolic link at the path fails to open and reads as no record.
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[kMaxRecord + 1];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Stops once past kMaxRecord, returning up to 129 bytes, which reads as a wrong size without
    // reading a large file to the end; a read error returns the bytes read so far.
    if (bytes.size() > kMaxRecord) break;
  }
  close(fd);
  return bytes;
}

bool FileIdentityStore::Write(const std::vector<uint8_t>& bytes) {
  if (!MakeDirs(ParentOf(path_))) return false;
  return WriteFileAtomically(path_, std::string(bytes.begin(), bytes.end()), 0600);
}

std::string DefaultIdentityPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // XDG_CONFIG_HOME is used only when absolute; otherwise HOME, or "." when HOME is unset or
  // empty.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/MorvaneR/SNI";
}

}  // namespace platform
