/*
 * Text helpers built on one ASCII-only case mapping. UpperChar feeds UpperCase, which
 * CompareNoCase applies to both sides before the byte-wise Compare. SortedCopy orders list items
 * with CompareNoCase. FitText shortens text to a width using any measuring function, and an
 * overload measures with glyph widths through TextWidth.
 */
#include "library/text_utils.h"

#include <algorithm>
#include <vector>

#include "library/text.h"

// 32 is the distance between ASCII upper and lower case letters: 'a' (97) becomes 'A' (65).
char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

int32_t Compare(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    auto x = static_cast<signed char>(a[i]);
    auto y = static_cast<signed char>(b[i]);
    // For "abc" against "ab", the two common bytes match, so the longer text returns
    // kCompareAfter.
    if (x != y) return x > y ? kCompareAfter : kCompareBefore;
  }
  if (a.size() == b.size()) return kCompareEqual;
  return a.size() > b.size() ? kCompareAfter : kCompareBefore;
}

int32_t CompareNoCase(std::string_view a, std::string_view b) {
  // Both sides are upper-cased copies, so "apple" and "APPLE" compare equal.
  return Compare(UpperCase(a), UpperCase(b));
}

std::unique_ptr<LinkedList<std::string>> SortedCopy(LinkedList<std::string>& list, bool deep) {
  std::vector<std::string*> items;
  for (int32_t i = 0; i < list.NodeCount; ++i) items.push_back(list.At(i));
  // stable_sort keeps items that compare equal in list order, so "Bob" listed before "bob" stays
  // before it.
  std::stable_sort(items.begin(), items.end(), [](const std::string* a, const std::string* b) {
    return CompareNoCase(*a, *b) == kCompareBefore;
  });
  auto result = std::make_unique<LinkedList<std::string>>(deep);
  for (std::string* item : items) result->Append(deep ? new std::string(*item) : item);
  return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  size_t at = 0;
  // The search resumes after each match, so text "aaa" with from "aa" and to "b" gives "ba".
  for (size_t found; (found = text.find(from, at)) != std::string_view::npos;) {
    result.append(text.substr(at, found - at));
    result.append(to);
    at = found + from.size();
  }
  result.append(text.substr(at));
  return result;
}

std::string Capitalize(std::string_view text) {
  std::string result(text);
  for (size_t i = 0; i < result.size(); ++i) {
    result[i] = i == 0 ? UpperChar(result[i]) : LowerChar(result[i]);
  }
  return result;
}

std::string Possessive(std::string_view name) {
  std::string result(name);
  // Only a lower-case s counts: "James" gives "James'", and "JAMES" gives "JAMES's".
  result += !name.empty() && name.back() == 's' ? "'" : "'s";
  return result;
}

std::string FitText(std::string_view text, const TextMeasure& width_of, int32_t width) {
  // Characters are dropped from the end one at a time, and prefix + "..." is measured again each
  // time; a text of n characters takes at most n + 2 measurements.
  if (width_of(text) <= width) return std::string(text);
  std::string prefix(text);
  while (true) {
    if (width_of(prefix + "...") <= width) return prefix + "...";
    if (prefix.empty()) return {};
    prefix.pop_back();
  }
}

std::string FitText(std::string_view text, const TFontGlyphs& fonts, int32_t font, int32_t width) {
  // The lambda captures fonts and font by reference, which holds only for the duration of this
  // call.
  return FitText(
      text, [&](std::string_view t) { return TextWidth(fonts, font, t); }, width);
}
