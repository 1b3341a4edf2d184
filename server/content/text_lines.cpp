/*
 * Reads a small text file into lines, checking its size before any byte is read; errors name the
 * file by its last path component only.
 */
#include "server/content/text_lines.h"

#include <filesystem>
#include <fstream>

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::variant<std::vector<std::string>, ContentError> ReadTextLines(const std::string& path,
                                                                   size_t max_bytes) {
  const std::string name = FileNameOf(path);
  std::error_code error;
  // The error_code overload turns a missing file into an error value instead of an exception.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return ContentError{name, "", "cannot read the file"};
  if (size > max_bytes)
    return ContentError{name, "",
                        std::to_string(size) + " bytes, at most " + std::to_string(max_bytes)};
  std::ifstream in(path, std::ios::binary);
  if (!in) return ContentError{name, "", "cannot read the file"};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the "\r" of CRLF lines until it is stripped here; a last line without a
    // newline is still returned.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}
