/*
 * Exercises TBitStream, a buffered bit reader and writer backed by memory or by a file. Fields
 * pack least-significant bit first and partial bytes pad with ones. Values wider than 24 bits go
 * out as their high part before a low-byte-first 24-bit part. Further cases cover escaped numbers,
 * length-prefixed strings, CR-ended lines, reads past the end, writes after reads, block copies
 * and truncation. They also cover switching between the two backings. A seeded random round trip
 * through tiny buffers covers every refill and flush boundary in both modes.
 */
#include "library/bit_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::vector<uint8_t> Bytes(TBitStream& s) {
  return s.ReadAll();
}

// The write leaves the position at the end, so the Seek(0) is needed before the bytes can be read
// back.
void Load(TBitStream& s, const std::vector<uint8_t>& bytes) {
  s.WriteBlock(bytes.data(), bytes.size());
  s.Seek(0);
}

// A fresh folder per test for the file-mode cases.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bitstream.XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the pattern in place and returns the created path.
    Path = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(Path); }
  std::string File(const char* name) const { return (std::filesystem::path(Path) / name).string(); }
  std::string Path;
};

std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BitStreamTest, BitsGoLeastSignificantFirstAndPaddingIsOnes) {
  TBitStream s;
  s.WriteBool(true);
  s.WriteBool(false);
  s.WriteBool(true);
  EXPECT_EQ(s.Position(), 0);  // bits short of a byte are not written yet
  // The three bits 1, 0, 1 fill bits 0 to 2. Five one bits pad the rest, giving 0b11111101 = 0xFD.
  // The return is the number of pad bits, so an already aligned stream returns 0.
  EXPECT_EQ(s.PadToByte(), 5);
  EXPECT_EQ(s.PadToByte(), 0);
  EXPECT_EQ(Bytes(s), std::vector<uint8_t>{0xFD});
}

TEST(BitStreamTest, WideValuesAreSplitHighPartFirst) {
  TBitStream s;
  s.WriteBits(0xA1B2C3D4u, 32);
  s.WriteBits(0x1FFFFFFu, 25);  // one high bit, then 24 low bits
  s.PadToByte();
  // The 32-bit value is written as its high byte A1 first, then D4 C3 B2 low byte first. The
  // 25-bit value is one bit of 1 plus 24 one bits. With 7 bits of ones padding that makes the last
  // four bytes 0xFF.
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xA1, 0xD4, 0xC3, 0xB2, 0xFF, 0xFF, 0xFF, 0xFF}));
  s.Seek(0);
  EXPECT_EQ(s.ReadBits(32), 0xA1B2C3D4u);
  EXPECT_EQ(s.ReadBits(25), 0x1FFFFFFu);
}

TEST(BitStreamTest, WidthZeroWritesAndConsumesNothing) {
  TBitStream s;
  s.WriteBits(0xFFFFFFFFu, 0);
  s.WriteBits(0x5A, 8);
  s.Seek(0);
  EXPECT_EQ(s.ReadBits(0), 0u);
  EXPECT_EQ(s.ReadBits(8), 0x5Au);
  // Only the 8-bit field takes space, so the length is a single byte.
  EXPECT_EQ(s.Length(), 1);
}

TEST(BitStreamTest, ReadingPastTheEndYieldsZerosUntilSeek) {
  TBitStream empty;
  EXPECT_EQ(empty.ReadBits(8), 0u);
  EXPECT_TRUE(empty.Exhausted());

  TBitStream s;
  Load(s, {0xFF, 0x81});
  EXPECT_EQ(s.ReadBits(4), 0xFu);
  // After 4 bits of 0xFF, 12 bits remain: 0xF then 0x81 above it, read as 0x81F.
  EXPECT_EQ(s.ReadBits(16), 0x81Fu);  // the 12 bits that exist, zeros above
  EXPECT_TRUE(s.Exhausted());
  EXPECT_EQ(s.ReadBits(32), 0u);
  EXPECT_EQ(s.SkipToByte(), 0);  // returns at once on an exhausted stream
  EXPECT_EQ(s.Position(), s.Length());
  // Seeking clears the exhausted state and refills from the new position.
  s.Seek(1);
  EXPECT_FALSE(s.Exhausted());
  EXPECT_EQ(s.ReadBits(8), 0x81u);
  EXPECT_FALSE(s.Exhausted());  // ending exactly at the last bit is not running out
}

