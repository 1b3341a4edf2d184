#pragma once

// The news page every player sees on entering the world: content/news.txt, one line of the
// page per line of the file. A line starting with "* " is a bullet; lines starting with '#'
// are comments. Texts are UTF-8 in the file and the game's code page here.

#include <string>
#include <variant>
#include <vector>

#include "server/content/content_error.h"

inline constexpr size_t kMaxNewsLines = 255;       // an 8-bit count in the welcome
inline constexpr size_t kMaxNewsLineLength = 127;  // a 7-bit length

struct NewsLine {
  bool Bullet = false;
  std::string Text;  // without the "* "
};

// The news lines, or the first broken line's error (file, "line 12", what is wrong).
std::variant<std::vector<NewsLine>, ContentError> LoadNews(const std::string& path);
