#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitStream;

// One open graphics archive: the stream its entries read their stored pixels from, kept open
// for the client's lifetime and shared by all of them.
class TArchiveFile {
 public:
  // Opens the file read-only. A missing file is an empty archive (null stream, length 0);
  // nothing is created in the read-only data folder.
  static std::unique_ptr<TArchiveFile> OpenFile(const std::string& file_name);
  // An archive held in memory (tests, fuzzing, tools).
  static std::unique_ptr<TArchiveFile> FromBytes(const std::vector<uint8_t>& bytes);

  ~TArchiveFile();

  // The stream, positioned anywhere; null for a missing file.
  TBitStream* Stream() { return stream_.get(); }
  int64_t Length() const { return length_; }

  // Reads count bytes at offset without disturbing the stream's position. False, with nothing
  // read, when the range does not lie wholly inside the file.
  bool ReadAt(int64_t offset, uint32_t count, uint8_t* dest);
  bool ReadAt(int64_t offset, uint32_t count, std::vector<uint8_t>& dest);

 private:
  TArchiveFile(std::unique_ptr<TBitStream> stream, int64_t length);

  std::unique_ptr<TBitStream> stream_;
  int64_t length_ = 0;
};
