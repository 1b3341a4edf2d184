// The real morvane-server, killed with SIGKILL while bots play on it, then started again on
// the same database file: the file passes SQLite's integrity check, every character holds
// a position its player stood on within the last save interval and at least the experience
// it had by then, and every bot logs in and enters again.
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/server/real_processes.h"
#include "tests/temp_folder.h"

namespace {

using namespace real_processes;

constexpr int kBots = 12;
constexpr int kSaveIntervalMs = 2000;

// The game's content, with new characters starting in the fields beside the rats, so the
// bots fight (and gain experience) from their first seconds.
std::string ContentNearTheRats(const std::string& folder) {
  const std::string content = CopyContent(folder);
  RemoveStart(content, "town");
  AddStart(content, "field", 38, 12);
  return content;
}

struct Spot {
  uint64_t At = 0;
  uint32_t Map = 0, X = 0, Y = 0, Experience = 0;
};

// Journal lines by character, in time order; broken lines (a bot killed mid-write) skipped.
std::map<std::string, std::vector<Spot>> ReadJournal(const std::string& path) {
  std::map<std::string, std::vector<Spot>> journal;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Spot spot;
    std::string name;
    if (fields >> spot.At >> name >> spot.Map >> spot.X >> spot.Y >> spot.Experience) {
      journal[name].push_back(spot);
    }
  }
  return journal;
}

struct Stored {
  uint32_t Map = 0, X = 0, Y = 0, Experience = 0;
};

TEST(CrashRecoveryTest, AKilledServerLosesAtMostTheSaveIntervalAndNeverItsDatabase) {
  TempFolder folder;
  const std::string database = folder.Path() + "/server.db";
  const std::string content = ContentNearTheRats(folder.Path());
  const std::vector<std::string> server_args = ServerArgs(database, content, kSaveIntervalMs);
  const std::string names = "crash";

  // Bots play; the server dies in the middle of it.
  uint64_t killed_at = 0;
  {
    Child server(server_args, folder.Path() + "/server1.log");
    ASSERT_TRUE(server.Running());
    const int port = WaitForPort(folder.Path() + "/server1.log");
    ASSERT_NE(port, 0) << ReadAll(folder.Path() + "/server1.log");
    Child bots({MORVANE_BOTS_BINARY, "--bots", std::to_string(kBots), "--seconds", "14", "--port",
                std::to_string(port), "--names", names, "--journal", folder.Path() + "/journal",
                "--journal-every", "100", "--quiet"},
               folder.Path() + "/bots1.log");
    ASSERT_TRUE(bots.Running());
    // Everyone in the game, and a few save intervals of play.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    uint64_t all_in_at = 0;
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const auto journal = ReadJournal(folder.Path() + "/journal");
      if (all_in_at == 0 && journal.size() == kBots) all_in_at = WallMs();
      if (all_in_at != 0 && WallMs() - all_in_at > 3 * kSaveIntervalMs + 500) break;
    }
    ASSERT_NE(all_in_at, 0u) << ReadAll(folder.Path() + "/server1.log");
    killed_at = WallMs();
    server.Kill(SIGKILL);
    EXPECT_EQ(server.Wait(std::chrono::seconds(10)), 128 + SIGKILL);
    bots.Wait(std::chrono::seconds(20));
  }

  // The file as the crash left it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  auto rows = [&](const std::string& sql) { return Rows(db, sql); };
  EXPECT_EQ(rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  std::map<std::string, Stored> stored;
  for (const auto& row : rows("SELECT name, map, x, y, experience FROM characters")) {
    stored[row[0]] = {
        static_cast<uint32_t>(std::stoul(row[1])), static_cast<uint32_t>(std::stoul(row[2])),
        static_cast<uint32_t>(std::stoul(row[3])), static_cast<uint32_t>(std::stoul(row[4]))};
  }
  sqlite3_close(db);

  // Each character is where its bot stood within the last save interval (with a tick and a
  // journal line of slack), with at least the experience it had at the interval's start.
  const auto journal = ReadJournal(folder.Path() + "/journal");
  ASSERT_EQ(journal.size(), static_cast<size_t>(kBots));
  uint32_t experience_gained = 0;
  const uint64_t window_start = killed_at - kSaveIntervalMs - 300;
  for (const auto& [name, spots] : journal) {
    SCOPED_TRACE(name);
    ASSERT_EQ(stored.count(name), 1u);
    const Stored& s = stored[name];
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> recent;
    uint32_t experience_then = 0;
    for (const Spot& spot : spots) {
      if (spot.At >= window_start && spot.At <= killed_at)
        recent.insert({spot.Map, spot.X, spot.Y});
      if (spot.At <= window_start) experience_then = spot.Experience;
    }
    // The last line before the window counts as "where it stood" at the window's start.
    for (auto it = spots.rbegin(); it != spots.rend(); ++it) {
      if (it->At < window_start) {
        recent.insert({it->Map, it->X, it->Y});
        break;
      }
    }
    EXPECT_EQ(recent.count({s.Map, s.X, s.Y}), 1u)
        << "stored at " << s.Map << " " << s.X << "," << s.Y;
    EXPECT_GE(s.Experience, experience_then);
    experience_gained += s.Experience;
  }
  EXPECT_GT(experience_gained, 0u) << "the bots never fought: the experience was not tested";

  // Started again on the same file, the server lets every bot back into the game.
  Child server(server_args, folder.Path() + "/server2.log");
  const int port = WaitForPort(folder.Path() + "/server2.log");
  ASSERT_NE(port, 0) << ReadAll(folder.Path() + "/server2.log");
  Child bots({MORVANE_BOTS_BINARY, "--bots", std::to_string(kBots), "--seconds", "5", "--port",
              std::to_string(port), "--names", names, "--quiet"},
             folder.Path() + "/bots2.log");
  EXPECT_EQ(bots.Wait(std::chrono::seconds(30)), 0) << ReadAll(folder.Path() + "/bots2.log");
  const std::string report = ReadAll(folder.Path() + "/bots2.log");
  EXPECT_NE(report.find("result: started=12 entered=12 dropped=0 refused=0 errors=0"),
            std::string::npos)
      << report;
  server.Kill(SIGTERM);
  EXPECT_EQ(server.Wait(std::chrono::seconds(20)), 0) << ReadAll(folder.Path() + "/server2.log");
}

}  // namespace
