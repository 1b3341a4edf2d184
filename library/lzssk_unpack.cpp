#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "library/assertion.h"
#include "library/bit_stream.h"
#include "library/huffman.h"
#include "library/lzssk.h"
#include "library/lzssk_format.h"

using namespace lzssk;

namespace {

// Reads bit fields in TBitStream's order (least significant bit first) from bytes in memory,
// through a 64-bit buffer instead of TBitStream's call per field. As there, bits past the end
// read as zeros and the reader is then overrun, which is how truncation is told.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size, uint64_t bit) : Data(data), Size(size) { Seek(bit); }

  void Seek(uint64_t bit) {
    Next = static_cast<size_t>(bit / 8);
    Buffer = 0;
    Count = 0;
    Refill();
    Consume(static_cast<uint32_t>(bit % 8));
  }

  // Buffers at least 56 bits.
  void Refill() {
    if (Next < Size && Size - Next >= 8) {
      uint64_t word;
      std::memcpy(&word, Data + Next, 8);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      // Bits above the whole bytes taken are the same next time, so OR-ing them again is harmless.
      Buffer |= word << Count;
      Next += (63 - Count) / 8;
      Count |= 56;
      return;
    }
    for (; Count < 56; Count += 8, ++Next) {
      if (Next < Size) Buffer |= uint64_t{Data[Next]} << Count;
    }
  }

  void Ensure(uint32_t n) {
    if (Count < n) Refill();
  }
  // n up to 56, after Ensure(n).
  uint32_t Peek(uint32_t n) const {
    return static_cast<uint32_t>(Buffer & ((uint64_t{1} << n) - 1));
  }
  void Consume(uint32_t n) {
    Buffer >>= n;
    Count -= n;
  }
  // 0 to 24 bits.
  uint32_t Bits(uint32_t n) {
    Ensure(n);
    uint32_t value = Peek(n);
    Consume(n);
    return value;
  }
  // 0 to 32 bits; a field wider than 24 bits holds its high part first.
  uint32_t Field(uint32_t n) {
    if (n <= 24) return Bits(n);
    uint32_t high = Bits(n - 24);
    return (high << 24) | Bits(24);
  }

  uint64_t Position() const { return uint64_t{Next} * 8 - Count; }
  bool Overrun() const { return Position() > uint64_t{Size} * 8; }

  // Moves to the next byte boundary; returns that byte's index.
  size_t AlignToByte() {
    uint64_t byte = (Position() + 7) / 8;
    Seek(byte * 8);
    return static_cast<size_t>(byte);
  }

 private:
  const uint8_t* Data;
  size_t Size;
  size_t Next = 0;  // the first byte not yet in Buffer
  uint64_t Buffer = 0;
  uint32_t Count = 0;  // bits in Buffer
};

// Decodes the codes of a tree read by ReadTree. The first kTableBits bits of a code index a
// table; the rare longer codes (a tree from outside may be 258 deep) go on bit by bit from
// the node the table leaves them at.
class SymbolTable {
 public:
  static constexpr uint32_t kTableBits = 11;

  // Fills the table from a tree with an inner root and returns how many bits WriteTree takes
  // for it, which is where the codes start.
  uint64_t Build(const HT_Branch& root) {
    struct Step {
      const HT_Branch* Node;
      uint32_t Path;  // the code so far, first bit lowest, as the reader sees it
      uint32_t Depth;
    };
    uint64_t bits = 0;
    std::vector<Step> pending = {{&root, 0, 0}};
    while (!pending.empty()) {
      Step step = pending.back();
      pending.pop_back();
      const HT_Branch& node = *step.Node;
      if (node.IsNode) {
        bits += 1;
        if (step.Depth == kTableBits) {
          Entries[step.Path] = {static_cast<int16_t>(Deep.size()), 0};
          Deep.push_back(&node);
        }
        // Below the table only the size counts, so the path stops growing there.
        uint32_t right = step.Depth < kTableBits ? step.Path | (1u << step.Depth) : step.Path;
        if (node.Right) pending.push_back({node.Right.get(), right, step.Depth + 1});
        if (node.Left) pending.push_back({node.Left.get(), step.Path, step.Depth + 1});
        continue;
      }
      bool present = node.Key.Frequency != 0;
      bits += !present ? 2 : node.Key.Symbol < 255 ? 10 : 13;
      if (step.Depth > kTableBits) continue;
      Entry entry = {static_cast<int16_t>(present ? node.Key.Symbol : -1),
                     static_cast<uint8_t>(step.Depth)};
      for (uint32_t i = step.Path; i < Entries.size(); i += 1u << step.Depth) Entries[i] = entry;
    }
    return bits;
  }

