/*
 * Builds Huffman trees from symbol frequencies, writes them to and reads them from a bit stream,
 * and codes single symbols with them. Build sorts the entries by descending frequency and merges
 * the two lightest nodes until one remains. AssignCodes then walks the tree and fills one
 * bit-reversed code per symbol. WriteSymbol needs those Codes, while ReadSymbol only walks Root,
 * so a tree from ReadTree can decode but not encode. WriteTree and ReadTree share one pre-order
 * layout, and ReadTree bounds the leaf count it accepts from the stream.
 */
#include "library/huffman.h"

#include <algorithm>
#include <utility>

#include "library/assertion.h"
#include "library/bit_stream.h"

namespace {

// Symbols of 255 and above are stored as 255 plus three extra bits, so 255 + 7 is the largest that
// fits.
constexpr int32_t kLargestStoredSymbol = 255 + 7;

// Mirrors the low `count` bits: 0b110 with count 3 gives 0b011. The root-side bit, built as the
// highest, becomes bit 0 and goes out first.
uint32_t ReverseBits(uint32_t value, int32_t count) {
  uint32_t result = 0;
  for (int32_t i = 0; i < count; ++i) {
    result = (result << 1) | (value & 1);
    value >>= 1;
  }
  return result;
}

// Fills Codes by walking the tree; returns whether every symbol that occurs got a code.
bool AssignCodes(Huffman_Tree& tree) {
  // One pending subtree: path holds its branch bits with the root side highest, and depth says how
  // many there are.
  struct Step {
    const HT_Branch* node;
    uint32_t path;
    int32_t depth;
  };
  bool complete = true;
  // Starts at the root's two children, which exist because Build refuses fewer than two symbols;
  // each child starts with one bit of path.
  std::vector<Step> pending = {{tree.Root->Right.get(), 1, 1}, {tree.Root->Left.get(), 0, 1}};
  while (!pending.empty()) {
    Step step = pending.back();
    pending.pop_back();
    if (step.node->IsNode) {
      pending.push_back({step.node->Right.get(), (step.path << 1) | 1, step.depth + 1});
      pending.push_back({step.node->Left.get(), step.path << 1, step.depth + 1});
      continue;
    }
    int32_t symbol = step.node->Key.Symbol;
    ZO_ASSERT(symbol >= 0 && symbol < tree.SymbolCount, "huffman");
    // Deeper than 32 bits the path no longer fits. A leaf that never occurs may go without a code,
    // but one that occurs makes the tree incomplete; either way its CodeLength stays 0.
    if (step.depth > kMaxCodeLength) {
      if (step.node->Key.Frequency != 0) complete = false;
      continue;
    }
    HuffmanCode& code = tree.Codes[static_cast<size_t>(symbol)];
    code.Code = ReverseBits(step.path, step.depth);
    code.CodeLength = static_cast<uint8_t>(step.depth);
  }
  return complete;
}

}  // namespace

std::unique_ptr<LinkedList<HTree_Data>> MakeFrequencyList(const int32_t* counts, int32_t n) {
  auto list = std::make_unique<LinkedList<HTree_Data>>(true);
  for (int32_t i = 0; i < n; ++i) list->Append(new HTree_Data{i, counts[i]});
  return list;
}

std::unique_ptr<LinkedList<HTree_Data>> SortByFrequency(LinkedList<HTree_Data>& list,
                                                        bool keep_input) {
  std::vector<HTree_Data*> entries;
  entries.reserve(static_cast<size_t>(list.NodeCount));
  for (int32_t i = 0; i < list.NodeCount; ++i) entries.push_back(list.At(i));
  // Taking the first greatest entry again and again is a stable descending sort.
  std::stable_sort(entries.begin(), entries.end(), [](const HTree_Data* a, const HTree_Data* b) {
    return a->Frequency > b->Frequency;
  });
  auto result = std::make_unique<LinkedList<HTree_Data>>(true);
  // Copies keep the input usable. Otherwise the pointers move, and Clear with kRemoveKeep unlinks
  // them from the input without deleting what the result now owns.
  for (HTree_Data* entry : entries) result->Append(keep_input ? new HTree_Data(*entry) : entry);
  if (!keep_input) list.Clear(kRemoveKeep);
  return result;
}

