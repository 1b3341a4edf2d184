#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture to store in an archive.
struct ArchiveEntry {
  int16_t Width = 0, Height = 0;
  uint32_t ColourKey = 0;  // 0x00BBGGRR
  int16_t Info2 = 0, Info3 = 0;
  uint16_t Group = 0, Id = 0;
  std::string Name;  // at most 255 characters
  uint8_t Info1 = 0;
  // Width x Height x 3 bytes: blue, green, red, rows bottom-up.
  std::vector<uint8_t> Pixels;
};

// Builds a graphics archive in the client's format: a 10-byte header, the entry table, then
// the stored pixels back to back in table order.
class TBitStream;

class TArchiveWriter {
 public:
  // Result codes of Add and Save.
  enum : int32_t {
    kWritten = 0,
    kBadEntry = 1,  // size and pixels disagree, or a field does not fit its width
    kTooMany = 2,   // 65535 entries, or the table passes its 24-bit position
    kCompressFailed = 3,
    kWriteFailed = 4
  };

  // Adds the picture, LZO1B-compressed when `compress` is set.
  int32_t Add(const ArchiveEntry& entry, bool compress);
  // Adds a record with the given stored bytes as they are (tools that copy entries, tests
  // that need damaged data); `compressed` is the flag written for it.
  int32_t AddStored(const ArchiveEntry& record, std::vector<uint8_t> stored, bool compressed);

  size_t Count() const { return records_.size(); }
  // The whole archive.
  std::vector<uint8_t> Bytes() const;
  // Writes it to a temporary file beside the target and renames it over the target.
  int32_t Save(const std::string& file_name) const;

  // The 4 bytes every archive we write starts with (the client does not read them).
  static constexpr char kMagic[5] = "MVGA";

 private:
  struct Record {
    ArchiveEntry entry;  // Pixels left empty
    bool compressed;
    std::vector<uint8_t> stored;
  };

  void WriteTo(TBitStream& stream) const;

  std::vector<Record> records_;
  uint64_t table_bytes_ = 0;
};
