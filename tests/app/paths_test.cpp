#include "app/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/temp_folder.h"

namespace {

// An installed program takes its data from share/morvane beside its bin/ and writes only into
// the user's data folder; any other folder is a portable copy that keeps both beside itself.
TEST(PathsTest, AnInstalledProgramReadsBesideItsBinAndWritesToTheUsersFolder) {
  TempFolder dir;
  const std::string prefix = dir.path + "/opt/morvane";
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(prefix + "/share/morvane");
  const std::string xdg = dir.path + "/xdg";
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);

  EXPECT_EQ(InstalledDataFolder(prefix + "/bin"), "");  // no archives yet
  std::filesystem::create_directories(prefix + "/share/morvane/gfx.dat");
  EXPECT_EQ(InstalledDataFolder(prefix + "/bin"), "") << "a folder is no archive";
  std::filesystem::remove(prefix + "/share/morvane/gfx.dat");
  dir.Write("opt/morvane/share/morvane/gfx.dat", "x");
  EXPECT_EQ(InstalledDataFolder(prefix + "/bin"), prefix + "/share/morvane");

  const ClientFolders installed = FoldersFor(prefix + "/bin");
  EXPECT_EQ(installed.ProgramFolder, prefix + "/share/morvane");
  EXPECT_EQ(installed.UserFolder, xdg + "/morvane");
  EXPECT_TRUE(std::filesystem::is_directory(xdg + "/morvane"));

  const ClientFolders portable = FoldersFor(dir.path);
  EXPECT_EQ(portable.ProgramFolder, dir.path);
  EXPECT_EQ(portable.UserFolder, dir.path);

  if (saved) {
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
