/*
 * Converts UTF-8 content text to single-byte Windows-1252 one code point at a time, failing the
 * whole string on the first malformed sequence or character the code page cannot hold; empty input
 * gives an empty string.
 */
#include "server/content/game_text.h"

#include <cstdint>

namespace {

// The characters Windows-1252 puts at 0x80..0x9F (0 where it has none).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char> CodePageByte(char32_t c) {
  // Printable ASCII and U+00A0..U+00FF keep their value as the byte, so U+00E9 becomes 0xE9; any
  // other code point must be found in kHighControls, whose zero entries never match, so control
  // characters such as tab fail.
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[i], advancing i; none for a malformed or overlong one.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  for (; more > 0; --more) {
    if (i >= text.size()) return std::nullopt;
    const auto next = static_cast<uint8_t>(text[i++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Example: C3 A9 decodes to 0xE9, not below the two-byte minimum 0x80, so it passes; C0 80
  // decodes to 0 and is refused as overlong. Surrogates and values past U+10FFFF fail too.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

std::optional<std::string> ToGameText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextCodePoint(utf8, i);
    if (!c) return std::nullopt;
    const std::optional<char> byte = CodePageByte(*c);
    if (!byte) return std::nullopt;
    out.push_back(*byte);
  }
  return out;
}
