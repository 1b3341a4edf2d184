/*
 * Runs the content generator as a child process and checks its exit status and error text. It runs
 * once on unchanged copies of the four content tables, then on copies with a single edit. The
 * fixture copies the tables into a scratch folder named per process and per test. Replace edits
 * one string in a copy, and Run starts the generator through the shell with the folder as input
 * and out as output. The generator's stderr goes to a file, which is read back into errors_.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string: no characters reach the output stream.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  // trunc makes a shorter edited text fully replace the old contents.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A copy of the real content tables in a scratch folder, with one line changed.
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name keep concurrent test processes and different tests out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("morvane_content_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears any folder left by an earlier run under the same name; copy_file with default options
    // throws if the target already exists.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    for (const char* name : {"items.tsv", "npcs.tsv", "spells.tsv", "item_effects.tsv"}) {
      fs::copy_file(fs::path(MORVANE_CONTENT_DIR) / name, dir_ / name);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces only the first occurrence. If from is absent, the ASSERT records a fatal failure and
  // leaves Replace without writing.
  void Replace(const char* file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(dir_ / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteAll(dir_ / file, text);
  }

  // Runs the generator; returns its exit status and keeps its error output.
  int Run() {
    // Every path is quoted so spaces survive the shell, and 2> sends stderr to the errors file.
    const std::string command = std::string("\"") + MORVANE_CONTENT_GENERATOR + "\" \"" +
                                dir_.string() + "\" \"" + (dir_ / "out").string() + "\" 2>\"" +
                                (dir_ / "errors").string() + "\"";
    const int status = std::system(command.c_str());
    errors_ = ReadAll(dir_ / "errors");
    // A generator killed by a signal gives -1, which matches neither the 0 nor the 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string errors_;
};

TEST_F(GeneratorTest, RealContentGeneratesEveryTable) {
  ASSERT_EQ(Run(), 0) << errors_;
  for (const char* name : {"item_table_data.cpp", "npc_table_data.cpp", "spell_table_data.cpp",
                           "item_effects_data.cpp"}) {
    EXPECT_TRUE(fs::exists(dir_ / "out" / name)) << name;
  }
  // The generated row must match the Gold row that tables_test checks: ground 68, icon 69, 2 by 1
  // slots, weight 0.
  EXPECT_NE(
      ReadAll(dir_ / "out" / "item_table_data.cpp").find("{\"Gold\", 68, 69, 2, 1, 0, -1, 0, 1}"),
      std::string::npos);
}

struct Breakage {
  const char* File;
  const char* From;
  const char* To;
  const char* Message;
};

TEST_F(GeneratorTest, BrokenContentFailsWithFileAndReason) {
  // Each case changes one line and names a string the error output must contain. For example, NPC
  // graphic 96 is refused, as is 179, which lies past 178. A spell delay of 10001 lies past 10000.
  // Effect kind 16 lies past 15, and "1e1" is not a plain decimal.
  const Breakage cases[] = {
      {"items.tsv", "52\tNONE\t", "52\tNothing\t", "item 52"},
      {"items.tsv", "2\tEvent Item\t346\t", "2\tEvent Item\t68\t", "already used"},
      {"items.tsv", "2\tEvent Item\t346\t1\t1\t", "2\tEvent Item\t346\t0\t0\t", "footprint"},
      {"items.tsv", "4\tGold Plate\t314\t2\t3\t50\t2\t11", "4\tGold Plate\t314\t2\t3\t50\t2\t55",
       "worn graphic"},
      {"items.tsv", "0\tGold\t68\t2\t1\t0\t1\t-1", "0\tGold\t68\t2\t1\t0\t1\t3", "worn graphic"},
      {"items.tsv", "1\tBroken Good Wings", "7\tBroken Good Wings", "numbered"},
      {"items.tsv", "2\tEvent Item\t346\t1\t1\t30", "2\tEvent Item\t346\t1\t1\tx", "whole number"},
      {"npcs.tsv", "0\tRat\t1", "0\tRat\t96", "96"},
      {"npcs.tsv", "0\tRat\t1", "0\tRat\t179", "outside"},
      {"spells.tsv", "24\tDoom\tdoom\t9\t43\t10000", "24\tDoom\tdoom\t9\t43\t10001", "outside"},
      {"spells.tsv", "24\tDoom\t", "24\tsmall THUNDER\t", "already used"},
      {"item_effects.tsv", "71\t10\t0\t0\t0.9", "71\t1\t6\t2\t0", "stat"},
      {"item_effects.tsv", "71\t10\t0\t0\t0.9", "71\t16\t0\t0\t0.9", "outside"},
      {"item_effects.tsv", "71\t10\t0\t0\t0.9", "71\t10\t0\t0\t1e1", "decimal"},
      {"item_effects.tsv", "71\t10\t0\t0\t0.9\n", "", "242"},
      {"item_effects.tsv", "type\tkind", "type\tsort", "column"},
  };
  for (const Breakage& c : cases) {
    SCOPED_TRACE(std::string(c.File) + ": " + c.To);
    // Restarting from fresh copies for each case keeps earlier edits from stacking.
    TearDown();
    SetUp();
    Replace(c.File, c.From, c.To);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(errors_.find(c.File), std::string::npos) << errors_;
    EXPECT_NE(errors_.find(c.Message), std::string::npos) << errors_;
  }
}

TEST_F(GeneratorTest, NineEffectsOnOneItemFail) {
  std::string extra;
  // Eight more rows for item 71, plus its existing one, give nine effects, one past the limit.
  for (int i = 0; i < 8; ++i) extra += "71\t2\t5\t0\t0\n";
  Replace("item_effects.tsv", "71\t10\t0\t0\t0.9\n", "71\t10\t0\t0\t0.9\n" + extra);
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(errors_.find("more than eight"), std::string::npos) << errors_;
}

}  // namespace
