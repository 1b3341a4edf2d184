#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextEncodingTest, Utf8ToCp1252KeepsWhatTheCodePageHoldsAndDropsTheRest) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // é
      {"\xE2\x82\xAC", "\x80"},            // euro sign
      {"\xC5\x93", "\x9C"},                // œ
      {"a\xE4\xB8\xAD"
       "b",
       "ab"},                    // CJK: not in the code page
      {"\xF0\x9F\x98\x80", ""},  // emoji
      {"x\xC3", "x"},            // truncated sequence
      {"\x80y", "y"},            // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(TextEncodingTest, Cp1252RoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;  // unassigned
    all.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace platform
