#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "library/linked_list.h"

class TBitStream;

// One symbol's statistics: the input of tree building and a leaf's own copy.
struct HTree_Data {
  int32_t Symbol = 0;
  int32_t Frequency = 0;
};

// A tree node. Bit 0 leads Left, bit 1 Right. Weights are 64-bit so that sums of large
// counts cannot overflow; the shapes are those of 32-bit weights wherever those do not.
struct HT_Branch {
  int64_t Weight = 0;
  bool IsNode = false;
  std::unique_ptr<HT_Branch> Left;
  std::unique_ptr<HT_Branch> Right;
  HTree_Data Key;  // a leaf's symbol and frequency
};

struct HuffmanCode {
  uint32_t Code = 0;       // bit-reversed: written least significant bit first, root side first
  uint8_t CodeLength = 0;  // 0: no code (a leaf deeper than 32)
};

inline constexpr int32_t kMaxCodeLength = 32;

// Result codes.
enum : int32_t {
  kHuffmanOk = 0,
  kHuffmanTooFewSymbols = 1,  // Build needs two symbols
  kHuffmanTooDeep = 2,        // a symbol with a frequency got a code longer than 32 bits
  kHuffmanLeafRoot = 3,       // ReadTree: the root is a leaf (decoding would read nothing)
  kHuffmanTooManyNodes = 4,   // ReadTree: more leaves than the caller allows
  kHuffmanTruncated = 5,      // ReadTree: the data ran out
};

class Huffman_Tree {
 public:
  std::unique_ptr<HT_Branch> Root;
  // Per symbol; empty for a tree read from a stream, which can only decode.
  std::vector<HuffmanCode> Codes;
  int32_t SymbolCount = -1;
  bool Built = false;
};

// Entries (i, counts[i]) for i = 0..n-1, in index order. The list owns its entries.
std::unique_ptr<LinkedList<HTree_Data>> MakeFrequencyList(const int32_t* counts, int32_t n);
// The entries by descending frequency, equal ones in input order. keep_input: the result
// holds copies and the input stays; otherwise the entries move and the input is left empty.
std::unique_ptr<LinkedList<HTree_Data>> SortByFrequency(LinkedList<HTree_Data>& list,
                                                        bool keep_input);
// Builds Root and Codes. Every entry gets a leaf, frequency 0 included. Returns kHuffmanOk,
// kHuffmanTooFewSymbols (tree left unbuilt) or kHuffmanTooDeep (tree built, but a symbol
// that occurs has no code; callers scale their counts down and build again).
int32_t Build(Huffman_Tree& tree, LinkedList<HTree_Data>& list, bool sorted);
// Pre-order: inner node 1, left, right; present leaf 0 1 and the symbol (below 255: 8 bits;
// else 255 in 8 bits and symbol - 255 in 3 bits); leaf of frequency 0: 0 0.
void WriteTree(const HT_Branch& root, TBitStream& stream);
// Reads a tree written by WriteTree into `root`, iteratively. Outside data is bounded: at
// most max_leaves leaves (so 2 * max_leaves - 1 nodes and depth max_leaves - 1), an inner
// root, and data that does not run out. On failure `root` holds a partial tree that is
// still safe to destroy.
int32_t ReadTree(HT_Branch& root, TBitStream& stream, int32_t max_leaves);
// The same into a Huffman_Tree (Root replaced, no Codes).
int32_t ReadTree(Huffman_Tree& tree, TBitStream& stream, int32_t max_leaves);

// Frequencies by character code of the tree for chat and speech texts; both ends of the
// connection build the same tree from it.
extern const std::array<int32_t, 256> kTextFrequencies;
// Builds the text tree from kTextFrequencies (unsorted input).
int32_t BuildTextTree(Huffman_Tree& tree);
