/*
 * Exercises the shared text, number and date helpers through table-driven cases. It covers plain
 * and case-insensitive comparison, shaping and fitting text to a measured width, bit widths and
 * digit grouping, and flag and random helpers. It also covers DateTime, whose calendar fields and
 * seconds count must stay in step. Date cases start from the local Date helper, which fails the
 * test whenever SetDate refuses a value. Range limits are probed at both ends: the epoch at zero
 * and the last second the count holds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "library/date_time.h"
#include "library/number_utils.h"
#include "library/text_utils.h"

namespace {

TEST(TextUtilsTest, Comparisons) {
  // Each row carries the expected result both with and without case. The first row sorts "abc"
  // after "ABD" when case counts, but before it once case is ignored.
  struct Case {
    const char* a;
    const char* b;
    int32_t compare;
    int32_t no_case;
  };
  const Case cases[] = {
      {"abc", "ABD", kCompareAfter, kCompareBefore},
      {"ab", "abc", kCompareBefore, kCompareBefore},
      {"abc", "ab", kCompareAfter, kCompareAfter},
      {"same", "same", kCompareEqual, kCompareEqual},
      {"Same", "sAME", kCompareBefore, kCompareEqual},
      {"\xE9t\xE9", "zoo", kCompareBefore, kCompareBefore},  // codes from 128 sort first
      {"", "", kCompareEqual, kCompareEqual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Compare(c.a, c.b), c.compare);
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.no_case);
  }
  // Contains matches across word boundaries but is case-sensitive, as the next check shows.
  EXPECT_TRUE(Contains("a goblin archer", "lin a"));
  EXPECT_FALSE(Contains("a goblin", "Goblin"));
}

TEST(TextUtilsTest, Shaping) {
  EXPECT_EQ(ReplaceAll("aaa", "aa", "a"), "aa");  // replacements are not rescanned
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
  // An empty pattern leaves the text as it is instead of matching everywhere.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // Only the first character of the whole string is raised and every other letter is lowered, so
  // later words are not capitalised.
  EXPECT_EQ(Capitalize("hELLO wORLD"), "Hello world");
  EXPECT_EQ(Capitalize(""), "");
  // A bare apostrophe follows only a lowercase final s; the all-uppercase name still takes "'s".
  EXPECT_EQ(Possessive("James"), "James'");
  EXPECT_EQ(Possessive("JAMES"), "JAMES's");
  EXPECT_EQ(Possessive("Bob"), "Bob's");
}

TEST(TextUtilsTest, SortedCopyIsStableAndOwnsOnlyCopies) {
  LinkedList<std::string> list(true);
  // Sorting ignores case and keeps equal keys in input order, so "A" (second in) precedes "a"
  // (fourth in), and "b" precedes "B".
  for (const char* s : {"b", "A", "c", "a", "B"}) list.Append(new std::string(s));
  auto shallow = SortedCopy(list, false);
  auto deep = SortedCopy(list, true);
  std::vector<std::string> order;
  for (int32_t i = 0; i < deep->NodeCount; ++i) order.push_back(*deep->At(i));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "a", "b", "B", "c"}));
  // The shallow copy holds the very pointers of the source; the deep copy holds new strings. It
  // therefore must not own them, or both lists would delete the same objects.
  EXPECT_EQ(shallow->At(0), list.At(1));  // the same object
  EXPECT_NE(deep->At(0), list.At(1));
  EXPECT_FALSE(shallow->DeleteItems);
}

TEST(TextUtilsTest, FitTextEndsInDotsAndFits) {
  // Every character measures 7 units, so a width of 70 holds exactly ten characters.
  auto width_of = [](std::string_view t) { return static_cast<int32_t>(t.size()) * 7; };
  EXPECT_EQ(FitText("short", width_of, 35), "short");
  std::string fitted = FitText("a much longer text", width_of, 70);
  EXPECT_EQ(fitted, "a much ...");
  EXPECT_LE(width_of(fitted), 70);
  // "abc" needs 21 units and so does "...", so neither fits in 20 and the result is empty.
  EXPECT_EQ(FitText("abc", width_of, 20), "");
  // "abcd" needs 28, but the dots alone need exactly 21 and fit.
  EXPECT_EQ(FitText("abcd", width_of, 21), "...");
}

TEST(NumberUtilsTest, WidthsAndFormatting) {
  // BitsFor gives the bits needed to hold n, with zero still taking one bit; 715 lies between 512
  // and 1023, so it needs 10.
  const std::pair<uint32_t, int32_t> widths[] = {{0, 1},   {1, 1},   {2, 2},    {25, 5},
                                                 {255, 8}, {256, 9}, {715, 10}, {0xFFFFFFFFu, 32}};
  for (auto [n, bits] : widths) EXPECT_EQ(BitsFor(n), bits) << n;
  EXPECT_EQ(ZeroPad(8, 3), "008");
  // Padding sets a minimum width and never truncates a longer number.
  EXPECT_EQ(ZeroPad(1234, 3), "1234");
  EXPECT_EQ(PadWith(5, 3, ' '), "  5");
  EXPECT_EQ(GroupDigits(0), "0");
  EXPECT_EQ(GroupDigits(999), "999");
  EXPECT_EQ(GroupDigits(1000), "1.000");
  EXPECT_EQ(GroupDigits(1200000), "1.200.000");
  EXPECT_EQ(GroupDigits(-1234567), "-1.234.567");
  EXPECT_EQ(GroupDigits(-123), "-123");
}

TEST(NumberUtilsTest, SmallHelpers) {
  EXPECT_EQ(Abs(-5), 5);
  // The most negative value saturates at the maximum instead of overflowing.
  EXPECT_EQ(Abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SetFlag(0b1010, 0b0101, true), 0b1111u);
  EXPECT_EQ(SetFlag(0b1111, 0b0101, false), 0b1010u);
  EXPECT_TRUE(HasFlags(0b1110, 0b0110));
  EXPECT_FALSE(HasFlags(0b1010, 0b0110));
  EXPECT_EQ(FirstNonZero(0, 7), 7);
  EXPECT_EQ(FirstNonZero(3, 7), 3);
  // A bound of zero or below yields 0; otherwise results lie in [0, n).
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-4), 0);
  for (int i = 0; i < 100; ++i) {
    int32_t r = Random(5);
    ASSERT_TRUE(r >= 0 && r < 5);
  }
}

// Builds a date and fails the calling test when SetDate refuses it.
DateTime Date(int d, int m, int y, int h = 0, int mi = 0, int s = 0) {
  DateTime t;
  EXPECT_TRUE(t.SetDate(d, m, y, h, mi, s));
  return t;
}

TEST(DateTimeTest, EpochAndCalendar) {
  DateTime t = Date(1, 1, 1990);
  // Total counts seconds from 1 January 1990 at midnight, so that date is zero and adding 86400
  // moves one day.
  EXPECT_EQ(t.Total, 0);
  t.AddSeconds(86400);
  EXPECT_EQ(t.DateText(), "02.01.1990");
  EXPECT_EQ(Date(5, 3, 2004, 7, 8, 9).DateTimeText(), "05.03.2004 07:08:09");
  EXPECT_EQ(Date(29, 2, 2000).DateText(), "29.02.2000");

  DateTime refused = Date(3, 4, 2005);
  const int32_t before = refused.Total;
  // 1900 is not a leap year, and 2000 (accepted above) is.
  EXPECT_FALSE(refused.SetDate(29, 2, 1900, 0, 0, 0));
  EXPECT_FALSE(refused.SetDate(29, 2, 2001, 0, 0, 0));
  EXPECT_FALSE(refused.SetDate(1, 13, 2001, 0, 0, 0));
  EXPECT_FALSE(refused.SetDate(1, 1, 2001, 24, 0, 0));
  EXPECT_FALSE(refused.SetDate(20, 1, 2058, 0, 0, 0));  // past the last second Total counts
  // Every refused SetDate leaves the value untouched.
  EXPECT_EQ(refused.Total, before);

  // Fields and Total agree everywhere in the range.
  std::mt19937 rng(1);
  for (int i = 0; i < 2000; ++i) {
    DateTime a;
    // The mask keeps each random Total non-negative, inside the range the fields can express.
    a.SetTotal(rng() & 0x7FFFFFFF);
    DateTime b;
    ASSERT_TRUE(b.SetDate(a.Day, a.Month, a.Year, a.Hour, a.Minute, a.Second));
    ASSERT_EQ(b.Total, a.Total);
  }
}

TEST(DateTimeTest, MonthAndYearSteps) {
  struct Case {
    DateTime start;
    int months;
    int years;
    const char* result;
  };
  const Case cases[] = {
      {Date(31, 1, 2004), 1, 0, "02.03.2004"},   // January's 31 days
      {Date(31, 3, 2004), -1, 0, "02.03.2004"},  // February 2004's 29 days
      {Date(15, 1, 2004), 0, 1, "15.01.2005"},   // passes February 2004: 366 days
      {Date(1, 3, 2003), 0, 1, "01.03.2004"},    // passes February 2004
      {Date(1, 3, 2004), 0, -1, "01.03.2003"},   // back over February 2004
      {Date(1, 1, 1991), 0, -5, "01.01.1990"},   // stops at the epoch
      {Date(1, 1, 2050), 0, 50, "19.01.2058"},   // stops at the end of the range
  };
  // A month step moves by the length of the month it passes, not to the same day number. Thus 31
  // January plus January's 31 days lands on 2 March, and year steps count 366 days when they cross
  // 29 February 2004.
  for (const Case& c : cases) {
    DateTime t = c.start;
    t.AddMonths(c.months);
    t.AddYears(c.years);
    EXPECT_EQ(t.DateText(), c.result) << c.start.DateText();
  }
  DateTime end = Date(1, 1, 2050);
  end.AddDays(1000000);
  EXPECT_EQ(end.DateTimeText(), "19.01.2058 03:14:07");
  // The most negative month count clamps to the epoch without overflowing.
  end.AddMonths(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(end.Total, 0);
}

TEST(DateTimeTest, Parsing) {
  EXPECT_EQ(ParseDateTime("05.03.2004 07:08:09").DateTimeText(), "05.03.2004 07:08:09");
  // Text that does not parse gives the epoch.
  EXPECT_EQ(ParseDateTime("xx.yy.zzzz aa:bb:cc").DateTimeText(), "01.01.1990 00:00:00");
  EXPECT_EQ(ParseDateTime("").Total, 0);
  EXPECT_EQ(ParseDateTime("12.06.2010").DateTimeText(), "12.06.2010 00:00:00");
  // Out-of-range fields clamp to their maxima: day 45 becomes 31, month 13 becomes 12, and 99
  // becomes 23 or 59.
  EXPECT_EQ(ParseDateTime("45.13.2004 99:99:99").DateTimeText(), "31.12.2004 23:59:59");
  // The year clamps up to 1990, day 31 then clamps to the 28 days of February 1990, and hour -1
  // clamps to 0.
  EXPECT_EQ(ParseDateTime("31.02.1850 -1:00:00").DateTimeText(), "28.02.1990 00:00:00");
  EXPECT_EQ(ParseDateTime("31.12.9999 23:59:59").DateTimeText(), "19.01.2058 03:14:07");
  EXPECT_GE(NowUTC().Year, 2024);
  EXPECT_GE(NowLocal().Year, 2024);
}

}  // namespace

// Only plain digits are accepted, with leading zeros allowed, up to 2147483647. Empty text, larger
// values, letters, spaces and signs all give nullopt.
TEST(NumberUtils, TypedAmountsAreDigitsBelowTwoToTheThirtyOne) {
  EXPECT_EQ(ParseTypedAmount("0"), 0u);
  EXPECT_EQ(ParseTypedAmount("0025"), 25u);
  EXPECT_EQ(ParseTypedAmount("2147483647"), 2147483647u);
  for (const char* refused : {"", "2147483648", "99999999999", "12a", " 5", "-1"}) {
    EXPECT_EQ(ParseTypedAmount(refused), std::nullopt) << refused;
  }
}
