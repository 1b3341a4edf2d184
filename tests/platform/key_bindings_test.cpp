/*
 * Tests the key-name table, the GAMEKEY=KEY parser and the KeyBindings it fills. Every named code
 * must read back from its name in either case. A bound key delivers the game key's code, while
 * unbound keys pass through. Any error restores the defaults and reports the offending line. The
 * template must parse to the defaults, mention every key name, and hold commented examples that
 * work once uncommented.
 */
#include "platform/key_bindings.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(KeyBindingsTest, EveryNamedKeyReadsBackInAnyCase) {
  int named = 0;
  // An empty name marks a code with no name; only named codes are counted and checked.
  for (int code = 0; code < 256; ++code) {
    const std::string name(KeyName(code));
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(KeyCodeByName(name), code) << name;
    std::string upper = name;
    // ASCII-only uppercasing: subtracting 32 turns 'a' into 'A'.
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(KeyCodeByName(upper), code) << upper;
  }
  // The expected total is fixed, so adding or removing any name must change this sum.
  EXPECT_EQ(named, 26 + 10 + 12 + 10 + 39);
  EXPECT_EQ(KeyCodeByName("keypad5"), 101);
  EXPECT_EQ(KeyCodeByName(""), 0);
  EXPECT_EQ(KeyCodeByName("F13"), 0);
  // A name with an embedded NUL must fail: the whole length is matched, not just the text before
  // the NUL.
  EXPECT_EQ(KeyCodeByName(std::string("U\0p", 3)), 0);
}

TEST(KeyBindingsTest, BoundKeysDeliverTheirGameKeys) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, int>> want;  // key, delivered code
  };
  // The game key is on the left, so "Up=W" makes W deliver 38. Up still delivers 38 and unbound S
  // passes through. "PrintScreen=Insert" makes 45 deliver 44.
  const Case cases[] = {
      {"one arrow", "Up=W\n", {{'W', 38}, {38, 38}, {'S', 'S'}}},
      {"swap", "Left = Right\r\nright=LEFT\r\n", {{37, 39}, {39, 37}}},
      {"comments and blanks",
       "; Up=W\n# Down=S\n\n   \nF1=1\nPrintScreen=Insert\n",
       {{'W', 'W'}, {'1', 112}, {45, 44}, {112, 112}}},
      {"keypad emotes", "Keypad1=Z\nKeypadPoint=X", {{'Z', 97}, {'X', 110}}},
      {"empty", "", {{'W', 'W'}}},
  };
  for (const Case& c : cases) {
    KeyBindings bindings;
    std::string error;
    ASSERT_TRUE(ParseKeyBindings(c.text, bindings, error)) << c.what << ": " << error;
    for (auto [key, code] : c.want) EXPECT_EQ(bindings.Translate(key), code) << c.what << key;
  }
}

// Anything the reader does not understand throws the whole file out: half a set of bindings
// would leave the player with keys that do nothing they expect.
TEST(KeyBindingsTest, ADamagedFileGivesTheDefaults) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"unknown game key", "Up=W\nJump=Space\n", "line 2: no game key \"Jump\""},
      {"not a game key", "Enter=W\n", "line 1: no game key \"Enter\""},
      {"unknown key", "Up=Wubble\n", "line 1: no key \"Wubble\""},
      {"empty key", "Up=\n", "line 1: no key \"\""},
      {"garbage", "Up=W\nhello there\n", "line 2: not GAMEKEY=KEY: \"hello there\""},
      {"binary", std::string("Up=W\n\x01\xff\0=\x80", 10), "line 2: no game key \"???\""},
      {"game key twice", "Up=W\nUp=Q\n", "line 2: Up is bound twice"},
      {"key twice", "Up=W\nDown=W\n", "line 2: W is bound to two game keys"},
      {"long line", "Up=W" + std::string(kMaxKeyBindingsLine, ' ') + "\n",
       "line 1: longer than the limit"},
      {"long file", std::string(kMaxKeyBindingsBytes + 1, '\n'), "the file is longer than"},
  };
  for (const Case& c : cases) {
    KeyBindings bindings;
    // A binding made before the parse shows that failure resets to defaults instead of keeping
    // earlier state.
    bindings.Bind(38, 'Q');
    std::string error;
    EXPECT_FALSE(ParseKeyBindings(c.text, bindings, error)) << c.what;
    EXPECT_TRUE(bindings.IsDefault()) << c.what;
    // Only the message prefix is compared, since some messages continue past the given text.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.what;
  }
}

TEST(KeyBindingsTest, TheTemplateReadsAsTheDefaultsAndItsExampleWorks) {
  const std::string text = KeyBindingsTemplate();
  KeyBindings bindings;
  std::string error;
  ASSERT_TRUE(ParseKeyBindings(text, bindings, error)) << error;
  EXPECT_TRUE(bindings.IsDefault());
  for (int code = 1; code < 256; ++code) {
    if (!KeyName(code).empty()) {
      EXPECT_NE(text.find(" " + std::string(KeyName(code))), std::string::npos) << code;
    }
  }
  std::string uncommented = text;
  for (const char* line : {"; Up=W\n", "; Left=A\n", "; Down=S\n", "; Right=D\n"}) {
    const size_t at = uncommented.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    // Erasing the two leading characters, "; ", turns each example into a live binding.
    uncommented.erase(at, 2);
  }
  ASSERT_TRUE(ParseKeyBindings(uncommented, bindings, error)) << error;
  EXPECT_EQ(bindings.Translate('A'), 37);
  EXPECT_EQ(bindings.Translate('D'), 39);
}

}  // namespace
}  // namespace platform
