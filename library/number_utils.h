#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Bits needed for values up to n: 1 for n <= 1, else one more than the highest set bit's
// position (BitsFor(715) = 10). Fixes the widths of many message fields.
int32_t BitsFor(uint32_t n);
// Decimal text padded on the left to at least `width` characters.
std::string ZeroPad(int64_t number, int32_t width);
std::string PadWith(int64_t number, int32_t width, char pad);
// Decimal text with a "." before every group of three digits from the right (1.200.000). A
// negative number keeps its sign in front of the grouped digits.
std::string GroupDigits(int64_t number);
// A whole number typed into a field: decimal digits only, below 2^31; none for an empty text,
// any other character or a larger number.
std::optional<uint32_t> ParseTypedAmount(std::string_view text);
// Absolute value; the one value without a positive counterpart saturates.
int32_t Abs(int32_t number);
uint32_t SetFlag(uint32_t value, uint32_t mask, bool on);
bool HasFlags(uint32_t value, uint32_t mask);
int32_t FirstNonZero(int32_t a, int32_t b);
// A pseudo-random number 0..n-1 from the C library's generator; 0 for n <= 0.
int32_t Random(int32_t n);
