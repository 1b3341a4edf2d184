#pragma once

#include <cstddef>
#include <cstdint>

class TBitStream;

// CRC-32 of IEEE 802.3 as zlib computes it. Pass a previous result to continue over several
// blocks; a missing block (null) gives 0, the starting value.
uint32_t CRC32(uint32_t previous, const void* data, size_t length);
// The CRC-32 of a stream's whole content. Reads it with ReadAll, so the position ends at the
// end of the stream.
uint32_t StreamCRC32(TBitStream& stream);
