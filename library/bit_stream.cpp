/*
 * Implements TBitStream over a ByteStore with two byte buffers and two bit accumulators. Written
 * values go into WriteAcc, whole bytes into WriteBuffer, and the buffer into the store when it
 * fills or when a read, seek or block call needs the store current. Reads pull a chunk from the
 * store into the tail of ReadBuffer and feed bytes into ReadAcc. Every write path first calls
 * DropRead and every read path first calls FlushWrite, so the two buffers are never both in use
 * and Position stays store position plus buffered writes minus unread bytes. Exhaustion is kept as
 * ReadAccCount set above 31.
 */
#include "library/bit_stream.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "library/assertion.h"

namespace {

// Sizes used when a constructor gets 0 or less; file-backed streams use the file default for both
// buffers.
constexpr int32_t kMemoryWriteDefault = 8192;
constexpr int32_t kMemoryReadDefault = 65536;
constexpr int32_t kFileBufferDefault = 32768;

// 32 needs its own case because shifting a 32-bit 1 by 32 is undefined; Mask(0) is 0, so
// zero-width fields carry no value.
constexpr uint32_t Mask(int32_t width) {
  return width >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << width) - 1;
}

// The resulting sharing mode becomes a shared or exclusive flock in FileStore::Open.
FileShare ShareFromFlags(int32_t flags) {
  bool deny_read = (flags & kOpenDenyRead) != 0;
  bool deny_write = (flags & kOpenDenyWrite) != 0;
  if (deny_read && deny_write) return FileShare::kExclusive;
  if (deny_write) return FileShare::kDenyWrite;
  if (deny_read) return FileShare::kDenyRead;
  return FileShare::kAll;
}

}  // namespace

TBitStream::TBitStream() {
  SetBuffers(8192, 65536);
  UseMemory();
}

TBitStream::TBitStream(int64_t initial_length, int32_t read_buffer_size,
                       int32_t write_buffer_size) {
  SetBuffers(read_buffer_size > 0 ? read_buffer_size : kMemoryReadDefault,
             write_buffer_size > 0 ? write_buffer_size : kMemoryWriteDefault);
  UseMemory();
  // Resize zero-fills the new store, and Seek(0) starts the position at its beginning.
  Store->Resize(std::max<int64_t>(initial_length, 0));
  Store->Seek(0);
}

TBitStream::TBitStream(const std::string& file_name, int32_t open_flags, int32_t read_buffer_size,
                       int32_t write_buffer_size) {
  // Without a file flag the file is loaded once into a memory store, and later writes never reach
  // the file.
  bool file = (open_flags & (kOpenFile | kOpenFileDenyWrite)) != 0;
  int32_t read_default = file ? kFileBufferDefault : kMemoryReadDefault;
  int32_t write_default = file ? kFileBufferDefault : kMemoryWriteDefault;
  SetBuffers(read_buffer_size > 0 ? read_buffer_size : read_default,
             write_buffer_size > 0 ? write_buffer_size : write_default);
  if (!file) {
    std::vector<uint8_t> content;
    if (FileStore::LoadAll(file_name, &content) == 0) {
      Store = std::make_unique<MemoryStore>(std::move(content));
    } else {
      UseMemory();
    }
    return;
  }
  FileAccess access = FileAccess::kReadWrite;
  FileShare share = FileShare::kDenyWrite;
  // kOpenFileDenyWrite overrides the other flags and keeps read-write access with others denied
  // writing.
  if ((open_flags & kOpenFileDenyWrite) == 0) {
    access = (open_flags & kOpenWrite) == 0      ? FileAccess::kRead
             : (open_flags & kOpenReadAlso) != 0 ? FileAccess::kReadWrite
                                                 : FileAccess::kWrite;
    share = ShareFromFlags(open_flags);
  }
  int error = 0;
  auto store = FileStore::Open(file_name, access, share, (open_flags & kOpenNoCreate) == 0, &error);
  if (!store) {
    UseMemory();
    return;
  }
  Store = std::move(store);
  FileModeFlag = true;
  Name = file_name;
}

TBitStream::~TBitStream() {
  // A memory stream's buffer is not flushed here; it is dropped with the store.
  if (FileModeFlag) FlushWrite();
}

void TBitStream::SetBuffers(int32_t read_size, int32_t write_size) {
  ReadBufferSize = read_size;
  WriteBufferSize = write_size;
  ReadBuffer.assign(static_cast<size_t>(read_size), 0);
  WriteBuffer.assign(static_cast<size_t>(write_size), 0);
}

void TBitStream::UseMemory() {
  Store = std::make_unique<MemoryStore>();
  FileModeFlag = false;
  Name.clear();
}

void TBitStream::ClearAccumulators() {
  WriteAcc = WriteAccCount = 0;
  ReadAcc = ReadAccCount = 0;
}

