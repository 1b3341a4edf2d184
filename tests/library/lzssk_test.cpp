/*
 * Tests LZSSK_Pack and LZSSK_Unpack. A container has a 10-byte header holding the magic, the
 * 32-bit total, block size minus one, window bits minus one and a wrapped flag. Next comes a
 * Huffman tree of length symbols, then blocks, each with a 2-bit mode. A second packer pass may
 * wrap the body in a byte-level Huffman code when that is smaller. Round trips cover many
 * parameters. Hand-built comb trees reach codes of every length, and damaged or cut containers
 * must fail with empty output.
 */
#include "library/lzssk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "library/bit_stream.h"
#include "library/huffman.h"
#include "library/lzssk_format.h"
#include "tests/library/map_like_data.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  // A fixed seed makes the bytes the same on every run, so failures reproduce.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Random picks from twelve words with a fixed seed give text that repeats a lot, truncated to
// exactly n bytes.
std::vector<uint8_t> Text(size_t n) {
  const std::string words[] = {"the ",   "knight ", "walks ", "into ",  "a ",       "dark ",
                               "cave, ", "where ",  "old ",   "bones ", "glitter ", "softly. "};
  std::mt19937 rng(5);
  std::vector<uint8_t> text;
  while (text.size() < n) {
    const std::string& w = words[rng() % 12];
    text.insert(text.end(), w.begin(), w.end());
  }
  text.resize(n);
  return text;
}

// The second half can be coded as one match covering the whole first half, which is how the tests
// force a match of an exact length.
std::vector<uint8_t> Twice(std::vector<uint8_t> half) {
  half.insert(half.end(), half.begin(), half.end());
  return half;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& input, uint32_t block_size,
                          uint32_t window_bits, uint16_t lookahead, double lazy, bool second) {
  TBitStream source;
  source.WriteBlock(input.data(), input.size());
  TBitStream packed;
  packed.WriteBits(0xAB, 8);  // old content is replaced
  EXPECT_EQ(LZSSK_Pack(block_size, window_bits, lookahead, lazy, second, source, packed, {}),
            kLZSSKOk);
  return packed.ReadAll();
}

// The optional modes vector receives the mode of each block the unpacker reads.
int32_t Unpack(const std::vector<uint8_t>& container, std::vector<uint8_t>* out,
               uint32_t max_size = kLZSSKDefaultMaxSize, std::vector<uint8_t>* modes = nullptr) {
  TBitStream source;
  source.WriteBlock(container.data(), container.size());
  TBitStream destination;
  int32_t result = LZSSK_Unpack(source, destination, max_size, modes);
  *out = destination.ReadAll();
  return result;
}

bool IsWrapped(const std::vector<uint8_t>& container) {
  // Bits fill each byte from the low end, so bit 7 of byte 9 is the 80th header bit, the wrapped
  // flag.
  return (container[9] & 0x80) != 0;
}

struct RoundTrip {
  const char* name;
  std::vector<uint8_t> input;
  uint32_t block_size;
  uint32_t window_bits;
  uint16_t lookahead;
  double lazy;
  bool second_pass;
};

