#pragma once

// The ten user settings of "config.ini", read once at start-up.

// The values of ResizingMethod, in the order the scaling key cycles through them.
enum : int {
  kResizeNormal = 0,
  kResizeHighQuality = 1,
  kResizeInteger = 2,  // whole multiples of the picture with black bars
  kResizingMethods = 3,
};

struct Settings {
  int ScreenMode = 0;  // 0 fullscreen, 1 nofullscreen, 2 window
  bool ChatLog = true;
  bool Sfx = true;
  bool Music = true;
  bool RunClient = true;  // only kept for the updater
  bool SoftPad = false;
  bool Sizeable = false;
  int ResizingMethod = kResizeHighQuality;
  bool StayOnTop = false;
  bool RedrawWhenInactive = true;
};