int32_t TBitStream::Open(const std::string& file_name, char kind) {
  // Pending bytes go to the old store before it is released; unread read-ahead is simply dropped.
  FlushWrite();
  ReadLeft = 0;
  Store.reset();
  ClearAccumulators();
  bool file = kind == 'd' ? FileModeFlag : kind != 0;
  if (!file) {
    std::vector<uint8_t> content;
    int32_t error = FileStore::LoadAll(file_name, &content);
    UseMemory();
    if (error == 0) Store = std::make_unique<MemoryStore>(std::move(content));
    return error;
  }
  int error = 0;
  auto store =
      FileStore::Open(file_name, FileAccess::kReadWrite, FileShare::kDenyWrite, true, &error);
  if (!store) {
    UseMemory();
    return error;
  }
  Store = std::move(store);
  FileModeFlag = true;
  Name = file_name;
  return 0;
}

int32_t TBitStream::SaveAs(const std::string& file_name) {
  FlushWrite();
  // A memory store hands over its vector directly; a file store is read back into a copy cut to
  // the bytes actually read.
  if (auto* memory = dynamic_cast<MemoryStore*>(Store.get())) {
    const std::vector<uint8_t>& bytes = memory->Bytes();
    return FileStore::Replace(file_name, bytes.data(), bytes.size());
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(Store->Size()));
  bytes.resize(Store->ReadAt(0, bytes.data(), bytes.size()));
  return FileStore::Replace(file_name, bytes.data(), bytes.size());
}

int32_t TBitStream::SetLength(int64_t n) {
  FlushWrite();
  DropRead();
  // Negative sizes become 0; flushing and dropping first keeps buffered bytes from landing past
  // the new end or being read from the old one.
  bool ok = Store->Resize(std::max<int64_t>(n, 0));
  Store->Seek(0);
  return ok ? 0 : EIO;
}

void TBitStream::FlushWrite() {
  if (WriteFill == 0) return;
  Store->Write(WriteBuffer.data(), static_cast<size_t>(WriteFill));
  WriteFill = 0;
}

void TBitStream::DropRead() {
  if (ReadLeft == 0) return;
  // The store runs ReadLeft bytes ahead of the logical position; seeking back makes the next write
  // follow the last byte consumed.
  Store->Seek(Store->Position() - ReadLeft);
  ReadLeft = 0;
}

void TBitStream::Refill() {
  // Called only when ReadLeft is 0. With ReadBufferSize 8192 and 100 bytes left, it fills
  // ReadBuffer[8092..8191] and sets ReadLeft 100; the next byte is always
  // ReadBuffer[ReadBufferSize - ReadLeft].
  int64_t available = Store->Size() - Store->Position();
  if (available <= 0) return;
  size_t want = static_cast<size_t>(std::min<int64_t>(ReadBufferSize, available));
  uint8_t* tail = ReadBuffer.data() + (ReadBufferSize - want);
  size_t got = Store->Read(tail, want);
  // Unread bytes always sit at the end of the buffer.
  if (got < want) std::memmove(ReadBuffer.data() + (ReadBufferSize - got), tail, got);
  ReadLeft = static_cast<int32_t>(got);
}

void TBitStream::MarkExhausted() {
  // Only ClearAccumulators, run by Seek, Open and ReadAll, takes the stream out of this state.
  ReadAcc = 0;
  ReadAccCount = kExhaustedCount;
}

void TBitStream::WriteBits(uint32_t value, int32_t width) {
  ZO_ASSERT(width >= 0 && width <= 32, "bitstream");
  DropRead();
  // Splitting at 24 keeps the accumulator within 32 bits: at most 7 pending bits plus 24 new ones
  // is 31.
  if (width > 24) {
    WriteBits(value >> 24, width - 24);
    WriteBits(value & 0xFFFFFFu, 24);
    return;
  }
  // New bits go above those already pending: WriteBits(1,1) then WriteBits(3,2) leaves WriteAcc
  // 0b111 with count 3.
  WriteAcc |= (value & Mask(width)) << WriteAccCount;
  WriteAccCount += static_cast<uint32_t>(width);
  while (WriteAccCount >= 8) {
    WriteBuffer[static_cast<size_t>(WriteFill++)] = static_cast<uint8_t>(WriteAcc);
    WriteAcc >>= 8;
    WriteAccCount -= 8;
    // Flushing at exactly full keeps WriteFill a valid index for the next byte.
    if (WriteFill == WriteBufferSize) FlushWrite();
  }
}

