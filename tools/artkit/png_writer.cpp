/*
 * Encodes 8-bit RGB or RGBA pixel buffers as PNG with zlib. Encode checks the buffer size, puts a
 * filter byte before each row, deflates the rows at level 9, and wraps them in IHDR, IDAT and IEND
 * chunks, each closed by a CRC. The public functions fix the channel count, and Save writes the
 * bytes. A size mismatch or a compression failure yields an empty buffer, which Save reports as
 * false without opening the file.
 */
#include "tools/artkit/png_writer.h"

#include <zlib.h>

#include <fstream>

namespace {

// Writes big-endian, the byte order PNG lengths, sizes and CRCs use; for example, 300 becomes 00
// 00 01 2C.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the length, hence it starts at start.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

// Colour type 2 (truecolour) for 3 channels, 6 (with alpha) for 4.
std::vector<uint8_t> Encode(int32_t width, int32_t height, const std::vector<uint8_t>& rgb,
                            int channels) {
  // Example: a 2 x 3 RGB picture needs exactly 18 bytes, and any other size gives an empty result.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * channels)
    return {};
  // Filter type 0 (none) before every row.
  std::vector<uint8_t> raw;
  const size_t row_bytes = static_cast<size_t>(width) * channels;
  raw.reserve((row_bytes + 1) * height);
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * row_bytes, rgb.begin() + (y + 1) * row_bytes);
  }
  // compressBound reserves room for the worst case, and compress2 then sets packed_size to the
  // real length used by the resize.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    return {};
  }
  packed.resize(packed_size);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // 8 bits, truecolour (with alpha), deflate, no interlace
  header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool Save(const std::string& file_name, const std::vector<uint8_t>& png) {
  if (png.empty()) return false;
  std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
  return Encode(width, height, rgb, 3);
}

std::vector<uint8_t> EncodePngRgba(int32_t width, int32_t height,
                                   const std::vector<uint8_t>& rgba) {
  return Encode(width, height, rgba, 4);
}

bool WritePng(const std::string& file_name, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgb) {
  return Save(file_name, EncodePng(width, height, rgb));
}

bool WritePngRgba(const std::string& file_name, int32_t width, int32_t height,
                  const std::vector<uint8_t>& rgba) {
  return Save(file_name, EncodePngRgba(width, height, rgba));
}
