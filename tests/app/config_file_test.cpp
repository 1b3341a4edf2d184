#include <gtest/gtest.h>

#include <string>

#include "app/config_file.h"
#include "tests/temp_folder.h"

namespace {

std::string Crlf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Ten setting lines with every value away from its default.
const std::string kTenSettings =
    Crlf({"Screenmode=window", "Chatlog=off", "Sfx=off", "Music=off", "Runclient=off", "Softpad=on",
          "Sizeable=true", "ResizingMethod=normal", "StayOnTop=on", "RedrawWhenInactive=off"});

TEST(ConfigFileTest, LinesAreTrimmedLowerCasedAndSplitAtTheFirstEquals) {
  struct Case {
    std::string text;
    int count;
    int screen_mode;
    bool music;
  };
  const Case cases[] = {
      {Crlf({"SCREENMODE=Window"}), 1, 2, true},
      {Crlf({"  \tmusic=off  "}), 1, 0, false},
      {Crlf({"music = off"}), 1, 0, true},                        // key "music " matches nothing
      {Crlf({"; music=off", "# x=y", "/ a=b", ""}), 0, 0, true},  // comments
      {Crlf({"music"}), 0, 0, true},                              // no "=": not a setting line
      {Crlf({"music=loud", "unknown=1"}), 2, 0, true},            // counted, not applied
      {Crlf({"music=off", "Music=ON"}), 2, 0, true},              // the last valid value wins
      {"screenmode=window\nmusic=off\n", 1, 0, true},  // LF only: one line, value "window\nmusic"
      {"music=off\nscreenmode=window", 1, 0, true},
      {"screenmode=window", 1, 2, true},                  // no line end at all
      {std::string("mu\0sic=off\r\n", 12), 1, 0, false},  // zero bytes are dropped
  };
  for (const Case& c : cases) {
    Settings s;
    EXPECT_EQ(ParseConfig(c.text, s), c.count) << c.text;
    EXPECT_EQ(s.ScreenMode, c.screen_mode) << c.text;
    EXPECT_EQ(s.Music, c.music) << c.text;
  }
}

// A line of more than 2048 characters fails the whole read: the count is 0 however many
// setting lines came before it, so start-up rewrites the file; what was read stays applied.
TEST(ConfigFileTest, AnOverlongLineFailsTheRead) {
  struct Case {
    const char* what;
    std::string text;
    int count;
    int screen_mode;
  };
  const std::string limit(2048, 'x'), over(2049, 'x');
  const Case cases[] = {
      {"at the limit", kTenSettings + limit + "\r\n", 10, 2},
      {"zero bytes are not characters", kTenSettings + limit + std::string(3, '\0') + "\r\n", 10,
       2},
      {"after ten settings", kTenSettings + over + "\r\n", 0, 2},
      {"last, without a line end", kTenSettings + over, 0, 2},
      {"a comment", kTenSettings + ";" + limit + "\r\n", 0, 2},
      {"first", over + "\r\n" + kTenSettings, 0, 0},
  };
  for (const Case& c : cases) {
    Settings s;
    EXPECT_EQ(ParseConfig(c.text, s), c.count) << c.what;
    EXPECT_EQ(s.ScreenMode, c.screen_mode) << c.what;
  }

  TempFolder dir;
  dir.Write("config.ini", kTenSettings + over + "\r\n");
  Settings s;
  EXPECT_EQ(ReadConfig(dir.path + "/config.ini", s), 0);
  EXPECT_TRUE(s.StayOnTop);
}

TEST(ConfigFileTest, EveryKeyAndValueIsRecognised) {
  Settings s;
  ASSERT_EQ(ParseConfig(kTenSettings, s), 10);
  EXPECT_EQ(s.ScreenMode, 2);
  EXPECT_FALSE(s.ChatLog);
  EXPECT_FALSE(s.Sfx);
  EXPECT_FALSE(s.Music);
  EXPECT_FALSE(s.RunClient);
  EXPECT_TRUE(s.SoftPad);
  EXPECT_TRUE(s.Sizeable);
  EXPECT_EQ(s.ResizingMethod, 0);
  EXPECT_TRUE(s.StayOnTop);
  EXPECT_FALSE(s.RedrawWhenInactive);
  // Sizeable takes true/false, not on/off.
  Settings t;
  ParseConfig(Crlf({"sizeable=on"}), t);
  EXPECT_FALSE(t.Sizeable);
}

TEST(ConfigFileTest, WrittenTextIsTheCommentedListingAndReadsBackAsTenLines) {
  Settings defaults;
  std::string text = ConfigText(defaults);
  EXPECT_EQ(text.substr(0, 26), "; ZOR Configuration File\r\n");
  EXPECT_NE(text.find("\r\n; on= record all chat to \"chatlog.txt\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nScreenmode=fullscreen\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nSizeable=false\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nResizingMethod=highquality\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\nRedrawWhenInactive=on\r\n"));
  int lines = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) lines += text[i] == '\r' && text[i + 1] == '\n';
  EXPECT_EQ(lines, 54);

  Settings changed;
  ParseConfig(kTenSettings, changed);
  Settings back;
  EXPECT_EQ(ParseConfig(ConfigText(changed), back), 10);
  EXPECT_EQ(ConfigText(back), ConfigText(changed));
}

// Integer scaling is a third resizing method: it reads in any case, is written as "integer",
// and the file around it stays the same listing, line for line.
TEST(ConfigFileTest, IntegerScalingReadsAndWritesWithTheListingUnchanged) {
  Settings s;
  ASSERT_EQ(ParseConfig(Crlf({"ResizingMethod=Integer"}), s), 1);
  EXPECT_EQ(s.ResizingMethod, kResizeInteger);
  const std::string integer = ConfigText(s);
  Settings back;
  EXPECT_EQ(ParseConfig(integer, back), 10);
  EXPECT_EQ(back.ResizingMethod, kResizeInteger);

  s.ResizingMethod = kResizeHighQuality;
  std::string high = ConfigText(s);
  const std::string from = "\r\nResizingMethod=highquality\r\n";
  const size_t at = high.find(from);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(high.replace(at, from.size(), "\r\nResizingMethod=integer\r\n"), integer);
}

TEST(ConfigFileTest, WriteKeepsABackupAndReplacesTheFile) {
  TempFolder dir;
  std::string path = dir.path + "/config.ini";
  Settings untouched;
  EXPECT_EQ(ReadConfig(path, untouched), -1);  // missing
  dir.Write("config.ini", "music=off\r\n");
  Settings s;
  ASSERT_EQ(ReadConfig(path, s), 1);
  ASSERT_TRUE(WriteConfig(path, s));
  EXPECT_EQ(dir.Read("config.ini.bak"), "music=off\r\n");
  EXPECT_EQ(dir.Read("config.ini"), ConfigText(s));
  EXPECT_FALSE(dir.Exists("config.ini.tmp"));
}

}  // namespace