TEST(LZSSKTest, RoundTrips) {
  // The table spans extremes. "two bytes" uses block size 1, window 1, lookahead 0 and lazy 0. The
  // 255, 256 and 65792 cases sit on length-symbol boundaries. The 1u << 24 block is the largest
  // the packer accepts.
  const RoundTrip cases[] = {
      {"empty", {}, 4096, 12, 4, 1.0, true},
      {"one byte", {0x42}, 4096, 12, 4, 1.0, false},
      {"two bytes", {7, 7}, 1, 1, 0, 0.0, false},
      {"text in short blocks", Text(5000), 1024, 12, 4, 1.0, true},
      {"text, greedy", Text(3000), 4096, 10, 0, 0.0, false},
      {"text, eager lazy steps", Text(3000), 4096, 10, 16, 0.0, false},
      {"random, short last block", RandomBytes(2500, 1), 1000, 12, 4, 1.0, true},
      {"long run", std::vector<uint8_t>(20000, 'a'), 1u << 16, 16, 4, 1.0, false},
      {"long run, tiny window", std::vector<uint8_t>(3000, 0), 512, 4, 4, 1.0, false},
      {"map-sized block", MapLikeData(128, 128), 1u << 24, 16, 8, 1.0, true},
      {"mixed blocks", Concat({RandomBytes(2000, 2), Text(4000), std::vector<uint8_t>(4000, 9)}),
       2000, 14, 4, 1.0, false},
      {"one-byte blocks", Text(40), 1, 8, 4, 1.0, false},
      {"match of 255", Twice(RandomBytes(255, 3)), 4096, 12, 0, 1.0, false},
      {"match of 256", Twice(RandomBytes(256, 4)), 4096, 12, 0, 1.0, false},
      {"match of 65792", Twice(RandomBytes(65792, 5)), 1u << 24, 17, 0, 1.0, false},
      {"window of one bit", Text(500), 4096, 1, 4, 1.0, false},
  };
  std::set<uint8_t> modes_seen;
  bool wrapped_seen = false;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> packed =
        Pack(c.input, c.block_size, c.window_bits, c.lookahead, c.lazy, c.second_pass);
    ASSERT_GE(packed.size(), 10u);
    EXPECT_EQ(packed[0], 'K');
    EXPECT_EQ(packed[1], 'C');
    EXPECT_EQ(packed[2] | packed[3] << 8 | packed[4] << 16 | packed[5] << 24,
              // the 32-bit total goes out high byte first, then the low 24 bits
              static_cast<int>((c.input.size() >> 24) | (c.input.size() & 0xFFFFFF) << 8));
    std::vector<uint8_t> out;
    std::vector<uint8_t> modes;
    ASSERT_EQ(Unpack(packed, &out, kLZSSKDefaultMaxSize, &modes), kLZSSKOk);
    EXPECT_EQ(out, c.input);
    modes_seen.insert(modes.begin(), modes.end());
    if (c.second_pass) {
      std::vector<uint8_t> plain =
          Pack(c.input, c.block_size, c.window_bits, c.lookahead, c.lazy, false);
      // The second pass keeps its wrapped form only when that is smaller than the plain container.
      // Otherwise the output must be identical byte for byte.
      EXPECT_EQ(IsWrapped(packed), packed.size() < plain.size());
      if (!IsWrapped(packed)) {
        EXPECT_EQ(packed, plain);
      }
      wrapped_seen |= IsWrapped(packed);
    }
  }
  // Across the table, blocks of modes 0, 1 and 3 must all occur, and at least one second pass must
  // wrap.
  EXPECT_EQ(modes_seen, (std::set<uint8_t>{0, 1, 3}));
  EXPECT_TRUE(wrapped_seen);
}

TEST(LZSSKTest, RepetitiveDataShrinks) {
  std::vector<uint8_t> map = MapLikeData(64, 64);
  EXPECT_LT(Pack(map, 1u << 20, 16, 4, 1.0, true).size(), map.size() / 2);
  EXPECT_LT(Pack(std::vector<uint8_t>(100000, 1), 1u << 20, 20, 4, 1.0, false).size(), 300u);
}

TEST(LZSSKTest, LengthSymbols) {
  using lzssk::LengthSymbol;
  // Lengths 2 to 255 map to length - 1, and symbol 255 is skipped. Lengths 256 to 65791, which is
  // 256 + 65535, share symbol 256, and 65792 moves to 257.
  EXPECT_EQ(LengthSymbol(2), 1);
  EXPECT_EQ(LengthSymbol(255), 254);
  EXPECT_EQ(LengthSymbol(256), 256);
  EXPECT_EQ(LengthSymbol(65791), 256);
  EXPECT_EQ(LengthSymbol(65792), 257);
}

TEST(LZSSKTest, MagicIsIgnoredAndProgressIsReported) {
  std::vector<uint8_t> input = Text(3000);
  TBitStream source;
  source.WriteBlock(input.data(), input.size());
  TBitStream packed;
  std::vector<uint32_t> reports;
  ASSERT_EQ(LZSSK_Pack(4096, 12, 4, 1.0, false, source, packed,
                       [&](uint32_t done, uint32_t total) {
                         EXPECT_EQ(total, 3000u);
                         reports.push_back(done);
                       }),
            kLZSSKOk);
  EXPECT_FALSE(reports.empty());
  // Reports fall within 5 bytes past a multiple of 1024, and every one sees the 3000-byte total.
  for (uint32_t done : reports) EXPECT_LT(done & 1023, 5u);
  std::vector<uint8_t> bytes = packed.ReadAll();
  // Overwrites the two magic bytes, which the unpacker does not check.
  bytes[0] = 'X';
  bytes[1] = 'Y';
  std::vector<uint8_t> out;
  ASSERT_EQ(Unpack(bytes, &out), kLZSSKOk);
  EXPECT_EQ(out, input);
}

