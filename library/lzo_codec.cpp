/*
 * Wraps the LZO1B compressor and the bounds-checked decompressor from liblzo2. The library is
 * initialized once on first use, and every call fails if that failed.
 */
#include "library/lzo_codec.h"

#include <lzo/lzo1b.h>
#include <lzo/lzoconf.h>

namespace {

bool LzoReady() {
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}

}  // namespace

bool Lzo1bDecompress(const uint8_t* src, size_t src_size, uint8_t* dest, size_t dest_size) {
  if (!LzoReady() || src_size == 0) return false;
  lzo_uint produced = dest_size;
  int rc = lzo1b_decompress_safe(src, src_size, dest, &produced, nullptr);
  // produced goes in as the buffer capacity and comes back as the bytes written, so a shorter
  // result also fails.
  return rc == LZO_E_OK && produced == dest_size;
}

std::vector<uint8_t> Lzo1bCompress(const uint8_t* src, size_t src_size) {
  if (!LzoReady()) return {};
  // Leaves room for incompressible input, which LZO can grow: 1600 bytes get a 1767-byte buffer.
  std::vector<uint8_t> out(src_size + src_size / 16 + 64 + 3);
  std::vector<uint8_t> work(LZO1B_MEM_COMPRESS);
  lzo_uint produced = out.size();
  if (lzo1b_compress(src, src_size, out.data(), &produced, work.data(),
                     LZO1B_DEFAULT_COMPRESSION) != LZO_E_OK)
    return {};
  out.resize(produced);
  return out;
}
