#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/linked_list.h"

class TFontGlyphs;

// Text helpers over 8-bit characters. Case conversion touches only the ASCII letters, so
// results do not depend on the machine's locale.

char UpperChar(char c);
char LowerChar(char c);
std::string UpperCase(std::string_view text);

// Compare results.
enum : int32_t { kCompareEqual = 0, kCompareAfter = 1, kCompareBefore = 2 };

// True when part occurs in text (case-sensitive).
bool Contains(std::string_view text, std::string_view part);
// Byte by byte with bytes as signed 8-bit values (codes 128 and up sort before ASCII); a
// proper prefix sorts first.
int32_t Compare(std::string_view a, std::string_view b);
int32_t CompareNoCase(std::string_view a, std::string_view b);
// A new list in ascending CompareNoCase order, equal texts in their order. deep: the list owns
// copies; otherwise it holds the same string objects and owns nothing.
std::unique_ptr<LinkedList<std::string>> SortedCopy(LinkedList<std::string>& list, bool deep);
// Every occurrence of from replaced, left to right, replacements not rescanned. An empty
// `from` occurs nowhere.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// First character upper case, the rest lower case.
std::string Capitalize(std::string_view text);
// name + "'" after a lower-case s, else name + "'s".
std::string Possessive(std::string_view name);

// The text when it fits the width; else the longest prefix that fits with "..." appended;
// an empty text when not even "..." fits.
using TextMeasure = std::function<int32_t(std::string_view)>;
std::string FitText(std::string_view text, const TextMeasure& width_of, int32_t width);
std::string FitText(std::string_view text, const TFontGlyphs& fonts, int32_t font, int32_t width);