TEST(BitStreamTest, SeekDropsUnpaddedBits) {
  TBitStream s;
  s.WriteBits(0x7, 3);
  s.Seek(0);
  EXPECT_EQ(s.Length(), 0);
  s.WriteBits(0xAB, 8);
  s.WriteBits(0x5, 3);
  // While writing, SkipToByte has no bits to skip and returns 0. The pending three bits are then
  // dropped by the Seek.
  EXPECT_EQ(s.SkipToByte(), 0);
  s.Seek(1);
  // This writes over byte 1 instead of appending after the dropped bits.
  s.WriteBits(0xCD, 8);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(BitStreamTest, Fields24AreLowByteFirst) {
  TBitStream s;
  s.Write24(0x12345678);
  s.WriteBits(0xABCDEF, 24);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0xEF, 0xCD, 0xAB}));
  s.Seek(0);
  // Write24 keeps only the low 24 bits of 0x12345678, and a plain 24-bit field uses the same
  // low-byte-first order.
  EXPECT_EQ(s.Read24(), 0x345678u);
  EXPECT_EQ(s.Read24(), 0xABCDEFu);
}

struct EscapedCase {
  uint32_t value;
  std::vector<uint8_t> bytes;
  uint32_t reads_back;
};

TEST(BitStreamTest, EscapedWidthNumbers) {
  // All ones in a field escapes to the next field, which holds value minus the capacity used so
  // far. 300 becomes 255 then 45 (0x2D) in 16 bits. 255 + 65535 fills the 16-bit field too and
  // moves on to a 24-bit field holding 0. A value past all fields is written as all-ones fields
  // and reads back as 0.
  const EscapedCase cases[] = {
      {200, {0xC8}, 200},
      {254, {0xFE}, 254},
      {255, {0xFF, 0x00, 0x00}, 255},
      {300, {0xFF, 0x2D, 0x00}, 300},
      {255 + 65534, {0xFF, 0xFE, 0xFF}, 255 + 65534},
      {255 + 65535, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00}, 255 + 65535},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0},  // beyond every capacity
  };
  for (const EscapedCase& c : cases) {
    SCOPED_TRACE(c.value);
    TBitStream s;
    s.WriteEscaped(c.value, 8, 16, 24);
    EXPECT_EQ(Bytes(s), c.bytes);
    s.Seek(0);
    EXPECT_EQ(s.ReadEscaped(8, 16, 24), c.reads_back);
  }
  // Zero widths are empty fields; six full-width fields past 32 bits read as 0.
  TBitStream s;
  s.WriteEscaped(5, 0, 2, 0, 3);
  s.PadToByte();
  s.Seek(0);
  EXPECT_EQ(s.ReadEscaped(0, 2, 0, 3), 5u);
  TBitStream forged;
  Load(forged, std::vector<uint8_t>(12, 0xFF));
  // Reading all-ones fields that overflow the 32-bit sum gives 0 rather than a wrapped value.
  EXPECT_EQ(forged.ReadEscaped(32, 32, 8), 0u);
}

TEST(BitStreamTest, StringsCarryTheirLength) {
  TBitStream s;
  // A length byte of 3 precedes the characters, and the return is the number of characters
  // written.
  EXPECT_EQ(s.WriteString("abc", 8), 3);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x03, 0x61, 0x62, 0x63}));
  s.Seek(0);
  EXPECT_EQ(s.ReadString(8), "abc");

  // A text longer than its length field can count is cut, so the field stays true.
  TBitStream cut;
  // A 4-bit length field counts at most 15, so 20 characters are cut to 15. The second string
  // starts right after them.
  EXPECT_EQ(cut.WriteString(std::string(20, 'x'), 4), 15);
  cut.WriteString("end", 4);
  cut.PadToByte();
  cut.Seek(0);
  EXPECT_EQ(cut.ReadString(4), std::string(15, 'x'));
  EXPECT_EQ(cut.ReadString(4), "end");
}

TEST(BitStreamTest, StringLengthPastTheDataGivesWhatExists) {
  TBitStream aligned;
  Load(aligned, {0xFF, 'h', 'i'});
  // A length byte of 255 with only two characters behind it yields those two and leaves the stream
  // exhausted.
  EXPECT_EQ(aligned.ReadString(8), "hi");
  EXPECT_TRUE(aligned.Exhausted());
  EXPECT_EQ(aligned.ReadBits(8), 0u);

  // Off a byte boundary the characters come one field at a time.
  TBitStream shifted;
  shifted.WriteBits(1, 1);
  shifted.WriteBits(0xFFFFFFF0u, 32);  // forged length
  shifted.WriteChars("ok");
  shifted.PadToByte();
  shifted.Seek(0);
  EXPECT_EQ(shifted.ReadBits(1), 1u);
  EXPECT_EQ(shifted.ReadString(32), "ok");
  EXPECT_TRUE(shifted.Exhausted());
}

struct LineCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::vector<std::string> lines;
};