int32_t Build(Huffman_Tree& tree, LinkedList<HTree_Data>& list, bool sorted) {
  tree.Root.reset();
  tree.Codes.clear();
  tree.Built = false;
  // Set before the size check, so even a refused tree reports how many entries it was given.
  tree.SymbolCount = list.NodeCount;
  if (list.NodeCount < 2) return kHuffmanTooFewSymbols;

  std::unique_ptr<LinkedList<HTree_Data>> sorted_copy;
  LinkedList<HTree_Data>* entries = &list;
  // The sorted copy lives until Build returns; each leaf copies its Key, so nothing points into
  // the copy afterwards.
  if (!sorted) {
    sorted_copy = SortByFrequency(list, true);
    entries = sorted_copy.get();
  }
  std::vector<std::unique_ptr<HT_Branch>> nodes;
  nodes.reserve(static_cast<size_t>(entries->NodeCount));
  for (int32_t i = 0; i < entries->NodeCount; ++i) {
    auto leaf = std::make_unique<HT_Branch>();
    leaf->Key = *entries->At(i);
    leaf->Weight = leaf->Key.Frequency;
    nodes.push_back(std::move(leaf));
  }
  // nodes stays in descending weight order, so the two lightest are at the back, and a merged node
  // goes before the first node of equal or smaller weight. Example: weights 5 3 2 2 merge 2+2 into
  // 4, giving 5 4 3; then 4+3 into 7, giving 7 5; then the root 12. The leaf of weight 5 gets the
  // one-bit code 1.
  while (nodes.size() > 1) {
    auto node = std::make_unique<HT_Branch>();
    node->IsNode = true;
    node->Right = std::move(nodes.back());
    nodes.pop_back();
    node->Left = std::move(nodes.back());
    nodes.pop_back();
    node->Weight = node->Left->Weight + node->Right->Weight;
    auto at = std::find_if(nodes.begin(), nodes.end(),
                           [&](const auto& other) { return other->Weight <= node->Weight; });
    nodes.insert(at, std::move(node));
  }
  tree.Root = std::move(nodes.front());
  // Codes is sized before AssignCodes writes into it by symbol. Built is set even when the result
  // is kHuffmanTooDeep.
  tree.Codes.assign(static_cast<size_t>(tree.SymbolCount), HuffmanCode{});
  tree.Built = true;
  return AssignCodes(tree) ? kHuffmanOk : kHuffmanTooDeep;
}

void WriteTree(const HT_Branch& root, TBitStream& stream) {
  std::vector<const HT_Branch*> pending = {&root};
  while (!pending.empty()) {
    const HT_Branch* node = pending.back();
    pending.pop_back();
    if (node->IsNode) {
      // Right is pushed before left, so the left subtree is written first, in the order ReadTree
      // expects.
      stream.WriteBits(1, 1);
      pending.push_back(node->Right.get());
      pending.push_back(node->Left.get());
      continue;
    }
    stream.WriteBits(0, 1);
    if (node->Key.Frequency == 0) {
      stream.WriteBits(0, 1);
      continue;
    }
    stream.WriteBits(1, 1);
    int32_t symbol = node->Key.Symbol;
    ZO_ASSERT(symbol >= 0 && symbol <= kLargestStoredSymbol, "huffman");
    // Example: symbol 258 goes out as 255 in 8 bits, then 3 in 3 bits.
    if (symbol < 255) {
      stream.WriteBits(static_cast<uint32_t>(symbol), 8);
    } else {
      stream.WriteBits(255, 8);
      stream.WriteBits(static_cast<uint32_t>(symbol - 255), 3);
    }
  }
}

