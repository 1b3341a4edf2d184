#pragma once

#include <cstdint>
#include <string>
#include <string_view>

bool IsLeapYear(int32_t year);
// 1..12; 0 for any other month.
int32_t DaysInMonth(int32_t month, int32_t year);

// A calendar date and time whose fields always agree with Total, the seconds since
// 1 January 1990 00:00:00. Total is 32-bit signed, so the range ends on 19 January 2058
// 03:14:07; arithmetic past either end stops at that end.
struct DateTime {
  uint8_t Day = 1;
  uint8_t Month = 1;
  uint16_t Year = 1990;
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
  int32_t Total = 0;

  // Sets the fields and Total. A moment outside the range, or fields that name no moment
  // (31 February, hour 24, ...), are refused: false, and nothing changes.
  bool SetDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
               int32_t second);
  // Sets Total (clamped to the range) and the fields from it.
  void SetTotal(int64_t total);

  void AddSeconds(int64_t count) { SetTotal(int64_t{Total} + count); }
  void AddMinutes(int64_t count) { AddSeconds(count * 60); }
  void AddHours(int64_t count) { AddSeconds(count * 3600); }
  void AddDays(int64_t count) { AddSeconds(count * 86400); }
  // Positive: adds the length of the current month, count times; negative: subtracts the
  // length of the previous month, count times.
  void AddMonths(int32_t count);
  // Whole years of 365 or 366 days, by the February that is passed.
  void AddYears(int32_t count);

  // "05.03.2004"
  std::string DateText() const;
  // "05.03.2004 07:08:09"
  std::string DateTimeText() const;
};

// Reads a text in the form of DateTimeText. A field that is not a number gives day 1, month 1,
// year 1990 or 0 for the time; numbers beyond their field's range are clamped into it.
DateTime ParseDateTime(std::string_view text);
DateTime NowUTC();
DateTime NowLocal();