TEST(LZSSKTest, PackerRejectsBadParameters) {
  TBitStream source, destination;
  // RoundTrips accepts block sizes 1 and 1u << 24 and window bits 1. The first three calls here
  // sit just outside those accepted values.
  EXPECT_EQ(LZSSK_Pack(0, 12, 4, 1.0, false, source, destination), kLZSSKBadParameters);
  EXPECT_EQ(LZSSK_Pack((1u << 24) + 1, 12, 4, 1.0, false, source, destination),
            kLZSSKBadParameters);
  EXPECT_EQ(LZSSK_Pack(16, 0, 4, 1.0, false, source, destination), kLZSSKBadParameters);
  EXPECT_EQ(LZSSK_Pack(16, 33, 4, 1.0, false, source, destination), kLZSSKBadParameters);
}

void WriteHeader(TBitStream& s, uint32_t total, uint32_t block_size, uint32_t window_bits,
                 bool wrapped) {
  s.WriteBits('K', 8);
  s.WriteBits('C', 8);
  s.WriteBits(total, 32);
  // Sizes go out minus one, so a block of 1u << 24 fits in 24 bits. The whole header is 80 bits,
  // which is ten bytes.
  s.WriteBits(block_size - 1, 24);
  s.WriteBits(window_bits - 1, 7);
  s.WriteBits(wrapped ? 1 : 0, 1);
}

// Hand-made containers whose length tree holds every symbol, so any symbol can be coded.
class Crafted {
 public:
  Crafted(uint32_t total, uint32_t block_size, uint32_t window_bits) {
    // With every count at 1, every length symbol gets a code, so a case can write any symbol,
    // valid or not.
    std::vector<int32_t> counts(lzssk::kLengthSymbols, 1);
    auto list = MakeFrequencyList(counts.data(), lzssk::kLengthSymbols);
    EXPECT_EQ(Build(Tree, *list, false), kHuffmanOk);
    WriteHeader(S, total, block_size, window_bits, false);
    WriteTree(*Tree.Root, S);
    S.Tree = &Tree;
  }
  // A literal is the literal symbol followed by the raw byte in 8 bits.
  void Literal(uint8_t byte) {
    S.WriteSymbol(lzssk::kLiteralSymbol);
    S.WriteBits(byte, 8);
  }
  std::vector<uint8_t> Bytes() {
    S.PadToByte();
    return S.ReadAll();
  }

  Huffman_Tree Tree;
  TBitStream S;
};

// Comb-shaped trees: leaf k of n has the code of k 1-bits and a 0-bit, the last leaf n - 1
// 1-bits, so codes of every length up to n - 1 occur, far past the 32 bits a packer writes.
// A leaf of -1 is one that no valid code leads to.
void WriteComb(TBitStream& s, const std::vector<int32_t>& leaves) {
  for (size_t k = 0; k < leaves.size(); ++k) {
    // Every leaf but the last is preceded by a 1 bit for an internal node, and so becomes the left
    // child. The rest of the chain hangs to the right.
    if (k + 1 < leaves.size()) s.WriteBits(1, 1);
    s.WriteBits(0, 1);
    int32_t symbol = leaves[k];
    s.WriteBits(symbol >= 0 ? 1 : 0, 1);
    if (symbol < 0) continue;
    // Symbols of 255 and above are escaped like WriteTree does: 255 in 8 bits, then symbol - 255
    // in 3 bits.
    s.WriteBits(static_cast<uint32_t>(std::min(symbol, 255)), 8);
    if (symbol >= 255) s.WriteBits(static_cast<uint32_t>(symbol - 255), 3);
  }
}

