#pragma once

#include <string>

// Where the client's files live. Read-only data (archives, music, sounds) comes from the
// program folder; what the client writes goes to the user folder, which is the program folder
// when that is writable (a portable install) and the XDG data folder otherwise.
struct ClientFolders {
  std::string ProgramFolder;  // without a trailing separator
  std::string UserFolder;
};

// The folder of the running executable.
std::string ExecutableFolder();

// Chooses the user folder for a program folder (creating the XDG one when needed).
std::string ChooseUserFolder(const std::string& program_folder);

// Joins a folder and a name written with backslashes ("\screen\MORV0001.bmp").
std::string InFolder(const std::string& folder, const std::string& name);

// Creates a folder; an existing one is fine. Returns false on failure.
bool MakeFolder(const std::string& path);
