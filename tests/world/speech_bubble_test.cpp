#include "world/speech_bubble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide: 14 of them fit a line (140), the 15th overflows (150).
CharWidths TenEach() {
  CharWidths widths;
  widths.fill(10);
  return widths;
}

TEST(SpeechBubble, WrapsAtTheLastBlankOrCutsAWordThatHasNone) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"hello", {"hello"}},
      {"", {}},
      {"abcdefg hijklmn opq", {"abcdefg", "hijklmn opq"}},
      // A word wider than a line is cut at the character that overflows.
      {"abcdefghijklmnopqrst", {"abcdefghijklmn", "opqrst"}},
      {"aaaa bbbbbbbbbbbbbbbbbbbb", {"aaaa", "bbbbbbbbbbbbbb", "bbbbbb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapBubbleText(c.text, TenEach()), c.lines) << c.text;

  // A character wider than a whole line still makes progress, one a line.
  CharWidths wide;
  wide.fill(200);
  EXPECT_EQ(WrapBubbleText("ab", wide), (std::vector<std::string>{"a", "b"}));
}

TEST(SpeechBubble, LongerSpeechStaysLonger) {
  EXPECT_EQ(BubbleLifetime(1), 150u);
  EXPECT_EQ(BubbleLifetime(2), 190u);
  EXPECT_EQ(BubbleLifetime(5), 250u);
  EXPECT_EQ(BubbleLifetime(8), 310u);
  EXPECT_EQ(BubbleLifetime(20), 310u);
}

TEST(SpeechBubble, WithoutFontsTheTextIsKeptButNothingIsPainted) {
  ZO_SpeechBubble bubble("Hello there", 0, 40, nullptr);
  EXPECT_EQ(bubble.Text, "Hello there");
  EXPECT_EQ(bubble.Lines.size(), 1u);
  EXPECT_EQ(bubble.CreatedAt, 40u);
  EXPECT_EQ(bubble.Width(), 0);
}

}  // namespace
