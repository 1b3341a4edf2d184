/*
 * Tests the Huffman helpers. MakeFrequencyList turns counts into symbols numbered by index.
 * SortByFrequency orders them, and Build makes a tree with per-symbol codes. WriteTree and
 * ReadTree serialise a tree through a TBitStream, and WriteSymbol and ReadSymbol code symbols with
 * whatever tree the stream points at. The tests also cover depth limits, damaged tree data, and
 * codes that lead to absent leaves.
 */
#include "library/huffman.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "library/bit_stream.h"

namespace {

std::vector<int32_t> SymbolsOf(LinkedList<HTree_Data>& list) {
  std::vector<int32_t> symbols;
  // Reads the list by index through At, one symbol per node.
  for (int32_t i = 0; i < list.NodeCount; ++i) symbols.push_back(list.At(i)->Symbol);
  return symbols;
}

// Leaves in pre-order as (symbol, frequency), to compare shapes.
std::string Shape(const HT_Branch& node) {
  // An internal node prints as "(left right)", recursing in pre-order.
  if (node.IsNode) return "(" + Shape(*node.Left) + " " + Shape(*node.Right) + ")";
  // A zero-frequency leaf prints as "-", so absent leaves show in the shape too.
  return node.Key.Frequency == 0 ? "-" : std::to_string(node.Key.Symbol);
}

int32_t BuildFrom(Huffman_Tree& tree, const std::vector<int32_t>& counts) {
  auto list = MakeFrequencyList(counts.data(), static_cast<int32_t>(counts.size()));
  return Build(tree, *list, false);
}

// For counts {2,7,2,9,7} the descending order is 9, 7, 7, 2, 2. The tied symbols keep index order
// (1 before 4, 0 before 2), which shows the sort is stable. With true the source keeps its 5
// nodes, and with false they are moved out, leaving 0.
TEST(HuffmanTest, SortingIsDescendingAndStable) {
  const int32_t counts[] = {2, 7, 2, 9, 7};
  auto list = MakeFrequencyList(counts, 5);
  auto copy = SortByFrequency(*list, true);
  EXPECT_EQ(SymbolsOf(*copy), (std::vector<int32_t>{3, 1, 4, 0, 2}));
  EXPECT_EQ(list->NodeCount, 5);
  auto moved = SortByFrequency(*list, false);
  EXPECT_EQ(SymbolsOf(*moved), (std::vector<int32_t>{3, 1, 4, 0, 2}));
  EXPECT_EQ(list->NodeCount, 0);
}

TEST(HuffmanTest, FiveThreeTwoExample) {
  Huffman_Tree tree;
  ASSERT_EQ(BuildFrom(tree, {5, 3, 2}), kHuffmanOk);
  EXPECT_EQ(tree.SymbolCount, 3);
  // 3 and 2 merge into a subtree of weight 5, which pairs with symbol 0's 5. Symbol 0 goes right
  // with the 1-bit code 1.
  EXPECT_EQ(Shape(*tree.Root), "((1 2) 0)");
  EXPECT_EQ(tree.Root->Left->Weight, 5);
  EXPECT_EQ(tree.Codes[0].CodeLength, 1);
  EXPECT_EQ(tree.Codes[0].Code, 1u);
  EXPECT_EQ(tree.Codes[1].CodeLength, 2);
  EXPECT_EQ(tree.Codes[1].Code, 0u);
  EXPECT_EQ(tree.Codes[2].CodeLength, 2);
  // Codes hold the first path bit in the lowest bit. Symbol 1 is 0,0 giving 0, and symbol 2 is 0,1
  // giving binary 10, which is 2.
  EXPECT_EQ(tree.Codes[2].Code, 2u);  // path 0 then 1, reversed

  TBitStream s;
  s.Tree = &tree;
  for (int32_t symbol : {2, 0, 1}) s.WriteSymbol(symbol);
  s.PadToByte();
  // 0,1 | 1 | 0,0 | padding ones
  EXPECT_EQ(s.ReadAll(), std::vector<uint8_t>{0b11100110});
  s.Seek(0);
  EXPECT_EQ(s.ReadSymbol(), 2);
  EXPECT_EQ(s.ReadSymbol(), 0);
  EXPECT_EQ(s.ReadSymbol(), 1);
}

TEST(HuffmanTest, SymbolsFrom255AreEscaped) {
  HT_Branch root;
  root.IsNode = true;
  root.Left = std::make_unique<HT_Branch>();
  root.Left->Key = {256, 4};
  root.Right = std::make_unique<HT_Branch>();
  root.Right->Key = {3, 1};
  TBitStream s;
  // Each node writes 1 for internal or 0 for a leaf. A leaf then writes a present bit and 8 bits
  // of min(symbol, 255), and a symbol of 255 or more adds 3 bits of symbol - 255. For example, 256
  // becomes 255 then 1.
  WriteTree(root, s);
  // 1 | 0 1 | 255 | 1 in 3 bits | 0 1 | 3
  EXPECT_EQ(s.ReadAll(), (std::vector<uint8_t>{0xFD, 0x8F, 0x03}));
  s.Seek(0);
  Huffman_Tree read;
  ASSERT_EQ(ReadTree(read, s, 259), kHuffmanOk);
  EXPECT_EQ(Shape(*read.Root), "(256 3)");
}

TEST(HuffmanTest, WrittenTreesReadBackAndDecode) {
  std::mt19937 rng(3);
  for (int round = 0; round < 20; ++round) {
    std::vector<int32_t> counts(259);
    // About a third of the counts are zero. Zero-count symbols get no code, so the message skips
    // them.
    for (int32_t& c : counts) c = rng() % 3 == 0 ? 0 : static_cast<int32_t>(rng() % 1000);
    counts[rng() % 259] = 5;  // at least two symbols that occur
    counts[rng() % 259] = 7;
    Huffman_Tree built;
    ASSERT_EQ(BuildFrom(built, counts), kHuffmanOk);
    TBitStream s;
    WriteTree(*built.Root, s);
    s.Tree = &built;
    std::vector<int32_t> message;
    for (int i = 0; i < 300; ++i) {
      int32_t symbol = static_cast<int32_t>(rng() % 259);
      if (counts[symbol] == 0) continue;
      message.push_back(symbol);
      s.WriteSymbol(symbol);
    }
    s.PadToByte();
    s.Seek(0);
    Huffman_Tree read;
    ASSERT_EQ(ReadTree(read, s, 259), kHuffmanOk);
    // The tree read back must match the built one leaf for leaf, including absent leaves, before
    // the message is decoded with it.
    EXPECT_EQ(Shape(*read.Root), Shape(*built.Root));
    s.Tree = &read;
    for (int32_t symbol : message) ASSERT_EQ(s.ReadSymbol(), symbol);
  }
}

TEST(HuffmanTest, TextTreeCodesEveryCharacter) {
  Huffman_Tree tree;
  ASSERT_EQ(BuildTextTree(tree), kHuffmanOk);
  ASSERT_EQ(tree.Codes.size(), 256u);
  // All 256 byte values get a code, and none is shorter than the space's code.
  for (const HuffmanCode& code : tree.Codes) EXPECT_GT(code.CodeLength, 0);
  for (const HuffmanCode& code : tree.Codes) EXPECT_LE(tree.Codes[' '].CodeLength, code.CodeLength);
  TBitStream s;
  s.Tree = &tree;
  std::string text = "Hello there, traveller! \x01\xFF\x80";
  // The unsigned char loop keeps bytes such as 0xFF and 0x80 as symbols 128 to 255 rather than
  // negative values.
  for (unsigned char c : text) s.WriteSymbol(c);
  s.PadToByte();
  s.Seek(0);
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) decoded.push_back(static_cast<char>(s.ReadSymbol()));
  EXPECT_EQ(decoded, text);
}

