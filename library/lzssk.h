#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TBitStream;

// LZSSK: the client's block-wise LZ77 container with Huffman-coded match lengths, offsets
// whose width grows with the data produced, a coding mode per block and an optional second
// Huffman pass over the whole result. Maps travel in it.
//
// Header (10 bytes): 'K' 'C', total length (32), block size - 1 (24), window bits - 1 (7),
// wrapped flag (1).
//
// Stored blocks (mode 0) are appended to the output like any other block, count towards the
// offset width (which catches up at once after such a block), and hold exactly their own
// length of bytes; a short last block is read by that length.

enum : int32_t {
  kLZSSKOk = 0,
  kLZSSKBadParameters = 1,  // packer parameters out of range
  kLZSSKTooLarge = 2,       // the input (packer) or the declared total (unpacker) is too large
  kLZSSKTruncated = 3,      // the container ends before its data does
  kLZSSKBadTree = 4,        // a Huffman tree that cannot be read
  kLZSSKBadMode = 5,        // block mode 2
  kLZSSKBadSymbol = 6,      // a symbol no packer writes
  kLZSSKBadMatch = 7,       // an offset or length outside the data produced or its block
};

// Unpacked sizes above this are refused unless the caller allows more.
inline constexpr uint32_t kLZSSKDefaultMaxSize = 64u << 20;

using LZSSKProgress = std::function<void(uint32_t done, uint32_t total)>;

// Packs the whole source (from 0 to its length) and replaces the destination's content with
// the container. block_size 1..2^24, window_bits 1..32, sources up to 2^31 - 1 bytes. The
// lazy matcher tries up to `lookahead` later starts, each needing a gain of
// lazy_factor x (steps + 1) bytes. With second_pass the smaller of the plain and the
// Huffman-wrapped container is kept. The progress callback receives (bytes done, total).
int32_t LZSSK_Pack(uint32_t block_size, uint32_t window_bits, uint16_t lookahead,
                   double lazy_factor, bool second_pass, TBitStream& source,
                   TBitStream& destination, const LZSSKProgress& progress = {});

// Reads the container at the start of `source` (from byte 2; the magic is not checked) and
// appends the unpacked bytes at the destination's position. The source is outside data:
// every field is checked, a declared total above max_size is refused, and on any error
// nothing is appended and an error code is returned. block_modes, when given, receives the
// coding mode of each block read (for diagnostics and tests).
int32_t LZSSK_Unpack(TBitStream& source, TBitStream& destination,
                     uint32_t max_size = kLZSSKDefaultMaxSize,
                     std::vector<uint8_t>* block_modes = nullptr);