void WriteCombCode(TBitStream& s, size_t leaf, size_t leaves) {
  // Writes the ones in chunks of at most 24. For example, leaf 30 of 259 gives 24 ones, then 6
  // ones, then the closing 0, which is 31 bits.
  for (size_t ones = std::min(leaf, leaves - 1); ones > 0;) {
    size_t n = std::min<size_t>(ones, 24);
    s.WriteBits((1u << n) - 1, static_cast<int32_t>(n));
    ones -= n;
  }
  if (leaf + 1 < leaves) s.WriteBits(0, 1);
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t n) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
}

TEST(LZSSKTest, CodesOfEveryLengthDecode) {
  // Length tree: the literal symbol has the 1-bit code, match symbol s (but 255) a code of
  // s + 2 bits, symbol 256 one of 257 bits; 255 (no code may use it) and 257 are the deepest.
  std::vector<int32_t> leaves = {lzssk::kLiteralSymbol};
  for (int32_t s = 0; s < lzssk::kUnusedSymbol; ++s) leaves.push_back(s);
  leaves.insert(leaves.end(), {lzssk::kLength16Symbol, -1, lzssk::kLength24Symbol});
  ASSERT_EQ(leaves.size(), size_t{lzssk::kLengthSymbols});

  // A coded block of 256 literals and one match per length leaf (each copying from the start),
  // then a short stored block of every byte value.
  const uint32_t coded = 256 + 255 * 256 / 2 + 256;
  std::vector<uint8_t> expected;
  TBitStream s;
  // The total adds a 256-byte stored block after the coded one, so the last block is shorter than
  // the block size.
  WriteHeader(s, coded + 256, coded, 16, false);
  WriteComb(s, leaves);
  s.WriteBits(lzssk::kSymbolled, 2);
  // Fed each token's output length, width.Bits gives the bit width the next offset field must use.
  lzssk::OffsetWidth width(16);
  for (uint32_t byte = 0; byte < 256; ++byte) {
    WriteCombCode(s, 0, leaves.size());
    s.WriteBits(byte, 8);
    expected.push_back(static_cast<uint8_t>(byte));
    width.Token(1);
  }
  for (size_t leaf = 1; leaf <= 256; ++leaf) {
    // Leaf k holds symbol k - 1, which is length k. Leaf 256 is the 16-bit length symbol, whose
    // extra 16 zero bits give kLength16Base.
    uint32_t length = leaf <= 255 ? static_cast<uint32_t>(leaf) : lzssk::kLength16Base;
    WriteCombCode(s, leaf, leaves.size());
    if (leaf == 256) s.WriteBits(0, 16);
    // An offset of size - 1 means a distance equal to everything produced so far, so each match
    // copies from the start.
    s.WriteBits(static_cast<uint32_t>(expected.size() - 1), static_cast<int32_t>(width.Bits));
    std::vector<uint8_t> copy(expected.begin(), expected.begin() + length);
    expected.insert(expected.end(), copy.begin(), copy.end());
    width.Token(length);
  }
  ASSERT_EQ(expected.size(), coded);
  // A stored block is its mode bits, byte alignment, and then raw bytes.
  s.WriteBits(lzssk::kStored, 2);
  s.PadToByte();
  for (uint32_t byte = 0; byte < 256; ++byte) {
    s.WriteBits(byte, 8);
    expected.push_back(static_cast<uint8_t>(byte));
  }
  s.PadToByte();
  std::vector<uint8_t> plain = s.ReadAll();

  // The same body wrapped with a comb byte tree, the most frequent byte nearest the root; the
  // stored block puts every byte value in it.
  std::vector<uint8_t> body(plain.begin() + lzssk::kHeaderBytes, plain.end());
  std::vector<int32_t> counts(256, 0);
  for (uint8_t b : body) ++counts[b];
  std::vector<int32_t> by_count(256);
  for (int32_t b = 0; b < 256; ++b) by_count[static_cast<size_t>(b)] = b;
  // The stable descending sort makes the most frequent byte leaf 0 with the 1-bit code. Ties keep
  // byte order.
  std::stable_sort(by_count.begin(), by_count.end(), [&](int32_t a, int32_t b) {
    return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
  });
  std::vector<size_t> leaf_of(256);
  for (size_t k = 0; k < 256; ++k) leaf_of[static_cast<size_t>(by_count[k])] = k;
  TBitStream w;
  WriteHeader(w, coded + 256, coded, 16, true);
  w.WriteBits(static_cast<uint32_t>(body.size()), 32);
  WriteComb(w, by_count);
  for (uint8_t b : body) WriteCombCode(w, leaf_of[b], 256);
  w.PadToByte();
  std::vector<uint8_t> wrapped = w.ReadAll();

  for (const std::vector<uint8_t>* container : {&plain, &wrapped}) {
    SCOPED_TRACE(container == &plain ? "plain" : "wrapped");
    std::vector<uint8_t> out;
    std::vector<uint8_t> modes;
    ASSERT_EQ(Unpack(*container, &out, kLZSSKDefaultMaxSize, &modes), kLZSSKOk);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(modes, (std::vector<uint8_t>{lzssk::kSymbolled, lzssk::kStored}));
    // Cut at spots all over, inside short codes and long ones.
    for (size_t n = 0; n < container->size(); n += 1 + container->size() / 128) {
      ASSERT_NE(Unpack(Prefix(*container, n), &out), kLZSSKOk) << n;
      ASSERT_TRUE(out.empty());
    }
  }
}