  // The symbol, or -1 for a leaf that no valid code leads to.
  int32_t Decode(BitReader& reader) const {
    reader.Ensure(kTableBits);
    Entry entry = Entries[reader.Peek(kTableBits)];
    if (entry.Length != 0) {
      reader.Consume(entry.Length);
      return entry.Symbol;
    }
    reader.Consume(kTableBits);
    const HT_Branch* node = Deep[static_cast<size_t>(entry.Symbol)];
    while (node->IsNode) {
      node = reader.Bits(1) == 1 ? node->Right.get() : node->Left.get();
      if (node == nullptr) return -1;
    }
    return node->Key.Frequency == 0 ? -1 : node->Key.Symbol;
  }

 private:
  struct Entry {
    int16_t Symbol = -1;  // with Length 0: the index in Deep where the code goes on
    uint8_t Length = 1;
  };
  std::vector<Entry> Entries = std::vector<Entry>(size_t{1} << kTableBits);
  std::vector<const HT_Branch*> Deep;
};

// The unpacked bytes. Room grows only as decoded data backs it, and kSpare bytes past the
// room let short matches be copied as whole words.
class Output {
 public:
  static constexpr size_t kSpare = 16;

  Output(size_t limit, size_t initial) : Limit(limit) { Reallocate(std::min(limit, initial)); }

  size_t Size() const { return Used; }
  const uint8_t* Data() const { return Bytes.get(); }
  // Where n more bytes go; the caller never asks past the limit.
  uint8_t* Room(size_t n) {
    if (Capacity - Used < n) {
      ZO_ASSERT(n <= Limit - Used, "lzssk");
      Reallocate(std::min(Limit, std::max(Used + n, Capacity * 2)));
    }
    return Bytes.get() + Used;
  }
  void Commit(size_t n) { Used += n; }

 private:
  void Reallocate(size_t capacity) {
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(capacity + kSpare);
    if (Used > 0) std::memcpy(bigger.get(), Bytes.get(), Used);
    Bytes = std::move(bigger);
    Capacity = capacity;
  }

  size_t Limit;
  std::unique_ptr<uint8_t[]> Bytes;
  size_t Capacity = 0;
  size_t Used = 0;
};

// Whole bits left to read, counting a partly read byte as whole.
int64_t BitsLeft(const TBitStream& stream) {
  return (std::max<int64_t>(stream.Length() - stream.Position(), 0) + 1) * 8;
}

// The bytes of the stream from `from` to its end.
std::vector<uint8_t> BytesFrom(TBitStream& stream, int64_t from) {
  stream.Seek(from);
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(stream.Length() - from, 0)));
  bytes.resize(stream.ReadBlock(bytes.data(), bytes.size()));
  return bytes;
}

// Undoes the second pass: count bytes, each coded with a byte tree. The source is just past
// the header.
int32_t Unwrap(TBitStream& source, std::vector<uint8_t>& body) {
  uint32_t count = source.ReadBits(32);
  Huffman_Tree tree;
  if (ReadTree(tree, source, kByteSymbols) != kHuffmanOk) return kLZSSKBadTree;
  // Every code has at least one bit (the root is never a leaf).
  if (count > BitsLeft(source)) return kLZSSKTruncated;
  SymbolTable table;
  uint64_t codes = 32 + table.Build(*tree.Root);
  std::vector<uint8_t> coded = BytesFrom(source, kHeaderBytes);
  BitReader reader(coded.data(), coded.size(), codes);
  body.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t symbol = table.Decode(reader);
    if (symbol < 0 || symbol >= kByteSymbols) return kLZSSKBadSymbol;
    body[i] = static_cast<uint8_t>(symbol);
    // Stop at once rather than decode the zeros past the end for a forged count.
    if (reader.Overrun()) return kLZSSKTruncated;
  }
  return kLZSSKOk;
}

void CopyMatch(uint8_t* to, uint32_t length, uint64_t distance) {
  const uint8_t* from = to - distance;
  // A match never overlaps its source, and Output's spare room takes the bytes a whole-word
  // copy writes past the match.
  if (length <= 16 && distance >= 16) {
    std::memcpy(to, from, 16);
  } else if (length <= 8 && distance >= 8) {
    std::memcpy(to, from, 8);
  } else if (length < 8) {
    for (uint32_t i = 0; i < length; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, length);
  }
}