TEST(BitStreamTest, ReadLineSplitsOnCarriageReturns) {
  // CR ends a line and the byte after it is dropped whatever it is. A lone LF stays inside the
  // line and zero bytes are skipped. Whole lines never set the exhausted state.
  const LineCase cases[] = {
      {"crlf", {'a', 'b', 13, 10, 'c', 'd'}, {"ab", "cd"}},
      {"lone lf stays", {'a', 'b', 10, 'c', 'd'}, {"ab\ncd"}},
      {"zeros skipped", {'a', 0, 'b', 13, 10}, {"ab"}},
      {"byte after cr dropped", {'a', 13, 'x', 'b'}, {"a", "b"}},
      {"cr at end", {'a', 13}, {"a"}},
      {"empty lines", {13, 10, 13, 10, 'z'}, {"", "", "z"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitStream s;
    Load(s, c.bytes);
    std::vector<std::string> lines;
    std::string line;
    while (s.Position() < s.Length()) {
      EXPECT_EQ(s.ReadLine(line), kLineOk);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(s.Exhausted());
  }
  TBitStream s;
  Load(s, {'a', 'b', 13, 10, 'c', 'd'});
  std::string line;
  s.ReadLine(line);
  // Position 4 means the LF after the CR was consumed as part of the line.
  EXPECT_EQ(s.Position(), 4);
}

TEST(BitStreamTest, OverlongLineIsReportedAndSkipped) {
  TBitStream s;
  s.WriteLine(std::string(kReadLineLimit, 'a'));
  s.WriteLine(std::string(kReadLineLimit + 1, 'b'));
  s.WriteLine("next");
  s.Seek(0);
  std::string line;
  EXPECT_EQ(s.ReadLine(line), kLineOk);
  EXPECT_EQ(line.size(), static_cast<size_t>(kReadLineLimit));
  // Past kReadLineLimit characters the line holds its first kReadLineLimit and the rest is
  // skipped, so the next read starts cleanly at "next".
  EXPECT_EQ(s.ReadLine(line), kLineTooLong);
  EXPECT_EQ(line, std::string(kReadLineLimit, 'b'));
  EXPECT_EQ(s.ReadLine(line), kLineOk);
  EXPECT_EQ(line, "next");
}

TEST(BitStreamTest, WritingAfterReadingLandsAtThePosition) {
  TBitStream s;
  Load(s, {1, 2, 3, 4});
  // After one byte is read, the remaining bytes sit in the read buffer.
  EXPECT_EQ(s.ReadBits(8), 1u);  // the rest sits in the read buffer
  // The write replaces byte 1 in the data itself. The following read returns 3, so the buffered
  // copy does not hide the new byte.
  s.WriteBits(0xEE, 8);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.ReadBits(8), 3u);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{1, 0xEE, 3, 4}));
}

TEST(BitStreamTest, BlocksAndCopies) {
  // Constructed with a length of 3 and the position at 0.
  TBitStream s(3, 0, 0);
  EXPECT_EQ(s.Length(), 3);
  EXPECT_EQ(s.Position(), 0);
  const uint8_t data[] = {9, 8, 7, 6, 5};
  // Writing 5 bytes from position 0 overwrites the 3 existing bytes and extends the stream to 5.
  EXPECT_EQ(s.WriteBlock(data, 5), 5u);
  s.Seek(1);
  uint8_t out[8] = {};
  // From position 1 only 4 bytes exist, so ReadBlock returns 4 of the 8 asked for.
  EXPECT_EQ(s.ReadBlock(out, 8), 4u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[3], 5);

  TBitStream other;
  Load(other, {0xA, 0xB, 0xC});
  TBitStream target;
  target.WriteBits(0x11, 8);
  // CopyFrom from offset 0 appends all 3 bytes of the other stream after the byte already written.
  EXPECT_EQ(target.CopyFrom(other, 0), 3u);
  EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{0x11, 0xA, 0xB, 0xC}));

  // Truncating to 2 bytes returns 0 and moves the position back to 0.
  EXPECT_EQ(target.SetLength(2), 0);
  EXPECT_EQ(target.Position(), 0);
  EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{0x11, 0xA}));
}

