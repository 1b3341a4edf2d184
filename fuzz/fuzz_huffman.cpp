// Reads a Huffman tree and then symbols from arbitrary bytes, as the LZSSK unpacker does with
// trees that come from outside. The first byte chooses the leaf bound.
#include <cstddef>
#include <cstdint>

#include "library/bit_stream.h"
#include "library/huffman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t max_leaves = 2 + data[0] % 262;
  TBitStream stream;
  stream.WriteBlock(data + 1, size - 1);
  stream.Seek(0);
  Huffman_Tree tree;
  if (ReadTree(tree, stream, max_leaves) != kHuffmanOk) return 0;
  stream.Tree = &tree;
  // The root is never a leaf, so every symbol takes at least one bit and this ends.
  while (!stream.Exhausted()) {
    int32_t symbol = stream.ReadSymbol();
    if (symbol < -1 || symbol > 262) __builtin_trap();
  }
  return 0;
}
