#pragma once

// Reading and writing "config.ini": its ten setting lines, kept byte for byte.

#include <string>

#include "game/settings.h"

// Applies the setting lines of a config file's bytes; returns how many lines hold "=", or 0
// when a line holds more than 2048 characters (the lines before it are applied all the same).
int ParseConfig(const std::string& bytes, Settings& settings);

// The complete commented file for the settings, lines ended by CR LF.
std::string ConfigText(const Settings& settings);

// Reads the file into `settings`. Returns the number of setting lines, or -1 when the file
// cannot be read (the settings are then untouched).
int ReadConfig(const std::string& path, Settings& settings);

// Writes the file from `settings`: an existing file is first kept as "<path>.bak", and the new
// one is written to a temporary file and renamed over it. Returns false on failure.
bool WriteConfig(const std::string& path, const Settings& settings);
