/*
 * Works out where the client reads its data and writes its files. FoldersFor first looks for an
 * installed layout, the executable's parent folder plus "/share/morvane" holding a regular
 * gfx.dat, and pairs it with the XDG user folder; otherwise the executable's folder is the program
 * folder and is also the user folder when it is writable. MakeFolder creates missing parents one
 * level at a time, and ScratchFolder owns a temporary folder for its lifetime.
 */
#include "app/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  // readlink does not add a terminator, so only the first n bytes are used; "/usr/bin/morvane"
  // gives "/usr/bin", and "/morvane" gives "/".
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return ".";
  std::string path(buffer.data(), static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  // On ENOENT the parent is created first, recursively; a relative name with no slash, or a child
  // of the root, cannot be repaired this way.
  if (errno != ENOENT) return false;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!MakeFolder(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string InstalledDataFolder(const std::string& executable_folder) {
  // For "/usr/bin" this checks "/usr/share/morvane/gfx.dat".
  const size_t slash = executable_folder.rfind('/');
  if (slash == std::string::npos) return "";
  const std::string folder = executable_folder.substr(0, slash) + "/share/morvane";
  struct stat st;
  if (stat((folder + "/gfx.dat").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return folder;
}

std::string XdgUserFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME, or "." when HOME is
  // unset or empty.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  std::string folder = base + "/morvane";
  // The result of MakeFolder is not checked; the path is returned either way.
  MakeFolder(folder);
  return folder;
}

std::string ChooseUserFolder(const std::string& program_folder) {
  if (access(program_folder.c_str(), W_OK) == 0) return program_folder;
  return XdgUserFolder();
}

ClientFolders FoldersFor(const std::string& executable_folder) {
  const std::string installed = InstalledDataFolder(executable_folder);
  if (!installed.empty()) return {installed, XdgUserFolder()};
  return {executable_folder, ChooseUserFolder(executable_folder)};
}

std::string InFolder(const std::string& folder, const std::string& name) {
  std::string path = folder;
  // No separator is added: the name must start with a backslash, so "\screen\MORV0001.bmp" under
  // "/data" gives "/data/screen/MORV0001.bmp".
  for (char c : name) path.push_back(c == '\\' ? '/' : c);
  return path;
}

ScratchFolder::ScratchFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "morvane-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so `pattern` becomes the created path; on any
  // failure path_ stays empty.
  if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
