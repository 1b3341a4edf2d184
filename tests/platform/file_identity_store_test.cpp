/*
 * Checks the POSIX file-backed identity store against a fresh temporary directory per test.
 * Reading a missing file gives no record and creates no folder. Writing creates the parent folder
 * and a file only its owner can read and write, and replaces earlier content. A parent path that
 * is a regular file makes Write fail.
 */
#include "platform/posix/file_identity_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

class FileIdentityStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the array then holds the created path.
    char templ[] = "/tmp/morvane-identity-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  // Removes the directory with everything the test wrote in it.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(FileIdentityStoreTest, MissingFileReadsAsNoRecordAndCreatesNothing) {
  FileIdentityStore store(dir_ + "/MorvaneR/SNI");
  EXPECT_FALSE(store.Read().has_value());
  struct stat st;
  EXPECT_NE(stat((dir_ + "/MorvaneR").c_str(), &st), 0);
}

TEST_F(FileIdentityStoreTest, WriteCreatesAPrivateFileAndReplacesIt) {
  FileIdentityStore store(dir_ + "/MorvaneR/SNI");
  ASSERT_TRUE(store.Write({1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(store.Write({8, 7, 6, 5, 4, 3, 2, 1}));
  auto read = store.Read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  struct stat st;
  ASSERT_EQ(stat(store.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileIdentityStoreTest, UnwritableFolderFails) {
  std::ofstream(dir_ + "/file") << "x";
  FileIdentityStore store(dir_ + "/file/SNI");  // parent is a file
  EXPECT_FALSE(store.Write({1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace platform
