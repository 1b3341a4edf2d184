#pragma once

// For the tests that run the real morvane-server and morvane-bots: a child process with its
// output in a file, the port the server says it listens on, a copy of the game's content with
// its maps' objects edited, and a look into the database the server left.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace real_processes {

using Clock = std::chrono::steady_clock;

inline uint64_t WallMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A child process with standard output and error in one file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Running() const { return pid > 0; }
  void Kill(int signal) {
    if (pid > 0) kill(pid, signal);
  }
  // The exit status, or -1 when it did not end in time (it is killed then).
  int Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid = -1;
};

// The port from the server's "listening on 127.0.0.1:PORT" line; 0 if it does not come.
inline int WaitForPort(const std::string& log) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    const std::string text = ReadAll(log);
    const size_t at = text.find("listening on 127.0.0.1:");
    if (at != std::string::npos) return std::atoi(text.c_str() + at + 23);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// The real server on a free port with a throwaway database and content, saving this often,
// hashing cheaply and taking any number of connections from one address.
inline std::vector<std::string> ServerArgs(const std::string& database, const std::string& content,
                                           int save_interval_ms) {
  return {MORVANE_SERVER_BINARY,
          "--port",
          "0",
          "--database",
          database,
          "--content",
          content,
          "--hash-cost",
          "minimum",
          "--save-interval",
          std::to_string(save_interval_ms),
          "--connections-per-address",
          "0",
          "--quiet"};
}

// The game's content copied into `folder`/content; returns the copy's folder.
inline std::string CopyContent(const std::string& folder) {
  const std::string content = folder + "/content";
  std::filesystem::copy(MORVANE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  return content;
}

// Passes each object layer of the content's map (its file name without ".tmj") to `change`.
inline void EditMapObjects(const std::string& content, const std::string& map,
                           const std::function<void(nlohmann::json& layer)>& change) {
  const std::string path = content + "/maps/" + map + ".tmj";
  nlohmann::json json = nlohmann::json::parse(ReadAll(path));
  for (auto& layer : json["layers"]) {
    if (layer["type"] == "objectgroup") change(layer);
  }
  std::ofstream(path) << json.dump();
}

// Removes the map's start point, if it has one.
inline void RemoveStart(const std::string& content, const std::string& map) {
  EditMapObjects(content, map, [](nlohmann::json& layer) {
    auto& objects = layer["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
      it = (*it)["type"] == "start" ? objects.erase(it) : it + 1;
    }
  });
}

// Puts the start point for new characters on the map's tile (x, y). The editor counts an
// object's position in tile heights (32) along both axes, its first axis the game's y.
inline void AddStart(const std::string& content, const std::string& map, int x, int y) {
  bool added = false;
  EditMapObjects(content, map, [&](nlohmann::json& layer) {
    if (added) return;
    added = true;
    layer["objects"].push_back({{"id", 9000},
                                {"name", ""},
                                {"type", "start"},
                                {"point", true},
                                {"x", y * 32 + 16},
                                {"y", x * 32 + 16},
                                {"width", 0},
                                {"height", 0},
                                {"rotation", 0},
                                {"visible", true}});
  });
}

// The rows a query returns, every column as text ("" for NULL).
inline std::vector<std::vector<std::string>> Rows(sqlite3* db, const std::string& sql) {
  std::vector<std::vector<std::string>> result;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return {{"error: " + std::string(sqlite3_errmsg(db))}};
  }
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row.push_back(text ? text : "");
    }
    result.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  return result;
}

}  // namespace real_processes
