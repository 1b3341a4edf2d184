#pragma once

// The ten user settings of "config.ini", read once at start-up.

#include <string>

struct Settings {
  int ScreenMode = 0;  // 0 fullscreen, 1 nofullscreen, 2 window
  bool ChatLog = true;
  bool Sfx = true;
  bool Music = true;
  bool RunClient = true;  // only kept for the updater
  bool SoftPad = false;
  bool Sizeable = false;
  int ResizingMethod = 1;  // 0 normal, 1 highquality
  bool StayOnTop = false;
  bool RedrawWhenInactive = true;
};

// Applies the setting lines of a config file's bytes; returns how many lines hold "=".
int ParseConfig(const std::string& bytes, Settings& settings);

// The complete commented file for the settings, lines ended by CR LF.
std::string ConfigText(const Settings& settings);

// Reads the file into `settings`. Returns the number of setting lines, or -1 when the file
// cannot be read (the settings are then untouched).
int ReadConfig(const std::string& path, Settings& settings);

// Writes the file from `settings`: an existing file is first kept as "<path>.bak", and the new
// one is written to a temporary file and renamed over it. Returns false on failure.
bool WriteConfig(const std::string& path, const Settings& settings);