int32_t DecodeBlock(BitReader& body, const SymbolTable& table, uint32_t mode, uint32_t block_length,
                    OffsetWidth& width, Output& out) {
  uint32_t produced = 0;
  while (produced < block_length) {
    int32_t symbol = kLiteralSymbol;
    if (mode == kFlagged) {
      if (body.Bits(1) == 1) {
        symbol = table.Decode(body);
        if (symbol == kLiteralSymbol) return kLZSSKBadSymbol;
      }
    } else {
      symbol = table.Decode(body);
    }
    uint32_t length = 1;
    if (symbol == kLiteralSymbol) {
      *out.Room(1) = static_cast<uint8_t>(body.Bits(8));
    } else {
      if (symbol < 0 || symbol == kUnusedSymbol || symbol > kLength24Symbol) {
        return kLZSSKBadSymbol;
      }
      length = symbol < kUnusedSymbol      ? static_cast<uint32_t>(symbol) + 1
               : symbol == kLength16Symbol ? kLength16Base + body.Bits(16)
                                           : kLength24Base + body.Bits(24);
      uint64_t distance = uint64_t{body.Field(width.Bits)} + 1;
      // Matches copy from the data already produced, never overlap their source and stay in
      // their block.
      if (distance > out.Size() || length > distance || length > block_length - produced) {
        return kLZSSKBadMatch;
      }
      CopyMatch(out.Room(length), length, distance);
    }
    if (body.Overrun()) return kLZSSKTruncated;
    out.Commit(length);
    produced += length;
    width.Token(length);
  }
  return kLZSSKOk;
}

}  // namespace

int32_t LZSSK_Unpack(TBitStream& source, TBitStream& destination, uint32_t max_size,
                     std::vector<uint8_t>* block_modes) {
  if (block_modes) block_modes->clear();
  source.Seek(2);
  uint32_t total = source.ReadBits(32);
  uint32_t block_size = source.ReadBits(24) + 1;
  uint32_t window_bits = source.ReadBits(7) + 1;
  bool wrapped = source.ReadBits(1) == 1;
  if (source.Exhausted()) return kLZSSKTruncated;
  if (total > max_size) return kLZSSKTooLarge;
  const int64_t source_length = source.Length();

  // The coded body in memory. Its length tree is read through a stream, and the codes after
  // it through a BitReader.
  std::vector<uint8_t> body;
  Huffman_Tree lengths;
  int32_t tree_result;
  if (wrapped) {
    int32_t result = Unwrap(source, body);
    if (result != kLZSSKOk) return result;
    TBitStream unwrapped(0, 512, 512);  // small buffers: only the tree is read from it
    unwrapped.WriteBlock(body.data(), body.size());
    unwrapped.Seek(0);
    tree_result = ReadTree(lengths, unwrapped, kLengthSymbols);
  } else {
    tree_result = ReadTree(lengths, source, kLengthSymbols);
    body = BytesFrom(source, kHeaderBytes);
  }
  if (tree_result != kHuffmanOk) return kLZSSKBadTree;
  SymbolTable table;
  BitReader reader(body.data(), body.size(), table.Build(*lengths.Root));

  // A forged total costs nothing until data backs it.
  Output out(total, static_cast<size_t>(std::min<int64_t>(total, source_length * 16)));
  OffsetWidth width(window_bits);
  uint32_t blocks = total / block_size + (total % block_size != 0 ? 1 : 0);
  for (uint32_t b = 0; b < blocks; ++b) {
    uint32_t block_length = std::min(block_size, total - b * block_size);
    uint32_t mode = reader.Bits(2);
    if (reader.Overrun()) return kLZSSKTruncated;
    if (block_modes) block_modes->push_back(static_cast<uint8_t>(mode));
    if (mode == kStored) {
      size_t at = reader.AlignToByte();
      if (at > body.size() || body.size() - at < block_length) return kLZSSKTruncated;
      std::memcpy(out.Room(block_length), body.data() + at, block_length);
      out.Commit(block_length);
      reader.Seek((uint64_t{at} + block_length) * 8);
      width.Stored(block_length);
    } else if (mode == kFlagged || mode == kSymbolled) {
      int32_t result = DecodeBlock(reader, table, mode, block_length, width, out);
      if (result != kLZSSKOk) return result;
    } else {
      return kLZSSKBadMode;
    }
  }
  destination.WriteBlock(out.Data(), out.Size());
  return kLZSSKOk;
}
