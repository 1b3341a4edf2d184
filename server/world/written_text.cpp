/*
 * Checks a player's letter or post before it is kept, joins its lines into one string for storage,
 * and splits that string back into lines for the wire. It also cuts names, subjects and ages to
 * what their wire fields hold. A text that passed WrittenTextProblem has no '\n' inside a line, so
 * SplitLines finds exactly the breaks JoinLines put in, though it still cuts each line to
 * kMaxMailLine.
 */
#include "server/world/written_text.h"

#include <algorithm>

#include "protocol/field_codecs.h"

namespace {

constexpr int64_t kMaxAge = (int64_t{1} << 30) - 1;

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

}  // namespace

const char* WrittenTextProblem(const WrittenText& text) {
  if (text.Subject.size() < kMinSubjectLength || text.Subject.size() > kMaxSubjectLength) {
    return "subject too short or too long";
  }
  if (text.Lines.size() > kMaxMailLines) return "too many lines";
  // The length counts one per break between lines: {"abc", "de"} gives 1 + 3 + 2 = 6. No lines at
  // all gives 0, which is below kMinTextLength.
  size_t length = text.Lines.empty() ? 0 : text.Lines.size() - 1;
  for (const std::string& line : text.Lines) length += line.size();
  if (length < kMinTextLength || length > kMaxTextLength) return "text too short or too long";
  if (HasControl(text.Subject) ||
      std::any_of(text.Lines.begin(), text.Lines.end(),
                  [](const std::string& line) { return HasControl(line); })) {
    return "control character in the text";
  }
  return nullptr;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string body;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) body += '\n';
    body += lines[i];
  }
  return body;
}

std::vector<std::string> SplitLines(std::string_view body) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Lines past kMaxMailLines are dropped. An empty body still yields one empty line, because the
  // first find fails and the whole remaining view is taken.
  while (lines.size() < kMaxMailLines) {
    const size_t end = body.find('\n', start);
    const std::string_view line =
        body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    lines.emplace_back(line.substr(0, kMaxMailLine));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string WireName(const std::string& name) {
  return IsNameEncodable(name) ? name : "";
}

std::string WireSubject(const std::string& subject) {
  return subject.substr(0, kMaxMailSubject);
}

uint32_t AgeSeconds(int64_t now, int64_t then) {
  // `then` comes from the database: a time to come reads as now, and the difference is
  // taken unsigned, where it cannot overflow.
  if (then >= now) return 0;
  const uint64_t age = static_cast<uint64_t>(now) - static_cast<uint64_t>(then);
  // For example, now 100 and then 40 give 60. An age above 2^30 - 1 is clamped to it, so the cast
  // to 32 bits never truncates.
  return static_cast<uint32_t>(std::min<uint64_t>(age, kMaxAge));
}