// A code that leads to a leaf without a symbol is refused, whether it is short or long.
TEST(LZSSKTest, CodesOfAbsentLeavesAreRejected) {
  for (size_t depth : {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 40, 258}) {
    SCOPED_TRACE(depth);
    std::vector<int32_t> leaves = {lzssk::kLiteralSymbol};
    for (int32_t s = 0; s < lzssk::kUnusedSymbol; ++s) leaves.push_back(s);
    leaves.insert(leaves.end(), {lzssk::kLength16Symbol, lzssk::kLength24Symbol});
    // Placing the absent leaf at index depth - 1 gives it a code of depth bits. At depth 1 it
    // takes leaf 0, so the literal moves to leaf 1.
    leaves.insert(leaves.begin() + static_cast<ptrdiff_t>(depth - 1), -1);
    TBitStream s;
    WriteHeader(s, 2, 8, 8, false);
    WriteComb(s, leaves);
    s.WriteBits(lzssk::kSymbolled, 2);
    // The literal 'A' decodes first. The absent leaf's code follows, and it must stop decoding
    // with kLZSSKBadSymbol.
    WriteCombCode(s, depth == 1 ? 1 : 0, leaves.size());  // the literal
    s.WriteBits(0x41, 8);
    WriteCombCode(s, depth - 1, leaves.size());
    s.WriteBits(0, 8);
    s.PadToByte();
    std::vector<uint8_t> out;
    EXPECT_EQ(Unpack(s.ReadAll(), &out), kLZSSKBadSymbol);
    EXPECT_TRUE(out.empty());
  }
}

struct Damaged {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t result;
};

