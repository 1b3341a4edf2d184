#pragma once

// 24-bit uncompressed BMP files: what screenshots are saved as.

#include <cstdint>
#include <string>
#include <vector>

// A BMP file of width x height pixels from rows stored bottom-up, three bytes (blue, green,
// red) per pixel, `row_bytes` apart. Rows are padded to four bytes as the format wants.
std::string EncodeBmp24(const uint8_t* bottom_up_rows, int32_t width, int32_t height,
                        size_t row_bytes);

// Creates `path` and writes `bytes` into it; fails when the path exists in any form (a file,
// a link, a folder), so nothing is overwritten and no link is followed.
bool WriteNewFile(const std::string& path, const std::string& bytes);
