// morvane-server: the dev game server on 127.0.0.1 unless told otherwise.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "library/log.h"
#include "server/content/chest_table.h"
#include "server/content/equipment_table.h"
#include "server/content/map_content.h"
#include "server/content/monster_table.h"
#include "server/content/news.h"
#include "server/content/quest_table.h"
#include "server/content/shop_table.h"
#include "server/content/skill_master_table.h"
#include "server/content/starting_items.h"
#include "server/login/login_flow.h"
#include "server/net/dev_server.h"
#include "server/store/account_store.h"
#include "server/world/world.h"

namespace {

// Set by the SIGINT and SIGTERM handler and read by Run before each round; being atomic, the write
// from the handler is seen by the loop.
std::atomic<bool> g_stop{false};
// Lets the SIGUSR1 handler reach the server; it is set only while the server runs its loop and is
// null otherwise.
TDevServer* g_server = nullptr;

void OnSignal(int) {
  g_stop = true;
}

// Only raises the server's flag; the report itself is written by the loop at the end of its next
// round.
void OnStatsSignal(int) {
  if (g_server) g_server->StatsWanted = true;
}

void Usage() {
  LogError("morvane-server",
           "usage: morvane-server [--address IPV4] [--port PORT] [--ping-interval MS]\n"
           "                      [--idle-timeout MS] [--database PATH] [--content DIR]\n"
           "                      [--save-interval MS] [--max-clients N]\n"
           "                      [--connections-per-address N] [--stats SECONDS]\n"
           "                      [--hash-cost interactive|minimum] [--quiet]\n"
           "       morvane-server [--database PATH] --ask-rename CHARACTER\n"
           "The database defaults to $XDG_DATA_HOME/morvane/server.db\n"
           "(~/.local/share/morvane/server.db); \":memory:\" keeps nothing.\n"
           "The content (maps/, news.txt, starting_items.tsv, monsters.tsv, equipment.tsv,\n"
           "shops.tsv, recipes.tsv, skill_masters.tsv, chests.tsv, quests.json) defaults to\n"
           "share/morvane/content beside the program's bin/ when installed, else the source\n"
           "tree's.\n"
           "--connections-per-address 0 lifts the limit (load tests from one machine).\n"
           "--stats logs tick times and CPU every SECONDS; SIGUSR1 logs them at once.\n"
           "--hash-cost minimum makes password hashes cheap to guess: throwaway databases only.\n"
           "--ask-rename asks the character to choose a new name when it next enters the game,\n"
           "and exits.");
}

// Creates each missing folder of the path, private to the user.
bool MakeFolders(const std::string& path) {
  // Walks the path and calls mkdir on each prefix that ends before a slash, then on the whole
  // path; starting at 1 skips the leading root slash. For "/a/b" it makes "/a", then "/a/b". An
  // existing folder gives EEXIST and is passed over.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  // EEXIST also comes from a file of that name, so the final stat checks that the whole path
  // really is a folder.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An installed server plays the content installed beside it ("bin/../share/morvane/content"),
// so that a relocated install works; a server in the build tree plays the source tree's.
std::string DefaultContent() {
  char path[4096];
  // readlink adds no terminating zero, so the path is built from the returned length; a failure or
  // empty result falls back to the build-time folder.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    std::string folder(path, static_cast<size_t>(n));
    // Strips the program's name and then its folder: "/opt/m/bin/morvane-server" becomes "/opt/m",
    // which gives "/opt/m/share/morvane/content".
    for (int up = 0; up < 2 && folder.rfind('/') != std::string::npos; ++up) {
      folder.erase(folder.rfind('/'));
    }
    folder += "/share/morvane/content";
    struct stat st;
    if (stat((folder + "/maps").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return folder;
  }
  // MORVANE_CONTENT_DIR comes from the build, as the source tree's content folder.
  return MORVANE_CONTENT_DIR;
}

// The user's data folder, as the client uses it, so accounts survive between runs.
std::string DefaultDatabase() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative XDG_DATA_HOME or HOME is passed over, so the database path is always absolute or
  // empty.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // An empty result means there is no usable folder; main then asks for --database.
    if (!home || *home != '/') return "";
    base = std::string(home) + "/.local/share";
  }
  const std::string folder = base + "/morvane";
  return MakeFolders(folder) ? folder + "/server.db" : "";
}

// Accepts only a whole unsigned decimal no larger than max. errno is cleared first because strtoul
// sets ERANGE on overflow but never clears it. end != text rejects an empty string, and *end ==
// '\0' rejects trailing characters such as "80x".
bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 10);
  return errno == 0 && end && *end == '\0' && end != text && value <= max;
}

