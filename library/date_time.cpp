/*
 * Converts between calendar fields and DateTime::Total, seconds since 1 January 1990, by walking
 * whole years and then whole months. SetDate goes from fields to Total and SetTotal back, and
 * every Add helper ends in SetTotal, so fields and Total stay in agreement. ParseDateTime and the
 * Now functions clamp their input toward the range before converting, so they always return a
 * moment inside it.
 */
#include "library/date_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr int32_t kEpochYear = 1990;
constexpr int64_t kDay = 86400;
constexpr int64_t kMaxTotal = std::numeric_limits<int32_t>::max();

int64_t YearSeconds(int32_t year) {
  return (IsLeapYear(year) ? 366 : 365) * kDay;
}

// Fields to seconds since the epoch, in 64 bits; the fields must be valid.
int64_t ToTotal(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                int32_t second) {
  int64_t total = 0;
  // Summed in 64 bits so that a moment past the 32-bit end can be detected by SetDate instead of
  // wrapping.
  for (int32_t y = kEpochYear; y < year; ++y) total += YearSeconds(y);
  for (int32_t m = 1; m < month; ++m) total += DaysInMonth(m, year) * kDay;
  return total + (day - 1) * kDay + hour * 3600 + minute * 60 + second;
}

// The leading number of a fixed-width field, or `fallback` when it is not all digits.
int32_t Field(std::string_view text, size_t at, size_t width, int32_t fallback) {
  if (text.size() < at + width) return fallback;
  int32_t value = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return fallback;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool IsLeapYear(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t month, int32_t year) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::SetDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                       int32_t second) {
  // Year 2058 passes this check; the kMaxTotal test below refuses the part of it after 19 January
  // 03:14:07.
  if (year < kEpochYear || year > 2058 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(month, year) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return false;
  }
  int64_t total = ToTotal(day, month, year, hour, minute, second);
  if (total > kMaxTotal) return false;
  SetTotal(total);
  return true;
}

void DateTime::SetTotal(int64_t total) {
  total = std::clamp<int64_t>(total, 0, kMaxTotal);
  Total = static_cast<int32_t>(total);
  int32_t year = kEpochYear;
  while (total >= YearSeconds(year)) total -= YearSeconds(year++);
  int32_t month = 1;
  while (total >= DaysInMonth(month, year) * kDay) total -= DaysInMonth(month++, year) * kDay;
  Year = static_cast<uint16_t>(year);
  Month = static_cast<uint8_t>(month);
  Day = static_cast<uint8_t>(total / kDay + 1);
  total %= kDay;
  Hour = static_cast<uint8_t>(total / 3600);
  Minute = static_cast<uint8_t>(total % 3600 / 60);
  Second = static_cast<uint8_t>(total % 60);
}

void DateTime::AddMonths(int32_t count) {
  // Steps stop at a range end, since SetTotal clamps there and further steps would change nothing.
  // Example: 31 January 1990 plus one month adds 31 days, giving 3 March.
  for (; count > 0 && Total < kMaxTotal; --count) AddDays(DaysInMonth(Month, Year));
  for (; count < 0 && Total > 0; ++count) {
    AddDays(-(Month == 1 ? DaysInMonth(12, Year - 1) : DaysInMonth(Month - 1, Year)));
  }
}

void DateTime::AddYears(int32_t count) {
  for (; count > 0 && Total < kMaxTotal; --count) {
    // A date in January or February crosses this year's February within a year, a later date
    // crosses next year's; so 1 March 1991 adds 366 days for 1992 and lands on 1 March 1992.
    int32_t coming_february = Month <= 2 ? Year : Year + 1;
    AddDays(IsLeapYear(coming_february) ? 366 : 365);
  }
  for (; count < 0 && Total > 0; ++count) {
    int32_t last_february = Month >= 2 ? Year : Year - 1;
    AddDays(-(IsLeapYear(last_february) ? 366 : 365));
  }
}

std::string DateTime::DateText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%d", Day, Month, Year);
  return text;
}

std::string DateTime::DateTimeText() const {
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", Hour, Minute, Second);
  return DateText() + text;
}

DateTime ParseDateTime(std::string_view text) {
  // Year and month are read first because the day's upper bound depends on both; "31.02.2001"
  // gives 28 February 2001.
  int32_t year = std::clamp(Field(text, 6, 4, kEpochYear), kEpochYear, 2058);
  int32_t month = std::clamp(Field(text, 3, 2, 1), 1, 12);
  int32_t day = std::clamp(Field(text, 0, 2, 1), 1, DaysInMonth(month, year));
  int32_t hour = std::min(Field(text, 11, 2, 0), 23);
  int32_t minute = std::min(Field(text, 14, 2, 0), 59);
  int32_t second = std::min(Field(text, 17, 2, 0), 59);
  DateTime result;
  // All fields are in range by now, so only a moment after the end of 2058's range is refused, and
  // it becomes the last moment.
  if (!result.SetDate(day, month, year, hour, minute, second)) result.SetTotal(kMaxTotal);
  return result;
}

namespace {

DateTime FromTm(const std::tm& tm) {
  DateTime result;
  if (!result.SetDate(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                      std::min(tm.tm_sec, 59))) {
    // A clock outside the range maps to its nearer end.
    result.SetTotal(tm.tm_year + 1900 < kEpochYear ? 0 : kMaxTotal);
  }
  return result;
}

}  // namespace

DateTime NowUTC() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return FromTm(tm);
}

DateTime NowLocal() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}
