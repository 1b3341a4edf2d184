#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// LZO1B through liblzo2. Decoding never writes past `dest_size` bytes and succeeds only when
// the data unpacks to exactly that many.
bool Lzo1bDecompress(const uint8_t* src, size_t src_size, uint8_t* dest, size_t dest_size);
// Packs the bytes; empty on failure.
std::vector<uint8_t> Lzo1bCompress(const uint8_t* src, size_t src_size);
