#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The backing store of a bit stream: a growable memory block or an open file, both with a
// current position. Reads never go past the end; writes past the end grow the store (a gap
// between the end and the position reads as zeros).
class ByteStore {
 public:
  virtual ~ByteStore() = default;

  // Reads up to n bytes at the position and advances by what was read.
  virtual size_t Read(uint8_t* dst, size_t n) = 0;
  // Writes n bytes at the position and advances; returns the count written.
  virtual size_t Write(const uint8_t* src, size_t n) = 0;
  // Reads up to n bytes at an absolute offset without moving the position.
  virtual size_t ReadAt(int64_t offset, uint8_t* dst, size_t n) const = 0;
  virtual void Seek(int64_t position) = 0;
  virtual int64_t Position() const = 0;
  virtual int64_t Size() const = 0;
  // Sets the size (truncating or zero-extending); false when the store refuses.
  virtual bool Resize(int64_t size) = 0;
};

class MemoryStore : public ByteStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(std::vector<uint8_t> data) : Data(std::move(data)) {}

  size_t Read(uint8_t* dst, size_t n) override;
  size_t Write(const uint8_t* src, size_t n) override;
  size_t ReadAt(int64_t offset, uint8_t* dst, size_t n) const override;
  void Seek(int64_t position) override { Pos = position < 0 ? 0 : position; }
  int64_t Position() const override { return Pos; }
  int64_t Size() const override { return static_cast<int64_t>(Data.size()); }
  bool Resize(int64_t size) override;

  const std::vector<uint8_t>& Bytes() const { return Data; }

 private:
  std::vector<uint8_t> Data;
  int64_t Pos = 0;
};

// How a file is opened. Sharing is honoured with advisory flock() locks, which bind every
// process that opens the file through this class: kShareDenyWrite takes a shared lock when
// reading only and an exclusive one when writing; kShareExclusive and kShareDenyRead take an
// exclusive lock. A lock held elsewhere makes the open fail.
enum class FileAccess { kRead, kWrite, kReadWrite };
enum class FileShare { kAll, kDenyWrite, kDenyRead, kExclusive };

class FileStore : public ByteStore {
 public:
  // Opens the file; on failure returns null and sets *error to the errno value.
  static std::unique_ptr<FileStore> Open(const std::string& name, FileAccess access,
                                         FileShare share, bool create, int* error);
  // Reads a whole file into memory; returns 0 or the errno value.
  static int32_t LoadAll(const std::string& name, std::vector<uint8_t>* out);
  // Replaces a file with the given bytes through a temporary file in the same folder and a
  // rename, so a crash never leaves it truncated. Returns 0 or the errno value.
  static int32_t Replace(const std::string& name, const uint8_t* data, size_t size);

  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  size_t Read(uint8_t* dst, size_t n) override;
  size_t Write(const uint8_t* src, size_t n) override;
  size_t ReadAt(int64_t offset, uint8_t* dst, size_t n) const override;
  void Seek(int64_t position) override { Pos = position < 0 ? 0 : position; }
  int64_t Position() const override { return Pos; }
  int64_t Size() const override;
  bool Resize(int64_t size) override;

 private:
  explicit FileStore(int fd) : Fd(fd) {}
  int Fd;
  int64_t Pos = 0;
};
