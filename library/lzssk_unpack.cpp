#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "library/bit_stream.h"
#include "library/huffman.h"
#include "library/lzssk.h"
#include "library/lzssk_format.h"

using namespace lzssk;

namespace {

// Attaches a tree to a stream for the lifetime of the scope.
class TreeAttachment {
 public:
  TreeAttachment(TBitStream& stream, Huffman_Tree& tree) : Stream(stream), Saved(stream.Tree) {
    stream.Tree = &tree;
  }
  ~TreeAttachment() { Stream.Tree = Saved; }
  TreeAttachment(const TreeAttachment&) = delete;
  TreeAttachment& operator=(const TreeAttachment&) = delete;

 private:
  TBitStream& Stream;
  Huffman_Tree* Saved;
};

// Whole bits left to read, counting a partly read byte as whole.
int64_t BitsLeft(const TBitStream& stream) {
  return (std::max<int64_t>(stream.Length() - stream.Position(), 0) + 1) * 8;
}

// Undoes the second pass: count bytes, each coded with a byte tree.
int32_t Unwrap(TBitStream& source, std::vector<uint8_t>& body) {
  uint32_t count = source.ReadBits(32);
  Huffman_Tree tree;
  if (ReadTree(tree, source, kByteSymbols) != kHuffmanOk) return kLZSSKBadTree;
  // Every code has at least one bit (the root is never a leaf).
  if (count > BitsLeft(source)) return kLZSSKTruncated;
  TreeAttachment attach(source, tree);
  body.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t symbol = source.ReadSymbol();
    if (symbol < 0 || symbol >= kByteSymbols) return kLZSSKBadSymbol;
    body[i] = static_cast<uint8_t>(symbol);
  }
  return source.Exhausted() ? kLZSSKTruncated : kLZSSKOk;
}

int32_t DecodeBlock(TBitStream& body, uint32_t mode, uint32_t block_length, OffsetWidth& width,
                    std::vector<uint8_t>& out) {
  uint32_t produced = 0;
  while (produced < block_length) {
    int32_t symbol = kLiteralSymbol;
    if (mode == kFlagged) {
      if (body.ReadBits(1) == 1) {
        symbol = body.ReadSymbol();
        if (symbol == kLiteralSymbol) return kLZSSKBadSymbol;
      }
    } else {
      symbol = body.ReadSymbol();
    }
    uint32_t length = 1;
    if (symbol == kLiteralSymbol) {
      out.push_back(static_cast<uint8_t>(body.ReadBits(8)));
    } else {
      if (symbol < 0 || symbol == kUnusedSymbol || symbol > kLength24Symbol) {
        return kLZSSKBadSymbol;
      }
      length = symbol < kUnusedSymbol      ? static_cast<uint32_t>(symbol) + 1
               : symbol == kLength16Symbol ? kLength16Base + body.ReadBits(16)
                                           : kLength24Base + body.ReadBits(24);
      uint64_t distance = uint64_t{body.ReadBits(static_cast<int32_t>(width.Bits))} + 1;
      // Matches copy from the data already produced, never overlap their source and stay in
      // their block.
      if (distance > out.size() || length > distance || length > block_length - produced) {
        return kLZSSKBadMatch;
      }
      size_t at = out.size();
      out.resize(at + length);
      std::memcpy(out.data() + at, out.data() + (at - distance), length);
    }
    if (body.Exhausted()) return kLZSSKTruncated;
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

  TBitStream* body = &source;
  std::unique_ptr<TBitStream> unwrapped;
  if (wrapped) {
    std::vector<uint8_t> bytes;
    int32_t result = Unwrap(source, bytes);
    if (result != kLZSSKOk) return result;
    unwrapped = std::make_unique<TBitStream>();
    unwrapped->WriteBlock(bytes.data(), bytes.size());
    unwrapped->Seek(0);
    body = unwrapped.get();
  }

  Huffman_Tree lengths;
  if (ReadTree(lengths, *body, kLengthSymbols) != kHuffmanOk) return kLZSSKBadTree;
  TreeAttachment attach(*body, lengths);

  // The output grows as it is decoded, so a forged total costs nothing until data backs it.
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(std::min<int64_t>(total, source.Length() * 16)));
  OffsetWidth width(window_bits);
  uint32_t blocks = total / block_size + (total % block_size != 0 ? 1 : 0);
  for (uint32_t b = 0; b < blocks; ++b) {
    uint32_t block_length = std::min(block_size, total - b * block_size);
    uint32_t mode = body->ReadBits(2);
    if (body->Exhausted()) return kLZSSKTruncated;
    if (block_modes) block_modes->push_back(static_cast<uint8_t>(mode));
    if (mode == kStored) {
      body->SkipToByte();
      size_t at = out.size();
      out.resize(at + block_length);
      if (body->ReadBlock(out.data() + at, block_length) != block_length) return kLZSSKTruncated;
      width.Stored(block_length);
    } else if (mode == kFlagged || mode == kSymbolled) {
      int32_t result = DecodeBlock(*body, mode, block_length, width, out);
      if (result != kLZSSKOk) return result;
    } else {
      return kLZSSKBadMode;
    }
  }
  destination.WriteBlock(out.data(), out.size());
  return kLZSSKOk;
}