// Fibonacci counts give the deepest trees: codes past 24 bits must still decode, and a
// symbol that occurs with a code past 32 bits is reported.
TEST(HuffmanTest, LongCodesDecodeAndTooLongOnesAreReported) {
  std::vector<int32_t> counts = {1, 1};
  while (counts.size() < 31)
    counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
  Huffman_Tree deep;
  ASSERT_EQ(BuildFrom(deep, counts), kHuffmanOk);
  // Fibonacci weights make each merge take the previous subtree, so with 31 symbols symbol 0 ends
  // up 30 levels deep.
  EXPECT_EQ(deep.Codes[0].CodeLength, 30);
  TBitStream s;
  s.Tree = &deep;
  for (int32_t symbol = 0; symbol < 31; ++symbol) s.WriteSymbol(symbol);
  s.PadToByte();
  s.Seek(0);
  for (int32_t symbol = 0; symbol < 31; ++symbol) ASSERT_EQ(s.ReadSymbol(), symbol);

  // At 40 symbols the deepest code passes the limit. Build reports kHuffmanTooDeep and leaves the
  // codes unset (length 0).
  while (counts.size() < 40)
    counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
  Huffman_Tree too_deep;
  EXPECT_EQ(BuildFrom(too_deep, counts), kHuffmanTooDeep);
  EXPECT_EQ(too_deep.Codes[0].CodeLength, 0);

  Huffman_Tree single;
  // A single symbol cannot form a tree, so Build refuses it and Built stays false.
  EXPECT_EQ(BuildFrom(single, {4}), kHuffmanTooFewSymbols);
  EXPECT_FALSE(single.Built);
}