// The world's content, or false after naming what is broken.
bool LoadContent(const std::string& folder, std::vector<ServerMap>& maps, WorldOptions& world) {
  // Logs the error and yields false, so each failed step below is a single return.
  auto broken = [](const ContentError& error) {
    LogError("morvane-server", "broken content: " + error.ToString());
    return false;
  };
  // Maps come first because shops, skill masters, chests and quests are checked against them.
  // Quests are also checked against the monsters, so monsters precede quests. The first broken
  // file stops the load.
  auto loaded_maps = LoadMaps(folder + "/maps");
  if (auto* error = std::get_if<ContentError>(&loaded_maps)) return broken(*error);
  maps = std::move(std::get<std::vector<ServerMap>>(loaded_maps));
  auto news = LoadNews(folder + "/news.txt");
  if (auto* error = std::get_if<ContentError>(&news)) return broken(*error);
  // News lines and starting items are copied field by field into the world's own types.
  for (const NewsLine& line : std::get<std::vector<NewsLine>>(news)) {
    world.News.push_back({line.Bullet, line.Text});
  }
  auto items = LoadStartingItems(folder + "/starting_items.tsv");
  if (auto* error = std::get_if<ContentError>(&items)) return broken(*error);
  for (const StartingItem& item : std::get<std::vector<StartingItem>>(items)) {
    world.StartingItems.push_back({item.Type, item.Amount});
  }
  auto monsters = LoadMonsters(folder + "/monsters.tsv");
  if (auto* error = std::get_if<ContentError>(&monsters)) return broken(*error);
  world.Monsters = std::move(std::get<std::vector<MonsterStats>>(monsters));
  auto equipment = LoadEquipment(folder + "/equipment.tsv");
  if (auto* error = std::get_if<ContentError>(&equipment)) return broken(*error);
  world.Equipment = std::move(std::get<std::vector<EquipmentStats>>(equipment));
  auto shops = LoadShops(folder + "/shops.tsv", folder + "/recipes.tsv", maps);
  if (auto* error = std::get_if<ContentError>(&shops)) return broken(*error);
  world.Shops = std::move(std::get<std::vector<ShopStock>>(shops));
  auto masters = LoadSkillMasters(folder + "/skill_masters.tsv", maps);
  if (auto* error = std::get_if<ContentError>(&masters)) return broken(*error);
  world.SkillMasters = std::move(std::get<std::vector<SkillMasterOffer>>(masters));
  auto chests = LoadChestContents(folder + "/chests.tsv", maps);
  if (auto* error = std::get_if<ContentError>(&chests)) return broken(*error);
  world.ChestContents = std::move(std::get<std::vector<ChestStack>>(chests));
  auto quests = LoadQuests(folder + "/quests.json", maps, world.Monsters);
  if (auto* error = std::get_if<ContentError>(&quests)) return broken(*error);
  world.Quests = std::move(std::get<std::vector<QuestDefinition>>(quests));
  return true;
}