uint32_t TBitStream::ReadBits(int32_t width) {
  ZO_ASSERT(width >= 0 && width <= 32, "bitstream");
  FlushWrite();
  if (width > 24) {
    uint32_t high = ReadBits(width - 24);
    uint32_t low = ReadBits(24);
    return (high << 24) | low;
  }
  // An exhausted stream returns 0 without reading, so a parser can run to its end and test
  // Exhausted() once.
  if (Exhausted()) return 0;
  uint32_t n = static_cast<uint32_t>(width);
  // Fewer than 8 bits remain after each read, so adding one byte per pass keeps ReadAccCount at
  // most 31 for widths up to 24.
  while (ReadAccCount < n) {
    if (ReadLeft == 0) {
      Refill();
      if (ReadLeft == 0) {
        // The data ran out: the bits that were there, zeros for the rest.
        uint32_t value = ReadAcc & Mask(width);
        MarkExhausted();
        return value;
      }
    }
    uint32_t byte = ReadBuffer[static_cast<size_t>(ReadBufferSize - ReadLeft)];
    --ReadLeft;
    ReadAcc |= byte << ReadAccCount;
    ReadAccCount += 8;
  }
  uint32_t value = ReadAcc & Mask(width);
  ReadAcc >>= n;
  ReadAccCount -= n;
  return value;
}

// Low byte first: 0x123456 comes out as 56 34 12.
void TBitStream::Write24(uint32_t value) {
  WriteBits(value & 0xFF, 8);
  WriteBits((value >> 8) & 0xFF, 8);
  WriteBits((value >> 16) & 0xFF, 8);
}

uint32_t TBitStream::Read24() {
  uint32_t low = ReadBits(8);
  uint32_t mid = ReadBits(8);
  uint32_t high = ReadBits(8);
  return low | (mid << 8) | (high << 16);
}

void TBitStream::WriteEscaped(uint32_t value, int32_t w1, int32_t w2, int32_t w3, int32_t w4,
                              int32_t w5, int32_t w6) {
  const std::array<int32_t, 6> widths = {w1, w2, w3, w4, w5, w6};
  // With widths 4 and 8, value 20 writes 15 in 4 bits, then 5 in 8 bits; value 14 writes just 14.
  // Totals are kept in 64 bits so the sum of several capacities cannot wrap.
  uint64_t total = 0;
  for (int32_t w : widths) {
    ZO_ASSERT(w >= 0 && w <= 32, "bitstream");
    uint64_t capacity = Mask(w);
    if (value < total + capacity) {
      WriteBits(static_cast<uint32_t>(value - total), w);
      return;
    }
    // A width of 0 writes nothing and adds nothing, so unused trailing widths cost no bits.
    WriteBits(Mask(w), w);
    total += capacity;
  }
}

uint32_t TBitStream::ReadEscaped(int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5,
                                 int32_t w6) {
  const std::array<int32_t, 6> widths = {w1, w2, w3, w4, w5, w6};
  uint64_t total = 0;
  for (int32_t w : widths) {
    ZO_ASSERT(w >= 0 && w <= 32, "bitstream");
    uint32_t field = ReadBits(w);
    // A 0-width field reads 0, which equals Mask(0), so it is passed over like an escape.
    if (field != Mask(w)) {
      uint64_t value = total + field;
      // No writer produces a value past 32 bits; a forged one reads as 0 like an overflow.
      return value > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(value);
    }
    total += Mask(w);
  }
  return 0;
}

int32_t TBitStream::PadToByte() {
  // Bits to the next boundary: 3 pending give 5, and 0 pending give 0 through the % 8.
  int32_t missing = static_cast<int32_t>((8 - WriteAccCount) % 8);
  if (missing > 0) WriteBits(Mask(missing), missing);
  return missing;
}

int32_t TBitStream::SkipToByte() {
  if (Exhausted()) return 0;
  // ReadBits leaves fewer than 8 bits in the accumulator, so the count is 0..7 and those bits'
  // byte is already consumed.
  int32_t dropped = static_cast<int32_t>(ReadAccCount);
  ReadAcc = 0;
  ReadAccCount = 0;
  return dropped;
}

int32_t TBitStream::WriteString(std::string_view text, int32_t width) {
  ZO_ASSERT(width >= 0 && width <= 32, "bitstream");
  // With width 8 a 300-character text is cut to 255 characters.
  size_t length = std::min<size_t>(text.size(), Mask(width));
  WriteBits(static_cast<uint32_t>(length), width);
  WriteChars(text.substr(0, length));
  return static_cast<int32_t>(length);
}

std::string TBitStream::ReadString(int32_t width) {
  return ReadFixedString(ReadBits(width));
}

