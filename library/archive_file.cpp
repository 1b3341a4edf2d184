/*
 * Gives an archive a stream and a fixed length, and reads blocks by offset. OpenFile turns a
 * missing file into an empty archive with no stream and returns null for one that exists but will
 * not open; FromBytes copies bytes into a memory stream. ReadAt checks the range against the
 * length and puts the stream's position back after reading.
 */
#include "library/archive_file.h"

#include <sys/stat.h>

#include "library/bit_stream.h"

TArchiveFile::TArchiveFile(std::unique_ptr<TBitStream> stream, int64_t length)
    : stream_(std::move(stream)), length_(length) {}

TArchiveFile::~TArchiveFile() = default;

std::unique_ptr<TArchiveFile> TArchiveFile::OpenFile(const std::string& file_name) {
  struct stat info;
  if (stat(file_name.c_str(), &info) != 0) {
    // A missing file gives length 0 and no stream, which LoadArchive reads as no entries.
    return std::unique_ptr<TArchiveFile>(new TArchiveFile(nullptr, 0));
  }
  auto stream = std::make_unique<TBitStream>(file_name, kOpenArchiveFlags | kOpenNoCreate, 0, 0);
  // A file that exists but would not open is not an empty archive.
  if (!stream->FileMode()) return nullptr;
  const int64_t length = stream->Length();
  return std::unique_ptr<TArchiveFile>(new TArchiveFile(std::move(stream), length));
}

std::unique_ptr<TArchiveFile> TArchiveFile::FromBytes(const std::vector<uint8_t>& bytes) {
  auto stream = std::make_unique<TBitStream>(0, 0, 0);
  stream->WriteBlock(bytes.data(), bytes.size());
  stream->Seek(0);
  const int64_t length = stream->Length();
  return std::unique_ptr<TArchiveFile>(new TArchiveFile(std::move(stream), length));
}

bool TArchiveFile::ReadAt(int64_t offset, uint32_t count, uint8_t* dest) {
  // Comparing count with length_ - offset avoids overflow in offset + count.
  if (offset < 0 || offset > length_ || count > length_ - offset) return false;
  // An empty read succeeds even without a stream.
  if (count == 0) return true;
  if (stream_ == nullptr) return false;
  // Entries share the stream, so its position is put back for whoever reads next.
  const int64_t saved = stream_->Position();
  stream_->Seek(offset);
  const size_t got = stream_->ReadBlock(dest, count);
  stream_->Seek(saved);
  return got == count;
}

bool TArchiveFile::ReadAt(int64_t offset, uint32_t count, std::vector<uint8_t>& dest) {
  if (offset < 0 || offset > length_ || count > length_ - offset) return false;
  // The vector is resized to count before the read, whether or not the read then succeeds.
  dest.resize(count);
  return ReadAt(offset, count, dest.data());
}
