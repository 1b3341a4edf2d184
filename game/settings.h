#pragma once

// The ten user settings of "config.ini", read once at start-up.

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