std::string TBitStream::ReadFixedString(uint32_t length) {
  std::string text;
  if (length == 0 || Exhausted()) return text;
  FlushWrite();
  // Bounding by the remaining bytes keeps a forged huge length from allocating more than the data
  // holds.
  int64_t remaining = std::max<int64_t>(Length() - Position(), 0);
  // With no bits pending the characters are whole bytes and go through ReadBlock in one call.
  if (ReadAccCount == 0) {
    size_t count = static_cast<size_t>(std::min<int64_t>(length, remaining));
    text.resize(count);
    text.resize(ReadBlock(text.data(), count));
    // A short block means the length ran past the data, which marks the stream exhausted as
    // ReadBits would.
    if (text.size() < length) MarkExhausted();
    return text;
  }
  // Off a byte boundary: one 8-bit field at a time, never more than the data holds.
  text.reserve(static_cast<size_t>(std::min<int64_t>(length, remaining + 1)));
  // The +1 in the reserve covers a character built partly from bits already held; a character that
  // ran past the data is not kept.
  for (uint32_t i = 0; i < length; ++i) {
    char c = static_cast<char>(ReadBits(8));
    if (Exhausted()) break;
    text.push_back(c);
  }
  return text;
}

void TBitStream::WriteChars(std::string_view text) {
  for (char c : text) WriteBits(static_cast<uint8_t>(c), 8);
}

void TBitStream::WriteLine(std::string_view text) {
  WriteChars(text);
  WriteBits(13, 8);
  WriteBits(10, 8);
}

int32_t TBitStream::ReadLine(std::string& line) {
  line.clear();
  bool too_long = false;
  // Counting bytes left ends the loop at the end of the data without depending on exhaustion.
  int64_t left = Length() - Position();
  while (left > 0) {
    uint32_t c = ReadBits(8);
    --left;
    if (c == 13) {
      // The byte after 13 is consumed whatever it is.
      if (left > 0) ReadBits(8);
      break;
    }
    if (c == 0) continue;
    if (line.size() < static_cast<size_t>(kReadLineLimit)) {
      line.push_back(static_cast<char>(c));
    } else {
      too_long = true;
    }
  }
  return too_long ? kLineTooLong : kLineOk;
}

int64_t TBitStream::Position() const {
  // Store at 100 with 3 bytes in WriteBuffer gives 103; store at 100 with 40 unread bytes gives
  // 60.
  return Store->Position() + WriteFill - ReadLeft;
}

int64_t TBitStream::Length() const {
  // Buffered writes can reach past the store's size, so the position counts toward the length.
  return std::max(Store->Size(), Position());
}

void TBitStream::Seek(int64_t position) {
  FlushWrite();
  // Read-ahead is discarded without seeking back, since the store is moved anyway.
  ReadLeft = 0;
  Store->Seek(position);
  ClearAccumulators();
}

size_t TBitStream::ReadBlock(void* destination, size_t count) {
  FlushWrite();
  auto* out = static_cast<uint8_t*>(destination);
  // Buffered read-ahead is used first, then the store; bits in ReadAcc are neither used nor
  // dropped.
  size_t from_buffer = std::min(count, static_cast<size_t>(ReadLeft));
  if (from_buffer > 0) {
    std::memcpy(out, ReadBuffer.data() + (ReadBufferSize - ReadLeft), from_buffer);
    ReadLeft -= static_cast<int32_t>(from_buffer);
  }
  if (from_buffer == count) return count;
  return from_buffer + Store->Read(out + from_buffer, count - from_buffer);
}

size_t TBitStream::WriteBlock(const void* source, size_t count) {
  // The block must land at the logical position, after any bytes still in the write buffer.
  DropRead();
  FlushWrite();
  return Store->Write(static_cast<const uint8_t*>(source), count);
}

std::vector<uint8_t> TBitStream::ReadAll() {
  FlushWrite();
  ReadLeft = 0;
  int64_t length = Length();
  // The store is read with ReadAt from 0, then moved to the end.
  std::vector<uint8_t> bytes(static_cast<size_t>(length), 0);
  Store->ReadAt(0, bytes.data(), bytes.size());
  Store->Seek(length);
  ClearAccumulators();
  return bytes;
}

size_t TBitStream::CopyFrom(TBitStream& other, size_t count) {
  FlushWrite();
  DropRead();
  other.FlushWrite();
  int64_t offset = other.Store->Position();
  if (count == 0) {
    offset = 0;
    count = static_cast<size_t>(other.Store->Size());
  }
  // Copies in chunks of at most 64 KiB through ReadAt, so the other stream's position is left as
  // it was; a 0 read ends early.
  std::vector<uint8_t> chunk(std::min<size_t>(count, 65536));
  size_t copied = 0;
  while (copied < count) {
    size_t want = std::min(chunk.size(), count - copied);
    size_t got = other.Store->ReadAt(offset + static_cast<int64_t>(copied), chunk.data(), want);
    if (got == 0) break;
    Store->Write(chunk.data(), got);
    copied += got;
  }
  return copied;
}
