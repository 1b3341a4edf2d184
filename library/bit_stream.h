#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/byte_store.h"

class Huffman_Tree;

// Open flags of the file constructor.
enum : int32_t {
  kOpenFile = 0x01,           // back the stream by the file (else: memory loaded from it)
  kOpenReadAlso = 0x04,       // with kOpenWrite: read and write
  kOpenWrite = 0x08,          // open for writing (without it: reading only)
  kOpenDenyRead = 0x10,       // others may not read (with kOpenDenyWrite: exclusive)
  kOpenDenyWrite = 0x20,      // others may not write
  kOpenNoCreate = 0x40,       // do not create a missing file
  kOpenFileDenyWrite = 0x80,  // file, read and write, others may not write, whatever else
  kOpenArchiveFlags = 37,     // read only, others may not write
  kOpenSharedLogFlags = 13,   // read and write, shared
};

// ReadLine results.
enum : int32_t {
  kLineOk = 0,
  kLineTooLong = 1,  // the line held more than kReadLineLimit characters
};
inline constexpr int32_t kReadLineLimit = 2048;

// Bit-level reader and writer over a memory block or a file, the client's one serialisation
// device. Values are packed least significant bit first; a value wider than 24 bits is
// written as its bits 24 and up first, then its low 24 bits, so a 32-bit value with bytes
// A, B, C, D (high to low) comes out as A, D, C, B.
//
// Reading past the end yields zero bits; from then on the stream is exhausted: every read
// returns 0 without touching the store until the next Seek, and Exhausted() tells so. That
// flag is how parsers of outside data notice a short or forged input.
//
// The position counts whole bytes: bits waiting in the write accumulator are not yet written,
// and a byte taken into the read accumulator is consumed.
class TBitStream {
 public:
  // Memory mode, write buffer 65536, read buffer 8192.
  TBitStream();
  // Memory mode with a store of initial_length zero bytes, position 0. Buffer sizes of 0 or
  // less select the defaults (read 65536, write 8192).
  TBitStream(int64_t initial_length, int32_t read_buffer_size, int32_t write_buffer_size);
  // File or memory mode by the kOpen* flags (file buffers default to 32768). When the file
  // cannot be opened the stream is an empty memory stream with no name: test FileMode().
  TBitStream(const std::string& file_name, int32_t open_flags, int32_t read_buffer_size,
             int32_t write_buffer_size);
  // Flushes the write buffer in file mode; pending bits short of a byte are lost.
  ~TBitStream();
  TBitStream(const TBitStream&) = delete;
  TBitStream& operator=(const TBitStream&) = delete;

  // Re-opens on another file. kind 'd' keeps the backing kind, 0 selects memory (loaded with
  // the whole file, name cleared), anything else a file (created if missing, read and write,
  // others may not write). Returns 0 or the errno of the failed open, after which the stream
  // is an empty memory stream.
  int32_t Open(const std::string& file_name, char kind);
  // Writes the whole content to the named file, replacing it atomically. Returns 0 or errno.
  int32_t SaveAs(const std::string& file_name);
  // Resizes the store to n bytes and moves the store to 0. Returns 0 or EIO.
  int32_t SetLength(int64_t n);

  bool FileMode() const { return FileModeFlag; }
  const std::string& FileName() const { return Name; }

  // Bit fields; width 0 to 32.
  void WriteBits(uint32_t value, int32_t width);
  uint32_t ReadBits(int32_t width);
  void WriteBool(bool flag) { WriteBits(flag ? 1 : 0, 1); }
  bool ReadBool() { return ReadBits(1) == 1; }
  void Write24(uint32_t value);
  uint32_t Read24();
  // Escaped-width numbers: up to six fields; an all-ones field means another follows. A value
  // beyond the sum of the fields' capacities is written as all ones and reads back as 0.
  void WriteEscaped(uint32_t value, int32_t w1, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0,
                    int32_t w5 = 0, int32_t w6 = 0);
  uint32_t ReadEscaped(int32_t w1, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0, int32_t w5 = 0,
                       int32_t w6 = 0);
  // Fills the write accumulator to a byte with 1-bits; returns how many were added (0..7).
  int32_t PadToByte();
  // Drops read bits up to the next byte; returns how many (0 once exhausted).
  int32_t SkipToByte();
  // Symbols through the attached Tree (not owned). WriteSymbol writes nothing without a tree.
  // ReadSymbol returns -1 without a tree, on an incomplete tree, and on a leaf that no valid
  // code leads to (frequency 0).
  void WriteSymbol(int32_t symbol);
  int32_t ReadSymbol();

  // 8-bit text. WriteString writes at most 2^width - 1 characters (the length must fit its
  // field) and returns how many it wrote.
  int32_t WriteString(std::string_view text, int32_t width);
  // Reads a width-bit length, then that many characters. A length running past the data
  // gives the characters that exist and leaves the stream exhausted.
  std::string ReadString(int32_t width);
  std::string ReadFixedString(uint32_t length);
  void WriteChars(std::string_view text);
  // WriteChars, then bytes 13 and 10.
  void WriteLine(std::string_view text);
  // Reads up to the end of the data or a byte 13, of which the following byte is consumed
  // and dropped; zero bytes are skipped, a lone 10 stays in the line. A line of more than
  // kReadLineLimit characters is consumed whole, `line` keeps its first kReadLineLimit
  // characters, and the result is kLineTooLong; otherwise kLineOk.
  int32_t ReadLine(std::string& line);

  int64_t Position() const;
  int64_t Length() const;
  // Moves to a byte position and empties both accumulators (unpadded bits are lost).
  void Seek(int64_t position);
  // Byte blocks, for byte boundaries: bits pending in an accumulator stay there.
  size_t ReadBlock(void* destination, size_t count);
  size_t WriteBlock(const void* source, size_t count);
  // The whole content from position 0; the position is then at the end.
  std::vector<uint8_t> ReadAll();
  // Writes at the position count bytes of the other stream's store from that store's own
  // position (count 0: the whole other store from its start). Returns the bytes copied.
  size_t CopyFrom(TBitStream& other, size_t count);

  bool Exhausted() const { return ReadAccCount > kMaxAccBits; }

  Huffman_Tree* Tree = nullptr;

 private:
  static constexpr uint32_t kMaxAccBits = 31;
  static constexpr uint32_t kExhaustedCount = 0xFFFFFFFFu;

  void SetBuffers(int32_t read_size, int32_t write_size);
  void UseMemory();
  void FlushWrite();
  void DropRead();
  void Refill();
  void MarkExhausted();
  void ClearAccumulators();

  bool FileModeFlag = false;
  std::string Name;
  int32_t WriteBufferSize = 0;
  int32_t ReadBufferSize = 0;
  std::vector<uint8_t> WriteBuffer;
  std::vector<uint8_t> ReadBuffer;
  int32_t WriteFill = 0;
  int32_t ReadLeft = 0;
  std::unique_ptr<ByteStore> Store;
  uint32_t WriteAcc = 0;
  uint32_t WriteAccCount = 0;
  uint32_t ReadAcc = 0;
  uint32_t ReadAccCount = 0;
};
