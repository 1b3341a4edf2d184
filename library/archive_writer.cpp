/*
 * Collects pictures in memory and writes them out as one archive in a single pass. Add checks the
 * pixel count and may compress, then hands over to AddStored, which checks the name and size
 * limits and keeps a running table size. WriteTo writes the magic, the entry count and the data
 * start, then one table record per entry, then every stored block in the same order. Bytes and
 * Save each render into a fresh memory stream, so they can be called any number of times.
 */
#include "library/archive_writer.h"

#include "library/bit_stream.h"
#include "library/lzo_codec.h"
#include "library/sprite_bitmap.h"

namespace {

// 4 magic bytes, a 16-bit entry count and the 24-bit data start.
constexpr uint64_t kHeaderBytes = 9;
// Fixed bytes of one table record; its real size adds one byte per name character, so a
// 10-character name makes 36.
constexpr uint64_t kRecordBytes = 26;
constexpr uint64_t kMaxDataStart = 0xFFFFFF;
constexpr uint64_t kMaxStored = 0x7FFFFFFF;

}  // namespace

int32_t TArchiveWriter::Add(const ArchiveEntry& entry, bool compress) {
  // Negative sizes are refused before GetSpriteBitmapSize is asked for the expected pixel count.
  if (entry.Width < 0 || entry.Height < 0 ||
      entry.Pixels.size() != GetSpriteBitmapSize(entry.Width, entry.Height)) {
    return kBadEntry;
  }
  std::vector<uint8_t> stored = entry.Pixels;
  if (compress) {
    stored = Lzo1bCompress(entry.Pixels.data(), entry.Pixels.size());
    if (stored.empty()) return kCompressFailed;
  }
  ArchiveEntry record = entry;
  // The table record carries no pixels; the bytes live only in stored.
  record.Pixels.clear();
  return AddStored(record, std::move(stored), compress);
}

int32_t TArchiveWriter::AddStored(const ArchiveEntry& record, std::vector<uint8_t> stored,
                                  bool compressed) {
  if (record.Name.size() > 255 || stored.size() > kMaxStored) return kBadEntry;
  if (records_.size() >= 0xFFFF) return kTooMany;
  const uint64_t record_bytes = kRecordBytes + record.Name.size();
  // Checked before table_bytes_ grows, so a refused record leaves the totals unchanged; 1000
  // records with 10-character names need a data start of 9 + 36000.
  if (kHeaderBytes + table_bytes_ + record_bytes > kMaxDataStart) return kTooMany;
  table_bytes_ += record_bytes;
  Record r{record, compressed, std::move(stored)};
  r.entry.Pixels.clear();
  records_.push_back(std::move(r));
  return kWritten;
}

void TArchiveWriter::WriteTo(TBitStream& stream) const {
  stream.WriteChars(kMagic);
  stream.WriteBits(static_cast<uint32_t>(records_.size()), 16);
  stream.Write24(static_cast<uint32_t>(kHeaderBytes + table_bytes_));
  for (const Record& r : records_) {
    const ArchiveEntry& e = r.entry;
    stream.WriteBits(static_cast<uint16_t>(e.Width), 16);
    stream.WriteBits(static_cast<uint16_t>(e.Height), 16);
    stream.Write24(e.ColourKey);
    stream.WriteBits(static_cast<uint16_t>(e.Info2), 16);
    stream.WriteBits(static_cast<uint16_t>(e.Info3), 16);
    stream.WriteBits(e.Group, 16);
    stream.WriteBits(e.Id, 16);
    stream.WriteString(e.Name, 8);
    stream.WriteBits(r.compressed ? 1 : 0, 8);
    stream.WriteBits(e.Info1, 8);
    // Four zero bytes in every record.
    stream.WriteBits(0, 32);
    stream.WriteBits(static_cast<uint32_t>(r.stored.size()), 32);
  }
  for (const Record& r : records_) stream.WriteBlock(r.stored.data(), r.stored.size());
}

std::vector<uint8_t> TArchiveWriter::Bytes() const {
  TBitStream stream(0, 0, 0);
  WriteTo(stream);
  return stream.ReadAll();
}

int32_t TArchiveWriter::Save(const std::string& file_name) const {
  TBitStream stream(0, 0, 0);
  WriteTo(stream);
  return stream.SaveAs(file_name) == 0 ? kWritten : kWriteFailed;
}
