#pragma once

#include <string>

// Where the client's files live. Read-only data (archives, music, sounds) comes from the
// program folder: "share/morvane" beside the executable's "bin" in an installed program, else
// the executable's own folder (the build tree, a portable copy). What the client writes goes to
// the user folder: the program folder when that is a writable folder of a portable copy, else
// the XDG data folder.
struct ClientFolders {
  std::string ProgramFolder;  // without a trailing separator
  std::string UserFolder;
};

// The folder of the running executable.
std::string ExecutableFolder();

// "<executable folder>/../share/morvane" written without the "..", when it holds the
// archives; empty when the program is not installed that way.
std::string InstalledDataFolder(const std::string& executable_folder);

// $XDG_DATA_HOME/morvane, by default ~/.local/share/morvane, created when needed.
std::string XdgUserFolder();

// Chooses the user folder for a portable program folder (creating the XDG one when needed).
std::string ChooseUserFolder(const std::string& program_folder);

// Both folders for the executable's folder: an installed program never writes beside its data.
ClientFolders FoldersFor(const std::string& executable_folder);

// Joins a folder and a name written with backslashes ("\screen\MORV0001.bmp").
std::string InFolder(const std::string& folder, const std::string& name);

// Creates a folder; an existing one is fine. Returns false on failure.
bool MakeFolder(const std::string& path);

// A fresh folder under the temporary folder, removed with everything in it at the end; an
// empty path when none could be made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
