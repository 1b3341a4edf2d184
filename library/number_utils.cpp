/*
 * Stateless integer helpers for bit widths, decimal text, flag masks and typed amounts; only
 * Random has an effect, advancing the C library's generator, which every std::rand user shares.
 */
#include "library/number_utils.h"

#include <bit>
#include <cstdlib>
#include <limits>

int32_t BitsFor(uint32_t n) {
  return n <= 1 ? 1 : static_cast<int32_t>(std::bit_width(n));
}

std::string ZeroPad(int64_t number, int32_t width) {
  return PadWith(number, width, '0');
}

std::string PadWith(int64_t number, int32_t width, char pad) {
  std::string digits = std::to_string(number);
  // Padding goes in front of any minus sign, and the sign counts toward the width: ZeroPad(-5, 3)
  // gives "0-5".
  if (width > 0 && digits.size() < static_cast<size_t>(width)) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), pad);
  }
  return digits;
}

std::string GroupDigits(int64_t number) {
  std::string digits = std::to_string(number);
  size_t first = digits[0] == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  size_t count = digits.size() - first;
  for (size_t i = 0; i < count; ++i) {
    // A dot comes wherever a multiple of three digits remains: 1200000 has count 7, so dots fall
    // before i = 1 and i = 4.
    if (i > 0 && (count - i) % 3 == 0) grouped += '.';
    grouped += digits[first + i];
  }
  return grouped;
}

int32_t Abs(int32_t number) {
  // Negating this value would overflow int32_t.
  if (number == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return number < 0 ? -number : number;
}

uint32_t SetFlag(uint32_t value, uint32_t mask, bool on) {
  return on ? value | mask : value & ~mask;
}

bool HasFlags(uint32_t value, uint32_t mask) {
  return (value & mask) == mask;
}

int32_t FirstNonZero(int32_t a, int32_t b) {
  return a != 0 ? a : b;
}

int32_t Random(int32_t n) {
  return n <= 0 ? 0 : std::rand() % n;
}

std::optional<uint32_t> ParseTypedAmount(std::string_view text) {
  // With ten digits at most, the value stays within uint64_t, so the loop cannot overflow before
  // the range check.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value >= (uint64_t{1} << 31)) return std::nullopt;
  return static_cast<uint32_t>(value);
}