// Random fields through tiny buffers in both backings: every refill and flush boundary and
// the split of wide values get exercised.
class BitStreamRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(BitStreamRoundTrip, RandomFieldsSurviveSmallBuffers) {
  TempDir dir;
  std::string name = dir.File("fields.bin");
  bool file = GetParam();
  std::mt19937 rng(7);
  std::vector<std::pair<uint32_t, int32_t>> fields;
  for (int i = 0; i < 3000; ++i) {
    int32_t width = static_cast<int32_t>(rng() % 33);
    // Width 32 takes a raw draw, since shifting 1u by 32 is undefined. Width 0 masks to 0.
    uint32_t value = width == 32 ? rng() : rng() & ((1u << width) - 1);
    fields.emplace_back(value, width);
  }
  {
    // The tiny buffer sizes 3 and 5 here, and 7 and 2 for the reader, force many refills and
    // flushes. Memory mode needs SaveAs to reach disk. The enclosing scope ends the writer before
    // the reader opens the file.
    TBitStream s(name, file ? (kOpenFile | kOpenWrite | kOpenReadAlso) : 0, 3, 5);
    EXPECT_EQ(s.FileMode(), file);
    for (auto [value, width] : fields) s.WriteBits(value, width);
    s.PadToByte();
    if (!file) {
      EXPECT_EQ(s.SaveAs(name), 0);
    }
  }
  TBitStream r(name, file ? kOpenArchiveFlags : 0, 7, 2);
  EXPECT_EQ(r.FileMode(), file);
  for (auto [value, width] : fields) ASSERT_EQ(r.ReadBits(width), value);
  EXPECT_FALSE(r.Exhausted());
  // Reading every field leaves the position exactly at the padded end without running out.
  EXPECT_EQ(r.Length() - r.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backing, BitStreamRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(BitStreamFileTest, OpenFlagsAndFallbacks) {
  TempDir dir;
  std::string log = dir.File("chatlog.txt");
  {
    TBitStream s(log, kOpenSharedLogFlags, 0, 0);
    ASSERT_TRUE(s.FileMode());
    EXPECT_EQ(s.FileName(), log);
    s.WriteLine("first");
  }
  {
    TBitStream s(log, kOpenSharedLogFlags, 0, 0);
    s.Seek(s.Length());
    s.WriteLine("second");
  }
  // WriteLine ends each line with CR LF, so "first" takes 7 bytes and "second" 8. Seeking to
  // Length made the second open append: 7 + 8 = 15.
  EXPECT_EQ(FileBytes(log).size(), 15u);

  // Missing file with the no-create flag: an empty memory stream with no name.
  TBitStream missing(dir.File("absent.dat"), kOpenFile | kOpenNoCreate, 0, 0);
  EXPECT_FALSE(missing.FileMode());
  EXPECT_EQ(missing.FileName(), "");
  EXPECT_EQ(missing.Length(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("absent.dat")));

  // An exclusive holder shuts out a second open of the same file.
  TBitStream holder(log, kOpenFileDenyWrite, 0, 0);
  ASSERT_TRUE(holder.FileMode());
  // The second open falls back to memory mode rather than failing.
  TBitStream second(log, kOpenArchiveFlags, 0, 0);
  EXPECT_FALSE(second.FileMode());

  // Memory mode loaded from a file; a file that cannot be read reports its error.
  TBitStream memory(log, 0, 0, 0);
  EXPECT_FALSE(memory.FileMode());
  std::string line;
  memory.ReadLine(line);
  EXPECT_EQ(line, "first");
  // A failed Open returns nonzero and leaves an empty stream.
  EXPECT_NE(memory.Open(dir.File("nothing.dat"), 0), 0);
  EXPECT_EQ(memory.Length(), 0);
}

TEST(BitStreamFileTest, SaveAsReplacesTheTargetWhole) {
  TempDir dir;
  std::string target = dir.File("config.ini");
  { std::ofstream(target) << "an old and much longer content"; }
  TBitStream s;
  s.WriteLine("new");
  EXPECT_EQ(s.SaveAs(target), 0);
  // No tail of the longer old content remains after SaveAs.
  EXPECT_EQ(FileBytes(target), (std::vector<uint8_t>{'n', 'e', 'w', 13, 10}));

  TBitStream file(dir.File("cache.dat"), kOpenFileDenyWrite, 0, 0);
  ASSERT_TRUE(file.FileMode());
  file.WriteBits(0x42, 8);
  EXPECT_EQ(file.SaveAs(dir.File("copy.dat")), 0);
  EXPECT_EQ(FileBytes(dir.File("copy.dat")), std::vector<uint8_t>{0x42});
  // The folder holds exactly config.ini, cache.dat and copy.dat.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 3);
}

TEST(BitStreamFileTest, OpenSwitchesBacking) {
  TempDir dir;
  std::string name = dir.File("map.dat");
  TBitStream s;
  s.WriteBits(0x99, 8);
  // Switching to a file with 'f' starts from the new empty file; the 0x99 written in memory does
  // not carry over.
  ASSERT_EQ(s.Open(name, 'f'), 0);
  EXPECT_TRUE(s.FileMode());
  EXPECT_EQ(s.Length(), 0);
  s.WriteBits(0x77, 8);
  ASSERT_EQ(s.Open(name, 'd'), 0);  // keeps file mode; the byte was flushed first
  EXPECT_TRUE(s.FileMode());
  EXPECT_EQ(s.ReadBits(8), 0x77u);
  // Flags 0 read the file's bytes into memory and drop the file name.
  ASSERT_EQ(s.Open(name, 0), 0);
  EXPECT_FALSE(s.FileMode());
  EXPECT_EQ(s.FileName(), "");
  EXPECT_EQ(s.ReadBits(8), 0x77u);
}

}  // namespace
