/*
 * Reads and writes the settings file. Parsing trims and lowercases each line, skips blank and
 * comment lines, and hands each `key=value` line to `Apply`, counting every one it sees.
 * `ConfigText` always writes the same commented layout with exactly ten setting lines, which is
 * the count `Startup` treats as up to date. `WriteConfig` copies the old file to ".bak" before
 * replacing it atomically.
 */
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "app/config_file.h"
#include "library/atomic_file.h"
#include "library/bit_stream.h"

namespace {

// Example: "  Sfx=On\r" becomes "sfx=on". Only ASCII capitals are lowered, and blanks inside the
// line stay, so "sfx = on" gives the key "sfx ".
std::string TrimAndLower(const std::string& line) {
  size_t begin = 0, end = line.size();
  // Blanks and control characters go; bytes above 127 are text.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (begin < end && blank(line[begin])) ++begin;
  while (end > begin && blank(line[end - 1])) --end;
  std::string out = line.substr(begin, end - begin);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Only an exact match changes the field; anything else leaves it and returns false.
bool OnOff(const std::string& value, bool& field, const char* on = "on", const char* off = "off") {
  if (value == on) {
    field = true;
  } else if (value == off) {
    field = false;
  } else {
    return false;
  }
  return true;
}

// Unknown keys and unknown values leave the settings as they are.
void Apply(const std::string& key, const std::string& value, Settings& s) {
  if (key == "screenmode") {
    if (value == "fullscreen") s.ScreenMode = 0;
    if (value == "nofullscreen") s.ScreenMode = 1;
    if (value == "window") s.ScreenMode = 2;
  } else if (key == "resizingmethod") {
    if (value == "normal") s.ResizingMethod = kResizeNormal;
    if (value == "highquality") s.ResizingMethod = kResizeHighQuality;
    if (value == "integer") s.ResizingMethod = kResizeInteger;
  } else if (key == "sizeable") {
    // This key uses true/false instead of on/off, matching how `ConfigText` writes it.
    OnOff(value, s.Sizeable, "true", "false");
  } else if (key == "chatlog") {
    OnOff(value, s.ChatLog);
  } else if (key == "redrawwheninactive") {
    OnOff(value, s.RedrawWhenInactive);
  } else if (key == "sfx") {
    OnOff(value, s.Sfx);
  } else if (key == "music") {
    OnOff(value, s.Music);
  } else if (key == "softpad") {
    OnOff(value, s.SoftPad);
  } else if (key == "runclient") {
    OnOff(value, s.RunClient);
  } else if (key == "stayontop") {
    OnOff(value, s.StayOnTop);
  }
}

const char* OnOffText(bool on) {
  return on ? "on" : "off";
}

// A settings file is a few kilobytes; more than this is not read.
constexpr size_t kMaxConfigBytes = 1 << 20;

}  // namespace

int ParseConfig(const std::string& bytes, Settings& settings) {
  TBitStream stream;
  // The bytes are copied into a memory stream so lines can be read with `ReadLine`.
  stream.WriteBlock(bytes.data(), bytes.size());
  stream.Seek(0);
  int counter = 0;
  while (stream.Position() < stream.Length()) {
    std::string line;
    // An overlong line fails the whole read, so the caller rewrites the file; the settings
    // read so far stay.
    if (stream.ReadLine(line) != kLineOk) return 0;
    line = TrimAndLower(line);
    if (line.empty() || line[0] == ';' || line[0] == '/' || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Every `key=value` line counts, unknown or repeated keys too. Example: eleven such lines
    // return 11, so `Startup` rewrites the file.
    ++counter;
    Apply(line.substr(0, eq), line.substr(eq + 1), settings);
  }
  return counter;
}

std::string ConfigText(const Settings& s) {
  static const char* const kScreenModes[] = {"fullscreen", "nofullscreen", "window"};
  // An out-of-range mode is written as fullscreen.
  int mode = s.ScreenMode >= 0 && s.ScreenMode <= 2 ? s.ScreenMode : 0;
  std::string text;
  // Every line ends in CRLF.
  auto line = [&text](std::string_view l) {
    text.append(l);
    text.append("\r\n");
  };
  for (std::string_view l :
       {"; ZOR Configuration File", "",
        "; Changes will take effect the next time you start the game", "", "; Screen Mode",
        "; fullscreen= enable fullscreen mode", "; nofullscreen= play without fullscreen",
        "; window= play in windowed mode"}) {
    line(l);
  }
  line(std::string("Screenmode=") + kScreenModes[mode]);
  line("");
  line("; Chatlog");
  line("; on= record all chat to \"chatlog.txt\"");
  line("; off= don't log any chat");
  line(std::string("Chatlog=") + OnOffText(s.ChatLog));
  line("");
  line("; Sounds");
  line("; on= enable sound effects");
  line("; off= disable sound effects");
  line(std::string("Sfx=") + OnOffText(s.Sfx));
  line("");
  line("; Music");
  line("; on= enable background music");
  line("; off= disable background music");
  line(std::string("Music=") + OnOffText(s.Music));
  line("");
  line("; Run client after update");
  line("; on= after having updated all game files, the auto-updater will run the game");
  line("; off= the auto-updater will only update the game files, then exit");
  line(std::string("Runclient=") + OnOffText(s.RunClient));
  line("");
  line("; SoftPad");
  line(
      "; on= Enables SoftPad for entering your password; this method should keep your password "
      "from getting keylogged");
  line("; off= Enter password the standard way; unsafe but more convenient");
  line(std::string("Softpad=") + OnOffText(s.SoftPad));
  line("");
  line("; Window resizing");
  line(
      "; on= it is possible to resize the client when it is in windowed mode. Please note that a "
      "resized window needs considerably more CPU time.");
  line("; off= the window size can't be changed");
  line(std::string("Sizeable=") + (s.Sizeable ? "true" : "false"));
  line("");
  line("; Resizing method");
  line("; normal= use standard resizing method");
  line(
      "; highquality= will result in a much smoother image, but takes much more CPU time. Do not "
      "use this on a slow machine.");
  // Any method other than high quality or integer is written as normal.
  line(s.ResizingMethod == kResizeHighQuality ? "ResizingMethod=highquality"
       : s.ResizingMethod == kResizeInteger   ? "ResizingMethod=integer"
                                              : "ResizingMethod=normal");
  line("");
  line("; Stay on top");
  line("; on= no other windows can overlap the ZO window");
  line("; off= behaves like a regular window");
  line(std::string("StayOnTop=") + OnOffText(s.StayOnTop));
  line("");
  line("; Rendering when inactive");
  line(
      "; on= will always keep on redrawing the game screen, even if the window is not "
      "active/visible");
  line(
      "; off= will only redraw the game screen if the window is active. Even if part of the "
      "window is visible but not active, it will still not be redrawn. Use this setting if you "
      "often run the game in the background, since it will use very little CPU time when "
      "minimized.");
  line(std::string("RedrawWhenInactive=") + OnOffText(s.RedrawWhenInactive));
  return text;
}

int ReadConfig(const std::string& path, Settings& settings) {
  std::string bytes;
  // -1 when the file cannot be read within `kMaxConfigBytes`; the settings stay untouched.
  if (!ReadWholeFile(path, bytes, kMaxConfigBytes)) return -1;
  return ParseConfig(bytes, settings);
}

bool WriteConfig(const std::string& path, const Settings& settings) {
  std::string old;
  // The backup's result is ignored; only the main write decides what is returned.
  if (ReadWholeFile(path, old, kMaxConfigBytes)) WriteFileAtomically(path + ".bak", old);
  return WriteFileAtomically(path, ConfigText(settings));
}