struct DamagedTree {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t max_leaves;
  int32_t result;
};

// Absent leaves count toward the leaf limit. {0x01,0x00} is an internal root with two absent
// leaves (two leaves, limit 1), and {0x03,0x00} has two internal nodes and three absent leaves
// (limit 2). {0x02,0x41} starts with a 0 bit, so the root is a leaf. An all-ones stream is
// internal nodes without end, which hits the node limit.
TEST(HuffmanTest, DamagedTreesAreRejected) {
  const DamagedTree cases[] = {
      {"empty", {}, 256, kHuffmanTruncated},
      {"leaf root", {0x02, 0x41}, 256, kHuffmanLeafRoot},
      {"never reaches a leaf", std::vector<uint8_t>(4096, 0xFF), 256, kHuffmanTooManyNodes},
      {"cut short", {0x07}, 256, kHuffmanTruncated},  // 1 1 1 then leaves run out
      {"more leaves than allowed", {0x01, 0x00}, 1, kHuffmanTooManyNodes},
      {"three leaves, two allowed", {0x03, 0x00}, 2, kHuffmanTooManyNodes},
  };
  for (const DamagedTree& c : cases) {
    SCOPED_TRACE(c.name);
    TBitStream s;
    s.WriteBlock(c.bytes.data(), c.bytes.size());
    s.Seek(0);
    Huffman_Tree tree;
    EXPECT_EQ(ReadTree(tree, s, c.max_leaves), c.result);
  }
}

TEST(HuffmanTest, ReadSymbolWithoutAValidLeafIsMinusOne) {
  TBitStream s;
  s.WriteBits(0xFF, 8);
  s.Seek(0);
  // With no tree attached, ReadSymbol returns -1.
  EXPECT_EQ(s.ReadSymbol(), -1);  // no tree

  // Root with an absent left leaf and a present right leaf.
  TBitStream tree_bits;
  // Writes an internal root, then a left leaf marked absent, then a right leaf marked present
  // (0b10 goes out low bit first as 0, 1) holding symbol 9.
  tree_bits.WriteBits(1, 1);
  tree_bits.WriteBits(0, 2);
  tree_bits.WriteBits(0b10, 2);
  tree_bits.WriteBits(9, 8);
  tree_bits.PadToByte();
  tree_bits.Seek(0);
  Huffman_Tree tree;
  ASSERT_EQ(ReadTree(tree, tree_bits, 2), kHuffmanOk);
  s.Tree = &tree;
  // Rewinds so the two code bits overwrite the start of the 0xFF byte written above.
  s.Seek(0);
  s.WriteBits(0b01, 2);
  s.PadToByte();
  s.Seek(0);
  // Bit 1 goes right to symbol 9. The next bit, 0, goes left to the absent leaf, which gives -1.
  EXPECT_EQ(s.ReadSymbol(), 9);
  EXPECT_EQ(s.ReadSymbol(), -1);
}

}  // namespace