int32_t ReadTree(HT_Branch& root, TBitStream& stream, int32_t max_leaves) {
  // Every field is reset first, so a failed read leaves only the nodes this call created.
  root.IsNode = false;
  root.Left.reset();
  root.Right.reset();
  root.Key = HTree_Data{};
  root.Weight = 0;
  if (stream.ReadBits(1) != 1) {
    return stream.Exhausted() ? kHuffmanTruncated : kHuffmanLeafRoot;
  }
  // An inner root has at least two leaves, so a bound under 2 can never be met.
  if (max_leaves < 2) return kHuffmanTooManyNodes;
  root.IsNode = true;
  root.Left = std::make_unique<HT_Branch>();
  root.Right = std::make_unique<HT_Branch>();
  // Every pending node ends as at least one leaf, so leaves + pending bounds the final count.
  std::vector<HT_Branch*> pending = {root.Right.get(), root.Left.get()};
  int32_t leaves = 0;
  while (!pending.empty()) {
    if (stream.Exhausted()) return kHuffmanTruncated;
    HT_Branch* node = pending.back();
    pending.pop_back();
    if (stream.ReadBits(1) == 1) {
      // Making this node inner turns one future leaf into two. With max_leaves 2 and only the
      // root's other child pending, this gives 0 + 1 + 2 = 3, which is refused.
      if (leaves + static_cast<int32_t>(pending.size()) + 2 > max_leaves) {
        return kHuffmanTooManyNodes;
      }
      node->IsNode = true;
      node->Left = std::make_unique<HT_Branch>();
      node->Right = std::make_unique<HT_Branch>();
      pending.push_back(node->Right.get());
      pending.push_back(node->Left.get());
      continue;
    }
    ++leaves;
    // A leaf whose second bit is 0 keeps Frequency 0, which ReadSymbol reports as -1. Read symbols
    // get frequency 1 because counts are not stored.
    if (stream.ReadBits(1) == 1) {
      int32_t symbol = static_cast<int32_t>(stream.ReadBits(8));
      if (symbol == 255) symbol += static_cast<int32_t>(stream.ReadBits(3));
      node->Key = HTree_Data{symbol, 1};
      node->Weight = 1;
    }
  }
  return stream.Exhausted() ? kHuffmanTruncated : kHuffmanOk;
}

int32_t ReadTree(Huffman_Tree& tree, TBitStream& stream, int32_t max_leaves) {
  tree.Root = std::make_unique<HT_Branch>();
  tree.Codes.clear();
  // SymbolCount -1 and empty Codes mark a decode-only tree; the bounds assertion in WriteSymbol
  // fails on it.
  tree.SymbolCount = -1;
  tree.Built = false;
  return ReadTree(*tree.Root, stream, max_leaves);
}

void TBitStream::WriteSymbol(int32_t symbol) {
  // Without a tree nothing is written, and the symbol is dropped.
  if (Tree == nullptr) return;
  ZO_ASSERT(symbol >= 0 && static_cast<size_t>(symbol) < Tree->Codes.size(), "huffman");
  const HuffmanCode& code = Tree->Codes[static_cast<size_t>(symbol)];
  ZO_ASSERT(code.CodeLength > 0, "huffman");
  // The reader walks bit by bit, so a code past 24 bits goes out low part (root side) first
  // rather than in the high-first split of wide fields.
  if (code.CodeLength <= 24) {
    WriteBits(code.Code, code.CodeLength);
  } else {
    // Example: a 30-bit code goes out as its low 24 bits, then the remaining 6.
    WriteBits(code.Code & 0xFFFFFFu, 24);
    WriteBits(code.Code >> 24, code.CodeLength - 24);
  }
}

int32_t TBitStream::ReadSymbol() {
  if (Tree == nullptr || !Tree->Root) return -1;
  const HT_Branch* node = Tree->Root.get();
  // Reads one bit per level from the root; a leaf root reads no bits at all.
  while (node->IsNode) {
    node = ReadBits(1) == 1 ? node->Right.get() : node->Left.get();
    if (node == nullptr) return -1;
  }
  // A frequency-0 leaf, whether from Build or read as absent, decodes as -1.
  return node->Key.Frequency == 0 ? -1 : node->Key.Symbol;
}