TEST(LZSSKTest, DamagedContainersAreRejected) {
  std::vector<Damaged> cases;
  {
    Crafted c(1, 1, 8);
    c.S.WriteBits(2, 2);
    cases.push_back({"mode 2", c.Bytes(), kLZSSKBadMode});
  }
  {
    Crafted c(1, 1, 8);
    // Mode 1 is followed by one more bit and then a literal symbol, which it rejects.
    c.S.WriteBits(1, 2);
    c.S.WriteBits(1, 1);
    c.S.WriteSymbol(lzssk::kLiteralSymbol);
    cases.push_back({"literal symbol in mode 1", c.Bytes(), kLZSSKBadSymbol});
  }
  {
    Crafted c(2, 8, 8);
    c.S.WriteBits(3, 2);
    c.Literal(1);
    c.S.WriteSymbol(lzssk::kUnusedSymbol);
    cases.push_back({"unused symbol 255", c.Bytes(), kLZSSKBadSymbol});
  }
  {
    Crafted c(4, 8, 8);
    c.S.WriteBits(3, 2);
    c.Literal(1);
    c.S.WriteSymbol(0);   // length 1
    c.S.WriteBits(1, 1);  // distance 2, one byte produced
    cases.push_back({"offset before the start", c.Bytes(), kLZSSKBadMatch});
  }
  {
    Crafted c(8, 8, 8);
    c.S.WriteBits(3, 2);
    c.Literal(1);
    c.Literal(2);
    c.S.WriteSymbol(2);   // length 3
    // A match may not copy more bytes than its distance, so overlapping copies are refused.
    c.S.WriteBits(1, 1);  // distance 2: would overlap
    cases.push_back({"length past its distance", c.Bytes(), kLZSSKBadMatch});
  }
  {
    Crafted c(3, 3, 8);
    c.S.WriteBits(3, 2);
    c.Literal(1);
    c.Literal(2);
    // The block holds 3 bytes. Two literals plus a length-2 match would reach 4.
    c.S.WriteSymbol(1);  // length 2, one byte left in the block
    c.S.WriteBits(1, 1);
    cases.push_back({"match past its block", c.Bytes(), kLZSSKBadMatch});
  }
  {
    Crafted c(4, 8, 8);
    c.S.WriteBits(0, 2);
    c.S.PadToByte();
    c.S.WriteBits(0x1111, 16);  // two of four stored bytes
    std::vector<uint8_t> bytes = c.Bytes();
    cases.push_back({"stored block cut short", bytes, kLZSSKTruncated});
  }
  {
    // A total of 1000 exceeds the max size of 100 that the loop below passes to Unpack.
    Crafted c(1000, 8, 8);
    cases.push_back({"total above the limit", c.Bytes(), kLZSSKTooLarge});
  }
  // Bytes 2 to 5 hold a total of 4, in the byte order shown in RoundTrips. The zero fields give
  // block size 1 and window bits 1, unwrapped.
  std::vector<uint8_t> header = {'K', 'C', 0, 4, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> endless = header;
  // All-ones bits after the header are internal tree nodes without end.
  endless.resize(4000, 0xFF);
  cases.push_back({"tree never reaches a leaf", endless, kLZSSKBadTree});
  std::vector<uint8_t> wrapped = header;
  // Sets the wrapped flag and follows it with a body count far larger than the bytes that follow.
  wrapped[9] = 0x80;
  for (uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F}) wrapped.push_back(b);
  wrapped.push_back(0x03);  // a byte tree of two leaves: 1 0 0 0 0
  cases.push_back({"wrapped count past the data", wrapped, kLZSSKTruncated});
  // Six bytes end the header before the block-size field.
  cases.push_back(
      {"header only", std::vector<uint8_t>(header.begin(), header.begin() + 6), kLZSSKTruncated});

  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> out;
    EXPECT_EQ(Unpack(c.bytes, &out, 100), c.result);
    EXPECT_TRUE(out.empty());
  }
}

TEST(LZSSKTest, ShortLastStoredBlockIsReadByItsOwnLength) {
  // A total of 6 in blocks of 4: the second stored block holds only the 2 bytes still missing from
  // the total.
  Crafted c(6, 4, 8);
  c.S.WriteBits(0, 2);
  c.S.PadToByte();
  c.S.WriteChars("abcd");
  c.S.WriteBits(0, 2);
  c.S.PadToByte();
  c.S.WriteChars("ef");
  std::vector<uint8_t> bytes = c.Bytes();
  std::vector<uint8_t> out;
  ASSERT_EQ(Unpack(bytes, &out), kLZSSKOk);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcdef");
}

TEST(LZSSKTest, EveryPrefixAndBitFlipIsHandled) {
  std::vector<uint8_t> input = Concat({Text(700), RandomBytes(300, 9), MapLikeData(8, 8)});
  for (bool second : {false, true}) {
    std::vector<uint8_t> packed = Pack(input, 400, 12, 4, 1.0, second);
    std::vector<uint8_t> out;
    for (size_t n = 0; n < packed.size(); ++n) {
      std::vector<uint8_t> prefix(packed.begin(), packed.begin() + n);
      // Every proper prefix, including the empty one, must fail and leave out empty.
      ASSERT_NE(Unpack(prefix, &out), kLZSSKOk) << n;
      ASSERT_TRUE(out.empty());
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 400; ++i) {
      std::vector<uint8_t> flipped = packed;
      // Flips one random bit past the 10-byte header. The result may still decode, but a kLZSSKOk
      // result must have exactly the input's size.
      flipped[10 + rng() % (flipped.size() - 10)] ^= static_cast<uint8_t>(1u << (rng() % 8));
      if (Unpack(flipped, &out) == kLZSSKOk) {
        ASSERT_EQ(out.size(), input.size());
      }
    }
  }
}

}  // namespace
