/*
 * Builds a 24-bit BMP in memory: a 14-byte file header and a 40-byte info header written
 * little-endian, then each source row copied and zero-padded to a multiple of four. WriteNewFile
 * puts the bytes into a file that must not exist yet.
 */
#include "library/bmp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

constexpr uint32_t kHeaderBytes = 14 + 40;

}  // namespace

std::string EncodeBmp24(const uint8_t* rows, int32_t width, int32_t height, size_t row_bytes) {
  if (width <= 0 || height <= 0 || rows == nullptr) return {};
  const size_t line = static_cast<size_t>(width) * 3;
  // Width 5 gives 15 pixel bytes per row and 16 with padding; a 5x2 image is 32 bytes plus the
  // 54-byte header, 86 in all.
  const size_t padded = (line + 3) & ~size_t{3};
  const size_t image = padded * static_cast<size_t>(height);
  std::string out;
  out.reserve(kHeaderBytes + image);
  out += "BM";
  Put32(out, static_cast<uint32_t>(kHeaderBytes + image));
  Put32(out, 0);
  Put32(out, kHeaderBytes);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<uint32_t>(image));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Rows are copied in the given order, so the file is bottom-up exactly as the caller's rows are;
  // row_bytes larger than width*3 skips source padding.
  for (int32_t y = 0; y < height; ++y) {
    out.append(reinterpret_cast<const char*>(rows + static_cast<size_t>(y) * row_bytes), line);
    out.append(padded - line, '\0');
  }
  return out;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A failed write removes the partly written file so the name is free again.
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return ::close(fd) == 0;
}
