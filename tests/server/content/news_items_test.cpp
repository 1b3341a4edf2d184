// The news page and the starting items: good files read into what the welcome carries, and
// broken lines reported with the file and the line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/item_table.h"
#include "server/content/news.h"
#include "server/content/starting_items.h"

namespace {

// A file with the given text in a fresh folder, removed at the end.
class TempFile {
 public:
  // The file is created inside a unique folder that mkdtemp makes from the XXXXXX pattern.
  TempFile(const std::string& name, const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "content-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    path_ = folder_ + "/" + name;
    // Writing in binary keeps "\r\n" exactly as given, so the tests exercise the loader's handling
    // of CRLF.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() {
    std::error_code ignored;
    // The error_code overload keeps remove_all from throwing out of the destructor.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_, path_;
};

// Each of the count copies ends in a newline.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST(News, BulletsCommentsAndTheGamesCodePage) {
  // The comment line is dropped and CRLF is trimmed. "* " marks a bullet and is removed, the blank
  // line stays as empty text, and "*" without a space stays in the text, which leaves 4 lines.
  TempFile file("news.txt",
                "# a comment\r\nWelcome!\r\n* First \xE2\x80\x94 caf\xC3\xA9\n\n*no bullet\n");
  const auto news = LoadNews(file.Path());
  ASSERT_FALSE(std::holds_alternative<ContentError>(news))
      << std::get<ContentError>(news).ToString();
  const auto& lines = std::get<std::vector<NewsLine>>(news);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FALSE(lines[0].Bullet);
  EXPECT_EQ(lines[0].Text, "Welcome!");
  EXPECT_TRUE(lines[1].Bullet);
  // The UTF-8 text is held as the game's code-page bytes.
  EXPECT_EQ(lines[1].Text, "First \x97 caf\xE9");
  EXPECT_EQ(lines[2].Text, "");
  EXPECT_FALSE(lines[3].Bullet);
  EXPECT_EQ(lines[3].Text, "*no bullet");
}

struct BrokenText {
  const char* Name;
  std::string Text;
  const char* Field;
  const char* Message;
};

void PrintTo(const BrokenText& c, std::ostream* os) {
  *os << c.Name;
}

class BrokenNews : public ::testing::TestWithParam<BrokenText> {};

TEST_P(BrokenNews, NamesTheLine) {
  // Only the base name "news.txt" is expected in the error, not the folder's path.
  TempFile file("news.txt", GetParam().Text);
  const auto news = LoadNews(file.Path());
  ASSERT_TRUE(std::holds_alternative<ContentError>(news));
  const ContentError& error = std::get<ContentError>(news);
  EXPECT_EQ(error.File, "news.txt");
  EXPECT_EQ(error.Field, GetParam().Field) << error.ToString();
  EXPECT_NE(error.Message.find(GetParam().Message), std::string::npos) << error.ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenNews,
    ::testing::Values(
        // 127 characters fit; the bullet mark does not count.
        BrokenText{"LineTooLong", "ok\n* " + std::string(127, 'a') + "\n" + std::string(128, 'b'),
                   "line 3", "128 characters, at most 127"},
        BrokenText{"TooManyLines", "# head\n" + Lines(256, "x"), "line 257", "more than 255"},
        BrokenText{"ControlCharacter", "a\nb\tc\n", "line 2", "control character"},
        BrokenText{"NotUtf8", "a\nb\xE9t\n", "line 2", "code page"},
        BrokenText{"OutsideTheCodePage", "\xE6\x9D\xB1\n", "line 1", "code page"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(News, MissingFileIsAnError) {
  const auto news = LoadNews("/nonexistent/news.txt");
  ASSERT_TRUE(std::holds_alternative<ContentError>(news));
  // Even a missing path reports just the base file name.
  EXPECT_EQ(std::get<ContentError>(news).File, "news.txt");
}

TEST(StartingItems, ByNameOrNumber) {
  // The comment, the header and the blank line are skipped and CRLF is trimmed. An item may be
  // given by name ("Gold") or by table number (5).
  TempFile file("starting_items.tsv", "# what they carry\nitem\tamount\nGold\t100\n\n5\t1\r\n");
  const auto items = LoadStartingItems(file.Path());
  ASSERT_FALSE(std::holds_alternative<ContentError>(items))
      << std::get<ContentError>(items).ToString();
  const auto& list = std::get<std::vector<StartingItem>>(items);
  ASSERT_EQ(list.size(), 2u);
  // "Gold" resolves to its index in ItemTable.
  EXPECT_EQ(ItemTable[list[0].Type].Name, "Gold");
  EXPECT_EQ(list[0].Amount, 100u);
  EXPECT_EQ(list[1].Type, 5);
  EXPECT_EQ(list[1].Amount, 1u);
}

class BrokenItems : public ::testing::TestWithParam<BrokenText> {};

TEST_P(BrokenItems, NamesTheLine) {
  TempFile file("starting_items.tsv", GetParam().Text);
  const auto items = LoadStartingItems(file.Path());
  ASSERT_TRUE(std::holds_alternative<ContentError>(items));
  const ContentError& error = std::get<ContentError>(items);
  EXPECT_EQ(error.File, "starting_items.tsv");
  EXPECT_EQ(error.Field, GetParam().Field) << error.ToString();
  EXPECT_NE(error.Message.find(GetParam().Message), std::string::npos) << error.ToString();
}

// The header the loader requires, prefixed to the cases below. In SameItemTwice the "0" refers to
// the same item as "Gold".
const std::string kHead = "item\tamount\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenItems,
    ::testing::Values(
        BrokenText{"UnknownItem", kHead + "Gold\t1\nGolden Goose\t1\n", "line 3", "no item"},
        BrokenText{"NumberPastTheTable", kHead + "715\t1\n", "line 2", "no item \"715\""},
        BrokenText{"TheEmptySlot", kHead + "52\t1\n", "line 2", "empty slot"},
        BrokenText{"NoAmount", kHead + "Gold\t0\n", "line 2", "from 1 to 16777215"},
        BrokenText{"AmountPast24Bits", kHead + "Gold\t16777216\n", "line 2", "from 1"},
        BrokenText{"AmountNotANumber", kHead + "Gold\t12x\n", "line 2", "\"12x\""},
        BrokenText{"ThreeColumns", kHead + "Gold\t1\t2\n", "line 2", "two columns"},
        BrokenText{"SameItemTwice", kHead + "Gold\t1\n0\t5\n", "line 3", "a second row"},
        BrokenText{"WrongColumnNames", "type\tcount\nGold\t1\n", "line 1", "item, amount"},
        BrokenText{"NoColumnNames", "# only a comment\n", "line 1", "no column names"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StartingItems, AtMostSixty) {
  std::string text = kHead;
  for (int type = 0; type < 61; ++type) text += std::to_string(type + 100) + "\t1\n";
  TempFile file("starting_items.tsv", text);
  const auto items = LoadStartingItems(file.Path());
  ASSERT_TRUE(std::holds_alternative<ContentError>(items));
  EXPECT_EQ(std::get<ContentError>(items).Field, "line 62");
}

}  // namespace
