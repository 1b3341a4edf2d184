/*
 * Builds a 24-bit BMP file in one byte vector: SetSize writes the 54-byte header and zeroes the
 * pixels, SetPixel stores bytes into the vector, and SaveToFile writes it to disk unchanged.
 * SetSize must come first; until then SetPixel does nothing and SaveToFile returns kNotAllocated.
 */
#include "library/fast_bitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr uint32_t kHeaderSize = 54;

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void TFastBitmap::SetSize(uint16_t width, uint16_t height) {
  Width = width;
  Height = height;
  // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
  RowBytes = (width * 3 + 3) & ~3;
  uint32_t image_size = static_cast<uint32_t>(RowBytes) * height;
  Image.assign(kHeaderSize + image_size, 0);
  Image[0] = 'B';
  Image[1] = 'M';
  Put32(Image, 2, kHeaderSize + image_size);
  Put32(Image, 10, kHeaderSize);
  Put32(Image, 14, 40);
  Put32(Image, 18, width);
  // A positive height marks bottom-up rows, which is why SetPixel flips y.
  Put32(Image, 22, height);
  Put16(Image, 26, 1);
  Put16(Image, 28, 24);
  Put32(Image, 34, image_size);
  Allocated = true;
}

void TFastBitmap::SetPixel(uint16_t x, uint16_t y, uint8_t blue, uint8_t green, uint8_t red) {
  if (!Allocated || x >= Width || y >= Height) return;
  // The first row in memory is the bottom of the image, so y = 0 maps to row Height - 1.
  size_t at = kHeaderSize + static_cast<size_t>(Height - y - 1) * RowBytes + x * 3u;
  Image[at] = blue;
  Image[at + 1] = green;
  Image[at + 2] = red;
}

int32_t TFastBitmap::SaveToFile(const std::string& file_name) const {
  if (!Allocated) return kNotAllocated;
  // Written under a private temporary name, then linked to the real one: link() never
  // replaces an existing name nor follows a link there, and a crash leaves no half file.
  std::string temp = file_name + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return kWriteFailed;
  bool ok = WriteAll(fd, Image.data(), Image.size()) && fsync(fd) == 0;
  // Close runs even when the write failed, so the descriptor is never leaked, and its own failure
  // also fails the save.
  ok = close(fd) == 0 && ok;
  int32_t result = kWriteFailed;
  if (ok) {
    if (link(temp.c_str(), file_name.c_str()) == 0) {
      result = kSaved;
    } else if (errno == EEXIST) {
      result = kExists;
    }
  }
  // The temporary name is removed in every case; after a successful link the content stays
  // reachable under file_name.
  unlink(temp.c_str());
  return result;
}
