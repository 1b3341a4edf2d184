/*
 * Two byte stores behind one interface: MemoryStore keeps a vector with its own position, and
 * FileStore reads and writes its descriptor with pread and pwrite at a position it tracks itself.
 * Read and Write advance that position; ReadAt leaves it alone. FileStore::Open turns access and
 * sharing modes into open flags and a non-blocking flock. LoadAll reads a whole file once, and
 * Replace writes a new file beside the target and renames it over it.
 */
#include "library/byte_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

size_t MemoryStore::Read(uint8_t* dst, size_t n) {
  size_t got = ReadAt(Pos, dst, n);
  Pos += static_cast<int64_t>(got);
  return got;
}

size_t MemoryStore::ReadAt(int64_t offset, uint8_t* dst, size_t n) const {
  int64_t size = Size();
  // Reads at or past the end copy nothing and return 0.
  if (offset < 0 || offset >= size || n == 0) return 0;
  size_t got = std::min(n, static_cast<size_t>(size - offset));
  std::memcpy(dst, Data.data() + offset, got);
  return got;
}

size_t MemoryStore::Write(const uint8_t* src, size_t n) {
  if (n == 0) return 0;
  // Writing past the end grows the vector, zero-filling any gap between the old size and Pos.
  size_t end = static_cast<size_t>(Pos) + n;
  if (end > Data.size()) Data.resize(end);
  std::memcpy(Data.data() + Pos, src, n);
  Pos = static_cast<int64_t>(end);
  return n;
}

bool MemoryStore::Resize(int64_t size) {
  if (size < 0) return false;
  Data.resize(static_cast<size_t>(size));
  return true;
}

std::unique_ptr<FileStore> FileStore::Open(const std::string& name, FileAccess access,
                                           FileShare share, bool create, int* error) {
  // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are accepted below.
  int flags = O_CLOEXEC | O_NONBLOCK;
  flags |= access == FileAccess::kRead    ? O_RDONLY
           : access == FileAccess::kWrite ? O_WRONLY
                                          : O_RDWR;
  if (create) {
    // A read-only open still creates the file when it is missing.
    int made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made < 0) {
      *error = errno;
      return nullptr;
    }
    ::close(made);
  }
  int fd = ::open(name.c_str(), flags);
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  struct stat st;
  // Directories, devices and FIFOs are refused through the opened descriptor, so the checked file
  // is the one in use.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = errno != 0 ? errno : EINVAL;
    ::close(fd);
    return nullptr;
  }
  int lock = 0;
  switch (share) {
    case FileShare::kAll:
      break;
    case FileShare::kDenyWrite:
      // Denying writes lets readers share: a reader takes a shared lock, a writer an exclusive
      // one; LOCK_NB makes a held lock fail the open instead of waiting.
      lock = access == FileAccess::kRead ? LOCK_SH : LOCK_EX;
      break;
    case FileShare::kDenyRead:
    case FileShare::kExclusive:
      lock = LOCK_EX;
      break;
  }
  if (lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
    *error = errno;
    ::close(fd);
    return nullptr;
  }
  *error = 0;
  return std::unique_ptr<FileStore>(new FileStore(fd));
}

FileStore::~FileStore() {
  ::close(Fd);
}

size_t FileStore::Read(uint8_t* dst, size_t n) {
  size_t got = ReadAt(Pos, dst, n);
  Pos += static_cast<int64_t>(got);
  return got;
}

size_t FileStore::ReadAt(int64_t offset, uint8_t* dst, size_t n) const {
  size_t total = 0;
  while (total < n) {
    // A 0 return means end of file and ends the loop with a short count.
    ssize_t r = ::pread(Fd, dst + total, n - total, static_cast<off_t>(offset + total));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    total += static_cast<size_t>(r);
  }
  return total;
}

size_t FileStore::Write(const uint8_t* src, size_t n) {
  size_t total = 0;
  while (total < n) {
    ssize_t w = ::pwrite(Fd, src + total, n - total, static_cast<off_t>(Pos + total));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    total += static_cast<size_t>(w);
  }
  Pos += static_cast<int64_t>(total);
  return total;
}

int64_t FileStore::Size() const {
  struct stat st;
  // The size is asked of the file each time, so growth by pwrite shows at once; a failed fstat
  // reads as empty.
  if (::fstat(Fd, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool FileStore::Resize(int64_t size) {
  if (size < 0) return false;
  return ::ftruncate(Fd, static_cast<off_t>(size)) == 0;
}

int32_t FileStore::LoadAll(const std::string& name, std::vector<uint8_t>* out) {
  int error = 0;
  auto file = Open(name, FileAccess::kRead, FileShare::kAll, false, &error);
  if (!file) return error;
  int64_t size = file->Size();
  // The vector is sized by fstat, then cut to what was actually read if the file shrank meanwhile.
  out->assign(static_cast<size_t>(size), 0);
  size_t got = file->Read(out->data(), out->size());
  out->resize(got);
  return 0;
}

int32_t FileStore::Replace(const std::string& name, const uint8_t* data, size_t size) {
  std::string temp = name + ".XXXXXX";
  // mkstemp creates a unique file beside the target, so the final rename stays within one folder.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  int error = 0;
  size_t done = 0;
  while (done < size) {
    ssize_t w = ::write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = w < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(w);
  }
  // Keep the mode of the file being replaced; a new file gets the usual 0644.
  struct stat st;
  mode_t mode = ::stat(name.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // Renaming happens only after data, mode and fsync succeeded; any error removes the temporary
  // and leaves the target as it was.
  if (error == 0 && ::rename(temp.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}