// The operator's request for a new name, left in the database for the next entering.
int AskRename(const std::string& database, const std::string& name) {
  // Renaming needs only the database: main calls this before content is loaded and before any
  // socket is opened.
  std::string error;
  std::unique_ptr<TAccountStore> store = TAccountStore::Open(database, &error);
  if (!store) {
    LogError("morvane-server", "cannot open the database " + database + ": " + error);
    return 1;
  }
  if (!store->AskRename(name)) {
    LogError("morvane-server", "no character named " + name);
    return 1;
  }
  LogInfo("morvane-server", name + " will be asked for a new name when it next enters the game");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Verbose is on by default; --quiet turns it off for the server, the world and the login flow
  // alike.
  ServerOptions options;
  options.Verbose = true;
  WorldOptions world_options;
  LoginFlowOptions login;
  bool weak_hashes = false;
  std::string database;
  std::string ask_rename;
  std::string content = DefaultContent();
  // Every option that takes a value needs one that passes its check. Otherwise, as with any
  // unknown argument, usage is printed and the exit code is 2. A valid value is consumed by ++i.
  for (int i = 1; i < argc; ++i) {
    unsigned long value = 0;
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--address") == 0 && has_value) {
      options.Address = argv[++i];
    } else if (std::strcmp(argv[i], "--port") == 0 && has_value &&
               ParseNumber(argv[i + 1], 65535, value)) {
      // Port 0 is accepted: the kernel then picks a free port, and the log line below prints the
      // one server.Port() reports.
      options.Port = static_cast<uint16_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--ping-interval") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600000, value)) {
      options.PingIntervalMs = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--idle-timeout") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600000, value)) {
      options.IdleTimeoutMs = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--database") == 0 && has_value && argv[i + 1][0] != '\0') {
      database = argv[++i];
    } else if (std::strcmp(argv[i], "--content") == 0 && has_value && argv[i + 1][0] != '\0') {
      content = argv[++i];
    } else if (std::strcmp(argv[i], "--save-interval") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600000, value) && value >= 100) {
      // Requires at least 100 ms between saves, so 50 falls through to usage.
      world_options.SaveIntervalMs = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--max-clients") == 0 && has_value &&
               ParseNumber(argv[i + 1], 100000, value) && value > 0) {
      options.MaxClients = value;
      ++i;
    } else if (std::strcmp(argv[i], "--connections-per-address") == 0 && has_value &&
               ParseNumber(argv[i + 1], 100000, value)) {
      options.MaxConnectionsPerAddress = static_cast<uint32_t>(value);
      ++i;
    } else if (std::strcmp(argv[i], "--stats") == 0 && has_value &&
               ParseNumber(argv[i + 1], 3600, value) && value > 0) {
      // Converts seconds to milliseconds; the limit of 3600 keeps the result at 3,600,000 or less,
      // well within uint32_t.
      options.StatsIntervalMs = static_cast<uint32_t>(value * 1000);
      ++i;
    } else if (std::strcmp(argv[i], "--hash-cost") == 0 && has_value &&
               (std::strcmp(argv[i + 1], "interactive") == 0 ||
                std::strcmp(argv[i + 1], "minimum") == 0)) {
      weak_hashes = std::strcmp(argv[++i], "minimum") == 0;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      options.Verbose = false;
    } else if (std::strcmp(argv[i], "--ask-rename") == 0 && has_value && argv[i + 1][0] != '\0') {
      ask_rename = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }
  // Resolved after parsing, so --database wins over the default and the data folder is made only
  // when it is needed.
  if (database.empty()) database = DefaultDatabase();
  if (database.empty()) {
    LogError("morvane-server", "no data folder; name one with --database PATH");
    return 1;
  }
  // --ask-rename makes its one change and exits without loading content or listening.
  if (!ask_rename.empty()) return AskRename(database, ask_rename);
  std::vector<ServerMap> maps;
  world_options.Verbose = options.Verbose;
  // Broken content ends the run before the database is opened or a port is bound.
  if (!LoadContent(content, maps, world_options)) return 1;
  std::string error;
  std::unique_ptr<TAccountStore> store = TAccountStore::Open(database, &error);
  if (!store) {
    LogError("morvane-server", "cannot open the database " + database + ": " + error);
    return 1;
  }
  // The server is declared before the flow and the world, so it outlives both; the flow registers
  // its handlers on it at construction.
  TDevServer server(options);
  if (weak_hashes) login.HashCost = PasswordHashCost::Minimum();
  login.Verbose = options.Verbose;
  TLoginFlow flow(server, *store, login);
  // Declared after the flow, so it goes first: everyone in the game is saved on the way out.
  TWorld world(server, *store, std::move(maps), world_options);
  // The callbacks are set before Start, so no client request reaches the flow while they are
  // unset.
  flow.EnterGame = [&world](SessionId id, int64_t account, const CharacterRecord& c) {
    world.Enter(id, account, c);
  };
  flow.InGame = [&world](SessionId id) { return world.InGame(id); };
  flow.CharacterInGame = [&world](int64_t c) { return world.CharacterInGame(c); };
  flow.CharacterDeleted = [&world](int64_t c) { world.ForgetCharacter(c); };
  flow.PrepareNewCharacter = [&world](CharacterRecord& c) { world.PrepareNewCharacter(c); };
  // Listening starts only once content, database, flow and world are ready.
  if (!server.Start(&error)) {
    LogError("morvane-server", "cannot listen on " + options.Address + ":" +
                                   std::to_string(options.Port) + ": " + error);
    return 1;
  }
  if (weak_hashes) {
    LogWarning("morvane-server",
               "new password hashes use the minimum cost: for throwaway "
               "databases only");
  }
  LogInfo("morvane-server", "listening on " + options.Address + ":" +
                                std::to_string(server.Port()) + ", accounts in " + database +
                                ", content from " + content);
  // The handlers only set a flag; Run checks it before each round, so the loop ends within about
  // one round of the signal.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A write to a closed socket then fails with EPIPE instead of ending the process; the server's
  // send also passes MSG_NOSIGNAL.
  std::signal(SIGPIPE, SIG_IGN);
  // g_server is set before the SIGUSR1 handler is installed and cleared only after SIGUSR1 is
  // ignored again, so the handler only sees a live server.
  g_server = &server;
  std::signal(SIGUSR1, OnStatsSignal);
  server.Run(g_stop);
  std::signal(SIGUSR1, SIG_IGN);
  g_server = nullptr;
  // Returning destroys the world first, then the flow, then the server, whose destructor closes
  // its sockets.
  return 0;
}
