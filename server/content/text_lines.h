#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"

// The lines of a small content file (no line ends, a final "\r" dropped), or the error of a
// file that is missing or larger than `max_bytes`. Errors name the file by its name alone.
std::variant<std::vector<std::string>, ContentError> ReadTextLines(const std::string& path,
                                                                   size_t max_bytes);

// "news.txt" of "content/news.txt".
std::string FileNameOf(const std::string& path);
