/*
 * Reads the news file into NewsLines, one per non-comment line, and stops at the first line that
 * cannot go into the welcome. Errors give the line's number in the file, counting comment lines
 * too.
 */
#include "server/content/news.h"

#include "server/content/game_text.h"
#include "server/content/text_lines.h"

std::variant<std::vector<NewsLine>, ContentError> LoadNews(const std::string& path) {
  auto read = ReadTextLines(path, 64u << 10);
  if (auto* error = std::get_if<ContentError>(&read)) return *error;
  const std::string name = FileNameOf(path);
  std::vector<NewsLine> news;
  const auto& lines = std::get<std::vector<std::string>>(read);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    const std::string field = "line " + std::to_string(i + 1);
    if (!line.empty() && line[0] == '#') continue;
    NewsLine out;
    // Only a leading "* " makes a bullet: "*x" or " * x" stays plain text, and the asterisk is
    // kept.
    if (line.substr(0, 2) == "* ") {
      out.Bullet = true;
      line.remove_prefix(2);
    }
    const std::optional<std::string> text = ToGameText(line);
    if (!text)
      return ContentError{name, field,
                          "holds a control character or one the game's code page lacks"};
    // The length is measured after conversion to the game's code page, not on the UTF-8 bytes of
    // the file.
    if (text->size() > kMaxNewsLineLength)
      return ContentError{name, field,
                          std::to_string(text->size()) + " characters, at most " +
                              std::to_string(kMaxNewsLineLength)};
    // This is checked before the append, so the 256th kept line is the one refused.
    if (news.size() == kMaxNewsLines)
      return ContentError{name, field,
                          "more than " + std::to_string(kMaxNewsLines) + " news lines"};
    out.Text = *text;
    news.push_back(std::move(out));
  }
  return news;
}
