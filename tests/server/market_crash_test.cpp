// The real morvane-server, with bots trading at its market, killed with SIGKILL several times
// while purchases go on and started again on the same database each time: after every kill
// the file passes SQLite's integrity check and holds every piece of gold and every item the
// characters started with exactly once, in their inventories, lockers and equipment, on the
// market or as gold sales earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

#include "data/item_table.h"
#include "server/content/map_content.h"
#include "tests/server/real_processes.h"
#include "tests/temp_folder.h"

namespace {

using namespace real_processes;

constexpr int kBots = 10;
constexpr int kSaveIntervalMs = 1000;
// How long after every bot entered the server dies, one life after another: early, while the
// first stacks change hands, and later, with earnings taken back and stacks bought again.
constexpr int kKillAfterMs[] = {2000, 2900, 4100};

// What each new character carries; the test's own list, so it knows every item there is.
struct Start {
  const char* Name;
  uint32_t Amount;
};
constexpr Start kStartingItems[] = {
    {"Gold", 100}, {"Small Healing Potion", 5}, {"Small Mana Potion", 3}, {"Wooden Sword", 1}};

int TypeNamed(std::string_view name) {
  for (const ZO_ItemData& item : ItemTable) {
    if (item.Name == name) return item.ItemType;
  }
  return -1;
}

// The game's content, with new characters starting in reach of the market clerk and carrying
// only the test's starting items. False when the town has no clerk with a free tile beside it.
bool ContentAtTheMarket(const std::string& content) {
  auto loaded = LoadMaps(content + "/maps");
  if (!std::holds_alternative<std::vector<ServerMap>>(loaded)) return false;
  for (const ServerMap& map : std::get<std::vector<ServerMap>>(loaded)) {
    for (const MapResident& clerk : map.Residents) {
      if (clerk.Role != "market") continue;
      for (const auto& [dx, dy] : {std::pair{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}}) {
        const int x = clerk.X + dx, y = clerk.Y + dy;
        if (!map.IsWalkable(x, y) || map.ExitAt(uint16_t(x), uint16_t(y))) continue;
        for (const ServerMap& other : std::get<std::vector<ServerMap>>(loaded)) {
          if (other.Start) RemoveStart(content, other.Name);
        }
        AddStart(content, map.Name, x, y);
        std::ofstream items(content + "/starting_items.tsv");
        items << "item\tamount\n";
        for (const Start& s : kStartingItems) items << s.Name << "\t" << s.Amount << "\n";
        return true;
      }
    }
  }
  return false;
}

// The bots' report line "market: offered O, bought B, ..."; B, or -1 without the line.
long Bought(const std::string& report) {
  const size_t at = report.find("market: offered ");
  if (at == std::string::npos) return -1;
  const size_t bought = report.find("bought ", at);
  return bought == std::string::npos ? -1 : std::atol(report.c_str() + bought + 7);
}

// How many characters' names are in the journal.
size_t InTheGame(const std::string& journal) {
  std::set<std::string> names;
  std::istringstream lines(ReadAll(journal));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    uint64_t at = 0;
    std::string name;
    if (fields >> at >> name) names.insert(name);
  }
  return names.size();
}

int64_t Number(sqlite3* db, const std::string& sql) {
  const auto rows = Rows(db, sql);
  if (rows.size() != 1 || rows[0].size() != 1) {
    ADD_FAILURE() << sql << " gave " << (rows.empty() || rows[0].empty() ? "" : rows[0][0]);
    return -1;
  }
  return std::atoll(rows[0][0].c_str());
}

// Checks the database the killed server left.
void CheckEverythingOnce(const std::string& database, const std::map<int, uint32_t>& started) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(Rows(db, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  EXPECT_EQ(Number(db, "SELECT COUNT(*) FROM characters"), kBots);
  // Every item wherever a character keeps it: one row per worn item.
  const std::string held =
      "SELECT item_type, amount FROM character_items "
      "UNION ALL SELECT item_type, amount FROM character_locker "
      "UNION ALL SELECT item_type, 1 FROM character_equipment "
      "UNION ALL SELECT item_type, amount FROM market_offers";
  std::map<int, int64_t> found;
  for (const auto& row : Rows(db, "SELECT item_type, SUM(amount) FROM (" + held +
                                      ") GROUP BY item_type ORDER BY item_type")) {
    ASSERT_EQ(row.size(), 2u) << row[0];
    found[std::atoi(row[0].c_str())] = std::atoll(row[1].c_str());
  }
  found[0] += Number(db, "SELECT COALESCE(SUM(gold), 0) FROM market_earnings");
  std::map<int, int64_t> expected;
  for (const auto& [type, amount] : started) expected[type] = int64_t{amount} * kBots;
  EXPECT_EQ(found, expected) << "item type -> amount (type 0: gold, with the earnings)";
  sqlite3_close(db);
}

TEST(MarketCrashTest, KillingTheServerMidPurchaseNeverMakesOrLosesGoldOrItems) {
  TempFolder folder;
  const std::string database = folder.Path() + "/server.db";
  const std::string content = CopyContent(folder.Path());
  ASSERT_TRUE(ContentAtTheMarket(content));
  std::map<int, uint32_t> started;
  for (const Start& s : kStartingItems) {
    const int type = TypeNamed(s.Name);
    ASSERT_GE(type, 0) << s.Name;
    started[type] = s.Amount;
  }
  const std::vector<std::string> server_args = ServerArgs(database, content, kSaveIntervalMs);

  for (size_t life = 0; life < std::size(kKillAfterMs); ++life) {
    SCOPED_TRACE("life " + std::to_string(life + 1));
    const std::string tag = std::to_string(life + 1);
    const std::string server_log = folder.Path() + "/server" + tag + ".log";
    const std::string bots_log = folder.Path() + "/bots" + tag + ".log";
    const std::string journal = folder.Path() + "/journal" + tag;
    Child server(server_args, server_log);
    ASSERT_TRUE(server.Running());
    const int port = WaitForPort(server_log);
    ASSERT_NE(port, 0) << ReadAll(server_log);
    // The same names every life: the bots log in to their characters again.
    Child bots({MORVANE_BOTS_BINARY, "--bots", std::to_string(kBots), "--seconds", "30", "--port",
                std::to_string(port), "--names", "mkt", "--market", "--journal", journal,
                "--journal-every", "100", "--quiet"},
               bots_log);
    ASSERT_TRUE(bots.Running());
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (InTheGame(journal) < size_t{kBots} && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(InTheGame(journal), static_cast<size_t>(kBots)) << ReadAll(server_log);
    std::this_thread::sleep_for(std::chrono::milliseconds(kKillAfterMs[life]));
    server.Kill(SIGKILL);
    EXPECT_EQ(server.Wait(std::chrono::seconds(10)), 128 + SIGKILL);
    // Without their server the bots end and report.
    bots.Wait(std::chrono::seconds(20));
    const std::string report = ReadAll(bots_log);
    const long bought = Bought(report);
    EXPECT_GT(bought, 0) << "no purchase before the kill: nothing was tested\n" << report;

    CheckEverythingOnce(database, started);
    if (HasFailure()) return;
  }
}

}  // namespace
