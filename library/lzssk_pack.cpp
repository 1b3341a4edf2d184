/*
 * Packs bytes into the LZSSK container in two passes. The first pass splits the input into blocks
 * and turns each into literal and match tokens with a hash-chain MatchFinder and a lazy matcher,
 * counting the length symbols. One finder serves all blocks, so offsets may reach into earlier
 * blocks, but a match never runs past its own block. The second pass builds one bounded Huffman
 * tree, writes the header and tree, and then chooses and writes each block's mode. Meanwhile an
 * OffsetWidth follows the token sequence the unpacker will replay. An optional wrap Huffman-codes
 * the result, and the smaller container is kept.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "library/assertion.h"
#include "library/bit_stream.h"
#include "library/huffman.h"
#include "library/lzssk.h"
#include "library/lzssk_format.h"

using namespace lzssk;

namespace {

// A first-pass token: a literal (Length 1, Distance 0) or a match.
struct Token {
  uint32_t Length;
  uint32_t Distance;
};

struct Match {
  uint32_t Length = 0;
  uint32_t Distance = 0;
};

// Positions indexed by their first two bytes in chains, newest first. Searching gives the
// longest match (the nearest among equals) over the whole chain within the window.
class MatchFinder {
 public:
  // Head holds the newest position for each of the 65536 two-byte keys, and Prev links each
  // position to the older one with the same key; -1 ends a chain. Positions fit int32 because
  // LZSSK_Pack refuses larger inputs.
  MatchFinder(const std::vector<uint8_t>& data, uint32_t window_bits)
      : Data(data),
        Window(uint64_t{1} << window_bits),
        Head(65536, -1),
        Prev(data.size(), -1),
        Run(data.size(), 1) {
    // Run[i]: how many equal bytes start at i; makes runs cost one step per candidate.
    for (size_t i = data.size(); i-- > 1;) {
      // Filled from the end backwards: the bytes a a a b give Run 3 2 1 1.
      if (data[i - 1] == data[i]) Run[i - 1] = Run[i] + 1;
    }
  }

  void Insert(uint32_t position) {
    if (position + 1 >= Data.size()) return;  // no second byte to index by
    uint32_t key = Key(position);
    Prev[position] = Head[key];
    Head[key] = static_cast<int32_t>(position);
  }

  // `left`: bytes from `position` to the end of its block.
  Match Find(uint32_t position, uint32_t left) const {
    Match best;
    if (position + 1 >= Data.size()) return best;
    // Find runs before Insert for the same position, so a position never matches itself.
    for (int32_t q = Head[Key(position)]; q >= 0; q = Prev[static_cast<size_t>(q)]) {
      uint64_t distance = position - static_cast<uint32_t>(q);
      if (distance > Window) break;  // the chain only grows older from here
      // A match may not be longer than its distance, which keeps OffsetWidth ahead of the data,
      // nor run past its block. It needs two bytes and must beat the best so far.
      uint32_t limit = static_cast<uint32_t>(std::min<uint64_t>(left, distance));
      if (limit <= 1 || limit <= best.Length) continue;
      const uint8_t* a = Data.data() + q;
      const uint8_t* b = Data.data() + position;
      // A longer candidate must also agree at the best length so far.
      if (a[best.Length] != b[best.Length]) continue;
      uint32_t run_a = Run[static_cast<size_t>(q)];
      uint32_t run_b = Run[position];
      uint32_t length;
      // The key makes the first two bytes equal. With unequal runs the shorter run ends where the
      // other still repeats, so runs of 3 and 5 match exactly 3 bytes. With equal runs those bytes
      // match, and comparing goes on from there, from 2 at least.
      if (run_a != run_b) {
        length = std::min({run_a, run_b, limit});
      } else {
        length = std::min(std::max(run_b, 2u), limit);
        while (length < limit && a[length] == b[length]) ++length;
      }
      // Only a strictly longer match replaces the best, so among equal lengths the newest, and so
      // nearest, candidate stays.
      if (length > best.Length) {
        best.Length = length;
        best.Distance = static_cast<uint32_t>(distance);
        if (length == left) break;  // nothing can be longer
      }
    }
    return best;
  }

 private:
  uint32_t Key(uint32_t position) const {
    return (uint32_t{Data[position]} << 8) | Data[position + 1];
  }

  const std::vector<uint8_t>& Data;
  uint64_t Window;
  std::vector<int32_t> Head;
  std::vector<int32_t> Prev;
  std::vector<uint32_t> Run;
};

struct Block {
  uint32_t Start;
  uint32_t Length;
  std::vector<Token> Tokens;
  // Stays kStored until ChooseMode sets it in the second pass.
  uint32_t Mode = kStored;
};

void TokenizeBlock(const std::vector<uint8_t>& data, Block& block, MatchFinder& finder,
                   uint16_t lookahead, double lazy_factor, const LZSSKProgress& progress,
                   std::array<int32_t, kLengthSymbols>& counts) {
  auto literal = [&] {
    block.Tokens.push_back({1, 0});
    ++counts[kLiteralSymbol];
  };
  uint32_t j = 0;
  // A match needs two bytes, so the loop leaves at most the block's last byte, which goes out as a
  // literal after it.
  while (j + 1 < block.Length) {
    uint32_t i = block.Start + j;
    // Reports about once per 1024 bytes, when a token starts at one of the first five positions of
    // such a stretch; a long match can skip a report.
    if (progress && (i & 1023) < 5) progress(i, static_cast<uint32_t>(data.size()));
    Match match = finder.Find(i, block.Length - j);
    if (match.Length >= 2) {
      const uint32_t first_length = match.Length;
      // Lazy matching: while the match one byte later is longer than the current match and beats
      // the first one by floor(lazy_factor x (steps + 1)) bytes, a literal goes out and the later
      // match is taken. With lazy_factor 1.5 and a first match of 4, step 0 needs 5 bytes and step
      // 1 needs 7.
      const uint32_t tries = std::min<uint32_t>(lookahead, first_length);
      for (uint32_t step = 0; step < tries; ++step) {
        if (block.Length - (j + match.Length) < step + 2) break;
        Match next = finder.Find(i + 1, block.Length - j - 1);
        double gain = std::floor(lazy_factor * (step + 1));
        if (next.Length <= match.Length || double(next.Length) - first_length < gain) break;
        // Every position is inserted once and in increasing order, which keeps each chain newest
        // first.
        finder.Insert(i);
        literal();
        ++j;
        ++i;
        match = next;
      }
    }
    finder.Insert(i);
    if (match.Length < 2) {
      literal();
      ++j;
      continue;
    }
    block.Tokens.push_back({match.Length, match.Distance});
    // Lengths 2..255 count as symbols 1..254 and longer ones as 256 or 257; literals count under
    // 258.
    ++counts[LengthSymbol(match.Length)];
    for (uint32_t k = 1; k < match.Length; ++k) finder.Insert(i + k);
    j += match.Length;
    ZO_ASSERT(j <= block.Length, "lzssk");  // j<=ABS
  }
  ZO_ASSERT(block.Length - j <= 1, "lzssk");  // ABS-j<=1
  if (j < block.Length) literal();
}

// Builds a tree whose every occurring symbol has a code of at most 32 bits, halving the
// counts until it does (any tree is a valid container; very skewed counts need this).
void BuildBounded(Huffman_Tree& tree, std::vector<int32_t> counts) {
  for (;;) {
    auto list = MakeFrequencyList(counts.data(), static_cast<int32_t>(counts.size()));
    int32_t result = Build(tree, *list, false);
    if (result == kHuffmanOk) return;
    ZO_ASSERT(result == kHuffmanTooDeep, "lzssk");
    // Nonzero counts stay at least 1, so those symbols keep occurring: 7 becomes 3, then 1, and
    // then stays 1.
    for (int32_t& c : counts) c = c == 0 ? 0 : std::max(1, c / 2);
  }
}

// Bit costs of one token in a coded mode; a match of four or fewer bytes is coded as its
// literals when they cost no more.
struct ModeCost {
  uint32_t Literal;
  uint32_t MatchExtra;  // the flag bit of mode 1

  uint64_t MatchCost(uint32_t symbol_bits, uint32_t offset_bits) const {
    return uint64_t{symbol_bits} + offset_bits + MatchExtra;
  }
  // Example in mode 1: a 3-byte match with a 10-bit symbol and a 14-bit offset costs 25 bits
  // against 27 for literals, so it stays a match. With a 20-bit offset it costs 31 bits and goes
  // out as literals.
  bool AsLiterals(uint32_t length, uint64_t match_cost) const {
    return length <= 4 && uint64_t{Literal} * length <= match_cost;
  }
};

ModeCost CostOf(uint32_t mode, const Huffman_Tree& tree) {
  // Mode 1 spends a flag bit and 8 bits per literal and a flag bit before each match. Mode 3
  // spends the literal symbol's code and 8 bits per literal and nothing extra before a match.
  if (mode == kFlagged) return {9, 1};
  return {uint32_t{tree.Codes[kLiteralSymbol].CodeLength} + 8, 0};
}

// width is taken by value, so the estimate advances a copy and leaves the caller's width for
// WriteBlock.
uint32_t ChooseMode(const Block& block, const Huffman_Tree& tree, OffsetWidth width) {
  // A stored block costs its bytes plus 8 bits of allowance for the mode bits and the byte
  // padding.
  uint64_t stored = uint64_t{block.Length} * 8 + 8;
  uint64_t costs[2] = {0, 0};
  const uint32_t modes[2] = {kFlagged, kSymbolled};
  for (const Token& token : block.Tokens) {
    for (int m = 0; m < 2; ++m) {
      ModeCost cost = CostOf(modes[m], tree);
      if (token.Distance == 0) {
        costs[m] += cost.Literal;
        continue;
      }
      uint64_t match =
          cost.MatchCost(tree.Codes[LengthSymbol(token.Length)].CodeLength, width.Bits);
      costs[m] +=
          cost.AsLiterals(token.Length, match) ? uint64_t{cost.Literal} * token.Length : match;
    }
    width.Token(token.Length);
  }
  // Ties favour stored, then mode 1.
  if (stored <= costs[0] && stored <= costs[1]) return kStored;
  return costs[0] <= costs[1] ? kFlagged : kSymbolled;
}

void WriteLiteral(TBitStream& out, uint32_t mode, uint8_t byte) {
  if (mode == kFlagged) {
    out.WriteBits(0, 1);
  } else {
    out.WriteSymbol(kLiteralSymbol);
  }
  out.WriteBits(byte, 8);
}

void WriteBlock(TBitStream& out, const std::vector<uint8_t>& data, const Block& block,
                const Huffman_Tree& tree, OffsetWidth& width) {
  out.WriteBits(block.Mode, 2);
  if (block.Mode == kStored) {
    // Stored bytes start on a byte boundary, and the offset width catches up at once for the whole
    // block.
    out.PadToByte();
    out.WriteBlock(data.data() + block.Start, block.Length);
    width.Stored(block.Length);
    return;
  }
  ModeCost cost = CostOf(block.Mode, tree);
  uint32_t position = block.Start;
  // position follows the source, because tokens hold no bytes.
  for (const Token& token : block.Tokens) {
    if (token.Distance == 0) {
      WriteLiteral(out, block.Mode, data[position]);
      width.Token(1);
      position += 1;
      continue;
    }
    int32_t symbol = LengthSymbol(token.Length);
    uint64_t match = cost.MatchCost(tree.Codes[static_cast<size_t>(symbol)].CodeLength, width.Bits);
    if (cost.AsLiterals(token.Length, match)) {
      for (uint32_t k = 0; k < token.Length; ++k) {
        WriteLiteral(out, block.Mode, data[position + k]);
        width.Token(1);
      }
      position += token.Length;
      continue;
    }
    if (block.Mode == kFlagged) out.WriteBits(1, 1);
    out.WriteSymbol(symbol);
    // Example: length 300 is symbol 256 plus 44 in 16 bits; length 70000 is symbol 257 plus 4208
    // in 24 bits. A block of 2^24 bytes needs at most 16711424, which fits.
    if (symbol == kLength16Symbol) out.WriteBits(token.Length - kLength16Base, 16);
    if (symbol == kLength24Symbol) out.WriteBits(token.Length - kLength24Base, 24);
    // Distances start at 1, so distance - 1 uses the width's full range: 1 bit covers distances 1
    // and 2.
    uint64_t offset = token.Distance - 1;
    ZO_ASSERT(width.Bits >= 32 || offset < (uint64_t{1} << width.Bits), "lzssk");
    out.WriteBits(static_cast<uint32_t>(offset), static_cast<int32_t>(width.Bits));
    // Grown only after the offset is written, in the order the unpacker replays.
    width.Token(token.Length);
    position += token.Length;
  }
}

void WriteHeader(TBitStream& out, uint32_t total, uint32_t block_size, uint32_t window_bits,
                 bool wrapped) {
  // 8 + 8 + 32 + 24 + 7 + 1 bits make the 10 header bytes. A block size of 2^24 is stored as 2^24
  // - 1 and window bits 32 as 31, so both fit their fields.
  out.WriteBits(kMagic1, 8);
  out.WriteBits(kMagic2, 8);
  out.WriteBits(total, 32);
  out.WriteBits(block_size - 1, 24);
  out.WriteBits(window_bits - 1, 7);
  out.WriteBits(wrapped ? 1 : 0, 1);
}

std::vector<uint8_t> Wrap(const std::vector<uint8_t>& plain, uint32_t total, uint32_t block_size,
                          uint32_t window_bits) {
  std::vector<int32_t> counts(kByteSymbols, 0);
  // Only the body after the plain header is coded. The wrapped container repeats the header with
  // the wrapped flag set and stores the body length in 32 bits.
  for (size_t i = kHeaderBytes; i < plain.size(); ++i) ++counts[plain[i]];
  Huffman_Tree tree;
  // All 256 byte values become leaves, frequency 0 included, so Build always has enough symbols.
  BuildBounded(tree, counts);
  TBitStream out;
  WriteHeader(out, total, block_size, window_bits, true);
  out.WriteBits(static_cast<uint32_t>(plain.size() - kHeaderBytes), 32);
  WriteTree(*tree.Root, out);
  // WriteSymbol codes through out.Tree, so it points at the tree only while symbols are written.
  out.Tree = &tree;
  for (size_t i = kHeaderBytes; i < plain.size(); ++i) out.WriteSymbol(plain[i]);
  out.Tree = nullptr;
  out.PadToByte();
  return out.ReadAll();
}

}  // namespace

int32_t LZSSK_Pack(uint32_t block_size, uint32_t window_bits, uint16_t lookahead,
                   double lazy_factor, bool second_pass, TBitStream& source,
                   TBitStream& destination, const LZSSKProgress& progress) {
  // lazy_factor feeds floor() in the lazy matcher's gain test and must be finite.
  if (block_size < 1 || block_size > kMaxBlockSize || window_bits < 1 || window_bits > 32 ||
      !std::isfinite(lazy_factor)) {
    return kLZSSKBadParameters;
  }
  std::vector<uint8_t> data = source.ReadAll();
  // MatchFinder keeps positions in int32, so the input is capped at 2^31 - 1 bytes.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return kLZSSKTooLarge;
  }
  const uint32_t total = static_cast<uint32_t>(data.size());

  // First pass: tokens per block and the counts of the length symbols.
  std::array<int32_t, kLengthSymbols> counts{};
  std::vector<Block> blocks;
  MatchFinder finder(data, window_bits);
  // Example: 10 bytes with block size 4 give blocks of 4, 4 and 2 bytes at 0, 4 and 8. Empty input
  // gives no blocks, only the header and a tree of frequency-0 leaves.
  for (uint32_t start = 0; start < total; start += std::min(block_size, total - start)) {
    blocks.push_back({start, std::min(block_size, total - start), {}});
    TokenizeBlock(data, blocks.back(), finder, lookahead, lazy_factor, progress, counts);
  }

  Huffman_Tree lengths;
  // The counts cover every block, so one tree serves the whole container.
  BuildBounded(lengths, std::vector<int32_t>(counts.begin(), counts.end()));
  TBitStream out;
  WriteHeader(out, total, block_size, window_bits, false);
  WriteTree(*lengths.Root, out);
  out.Tree = &lengths;
  OffsetWidth width(window_bits);
  for (Block& block : blocks) {
    // Modes are chosen in block order with the running width, because each block's offset widths
    // depend on every block before it.
    block.Mode = ChooseMode(block, lengths, width);
    WriteBlock(out, data, block, lengths, width);
  }
  out.Tree = nullptr;
  out.PadToByte();
  std::vector<uint8_t> packed = out.ReadAll();

  if (second_pass) {
    std::vector<uint8_t> wrapped = Wrap(packed, total, block_size, window_bits);
    // The wrap is kept only when it is strictly smaller.
    if (wrapped.size() < packed.size()) packed = std::move(wrapped);
  }
  // The destination's old content is replaced, not appended to.
  destination.SetLength(0);
  destination.Seek(0);
  destination.WriteBlock(packed.data(), packed.size());
  return kLZSSKOk;
}
