/*
 * Captures a rectangle of the drawing surface as packed RGB bytes, writes it as a minimal PNG
 * (signature, IHDR, one IDAT, IEND) and reads back only that form. CompareWithGolden joins them:
 * with MORVANE_UPDATE_GOLDEN set to "1" it encodes the image into the golden directory, otherwise
 * it decodes the stored file and counts the pixels whose three bytes differ. Every step shares one
 * layout: rows top-down, three bytes per pixel, no padding.
 */
#include "tests/ui/golden_image.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "library/frame_buffer.h"

namespace {

// Big-endian, as PNG requires for lengths, sizes and CRCs: 13 becomes 00 00 00 0D.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Get32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Appends length, type, data and CRC; the CRC covers type and data but not the length, which is
// why start is taken only after the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out,
        static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

}  // namespace

// GetPixel's low byte is stored as red and bits above 23 are dropped, so 0x0000FF becomes 255, 0,
// 0 and 0x505050 becomes three bytes of 0x50.
RgbImage CaptureFrame(const TDrawingInterface& surface, int32_t left, int32_t top, int32_t width,
                      int32_t height) {
  RgbImage image{width, height, {}};
  image.Pixels.reserve(static_cast<size_t>(width) * height * 3);
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      const uint32_t c = surface.GetPixel(x, y);
      image.Pixels.push_back(static_cast<uint8_t>(c));
      image.Pixels.push_back(static_cast<uint8_t>(c >> 8));
      image.Pixels.push_back(static_cast<uint8_t>(c >> 16));
    }
  }
  return image;
}

std::vector<uint8_t> EncodeRgbPng(const RgbImage& image) {
  std::vector<uint8_t> raw;
  const size_t row = static_cast<size_t>(image.Width) * 3;
  for (int32_t y = 0; y < image.Height; ++y) {
    // Filter type 0 goes before each row, so the deflated data is (width * 3 + 1) * height bytes:
    // 20 for a 3x2 image.
    raw.push_back(0);
    raw.insert(raw.end(), image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(image.Width));
  Put32(header, static_cast<uint32_t>(image.Height));
  // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods 0;
  // DecodeRgbPng checks the first two.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool DecodeRgbPng(const std::vector<uint8_t>& bytes, RgbImage& image) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  std::vector<uint8_t> packed;
  size_t pos = 8;
  // Reset first, so after a false return image may still hold the width and height of an IHDR
  // already read.
  image = {};
  // Twelve bytes are length, type and CRC; the subtraction below keeps the data and CRC inside
  // bytes without overflowing. CRCs go unchecked, and other chunks, IEND included, are skipped.
  while (pos + 12 <= bytes.size()) {
    const uint32_t length = Get32(&bytes[pos]);
    if (length > bytes.size() - pos - 12) return false;
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    const uint8_t* data = &bytes[pos + 8];
    if (type == "IHDR" && length == 13) {
      image.Width = static_cast<int32_t>(Get32(data));
      image.Height = static_cast<int32_t>(Get32(data + 4));
      if (data[8] != 8 || data[9] != 2 || image.Width > 4096 || image.Height > 4096) return false;
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    }
    pos += 12 + length;
  }
  const size_t row = static_cast<size_t>(image.Width) * 3;
  // uncompress must produce exactly this many bytes; a short stream fails the size test even when
  // zlib reports success.
  uLongf raw_size = static_cast<uLongf>((row + 1) * image.Height);
  std::vector<uint8_t> raw(raw_size);
  if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size()) {
    return false;
  }
  for (int32_t y = 0; y < image.Height; ++y) {
    if (raw[y * (row + 1)] != 0) return false;
    const auto start = raw.begin() + y * (row + 1) + 1;
    image.Pixels.insert(image.Pixels.end(), start, start + row);
  }
  return true;
}

std::string CompareWithGolden(const RgbImage& image, const std::string& name) {
  const std::string path = std::string(MORVANE_GOLDEN_DIR) + "/" + name + ".png";
  const char* update = std::getenv("MORVANE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    const std::vector<uint8_t> png = EncodeRgbPng(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + " is missing (MORVANE_UPDATE_GOLDEN=1 writes it)";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  RgbImage golden;
  if (!DecodeRgbPng(bytes, golden)) return path + " cannot be read";
  if (golden.Width != image.Width || golden.Height != image.Height) return "size differs";
  int32_t differing = 0, first_x = -1, first_y = -1;
  for (size_t i = 0; i < image.Pixels.size(); i += 3) {
    if (std::memcmp(&image.Pixels[i], &golden.Pixels[i], 3) == 0) continue;
    if (differing++ == 0) {
      // The pixel index is i / 3: with width 640 and i = 1950 it is 650, giving (10, 1). Only the
      // first difference sets these.
      first_x = static_cast<int32_t>(i / 3 % image.Width);
      first_y = static_cast<int32_t>(i / 3 / image.Width);
    }
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first_x) +
         ", " + std::to_string(first_y) + ")";
}
