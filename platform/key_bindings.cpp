/*
 * Key names come from one table of 256 strings built on first use: letters and digits are named by
 * their own character, F-keys and keypad digits by number, and the rest come from kNamedKeys.
 * KeyCodeByName scans that table without regard to letter case and KeyName indexes it.
 * ParseKeyBindings uses both, together with IsGameKey, to turn file lines into a KeyBindings, a
 * 256-entry map from the code a key sends to the code delivered. KeyBindingsTemplate lists every
 * named code, so the file it writes shows exactly the names the parser accepts.
 */
#include "platform/key_bindings.h"

#include <algorithm>
#include <bitset>

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  uint8_t code;
};

// Letters, digits and F-keys are made by rule; the rest by name.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", 8},     {"Tab", 9},
    {"Enter", 13},        {"Shift", 16},
    {"Ctrl", 17},         {"Alt", 18},
    {"Pause", 19},        {"CapsLock", 20},
    {"Escape", 27},       {"Space", 32},
    {"PageUp", 33},       {"PageDown", 34},
    {"End", 35},          {"Home", 36},
    {"Left", 37},         {"Up", 38},
    {"Right", 39},        {"Down", 40},
    {"PrintScreen", 44},  {"Insert", 45},
    {"Delete", 46},       {"KeypadMultiply", 106},
    {"KeypadPlus", 107},  {"KeypadMinus", 109},
    {"KeypadPoint", 110}, {"KeypadDivide", 111},
    {"NumLock", 144},     {"ScrollLock", 145},
    {"Semicolon", 186},   {"Equals", 187},
    {"Comma", 188},       {"Minus", 189},
    {"Period", 190},      {"Slash", 191},
    {"Backquote", 192},   {"LeftBracket", 219},
    {"Backslash", 220},   {"RightBracket", 221},
    {"Quote", 222},
};

// F1..F12 are 112..123 and Keypad0..Keypad9 are 96..105; the loops below rely on each range being
// contiguous.
constexpr int kF1 = 112, kF12 = 123, kKeypad0 = 96, kKeypad9 = 105;

// Names of the codes made by rule, indexed by code.
struct RuleNames {
  RuleNames() {
    for (int c = 'A'; c <= 'Z'; ++c) names[c] = std::string(1, static_cast<char>(c));
    for (int c = '0'; c <= '9'; ++c) names[c] = std::string(1, static_cast<char>(c));
    // Appends to an empty entry, so code 115 becomes "F4".
    for (int c = kF1; c <= kF12; ++c) names[c].append("F").append(std::to_string(c - kF1 + 1));
    for (int c = kKeypad0; c <= kKeypad9; ++c) {
      names[c].append("Keypad").append(std::to_string(c - kKeypad0));
    }
    // Runs last, so a table entry would win over a rule name on the same code.
    for (const NamedKey& k : kNamedKeys) names[k.code] = std::string(k.name);
  }
  std::array<std::string, 256> names;
};

const RuleNames& Names() {
  // Function-local static: built once on first call, with initialisation that is thread-safe in
  // C++11 and later.
  static const RuleNames names;
  return names;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Folds only ASCII capitals; every other byte must match exactly.
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view s) {
  // Carriage return counts as blank because lines are split on '\n' only, so CRLF files still
  // trim.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A name as it may be shown in a log line: at most 40 printable characters.
std::string Shown(std::string_view s) {
  std::string out;
  // Bytes outside printable ASCII become '?' so file contents cannot put control characters into a
  // log; a 45-character name keeps its first 40 and ends with ...".
  for (char c : s.substr(0, 40)) {
    out.push_back(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127 ? c
                                                                                             : '?');
  }
  return "\"" + out + (s.size() > 40 ? "...\"" : "\"");
}

}  // namespace

int KeyCodeByName(std::string_view name) {
  // Code 0 has no name and is never searched, so 0 can mean not found.
  if (name.empty()) return 0;
  const auto& names = Names().names;
  for (int code = 1; code < 256; ++code) {
    // Empty entries are skipped, so unnamed codes never match; the lowest matching code is
    // returned.
    if (!names[code].empty() && SameLetters(names[code], name)) return code;
  }
  return 0;
}

std::string_view KeyName(int code) {
  // The view points into the static table and stays valid for the whole run.
  if (code < 0 || code > 255) return {};
  return Names().names[code];
}

bool IsGameKey(int code) {
  switch (code) {
    case 9:   // Tab: the global chat prefix
    case 17:  // Ctrl: attack
    case 18:  // Alt: the second row of hotkeys
    case 37:  // the arrows walk
    case 38:
    case 39:
    case 40:
    case 44:   // Print Screen: screenshot
    case 110:  // keypad point: an emote
      return true;
    default:
      return (code >= kF1 && code <= kF12) || (code >= kKeypad0 && code <= kKeypad9);
  }
}

KeyBindings::KeyBindings() {
  // Identity map: map_[65] is 65.
  for (size_t i = 0; i < map_.size(); ++i) map_[i] = static_cast<uint8_t>(i);
}

int KeyBindings::Translate(int code) const {
  if (code < 0 || code > 255) return 0;
  // Out-of-range codes and code 0 both give 0, which callers treat as no key.
  return map_[static_cast<size_t>(code)];
}

void KeyBindings::Bind(int game_key, int key) {
  if (game_key < 0 || game_key > 255 || key < 0 || key > 255) return;
  // Indexed by the physical key, so only `key` changes; Left=Right plus Right=Left sets
  // map_[39]=37 and map_[37]=39.
  map_[static_cast<size_t>(key)] = static_cast<uint8_t>(game_key);
}

bool KeyBindings::IsDefault() const {
  for (size_t i = 0; i < map_.size(); ++i) {
    // A map that binds a key to itself, such as Up=Up, still counts as default.
    if (map_[i] != i) return false;
  }
  return true;
}

bool ParseKeyBindings(std::string_view bytes, KeyBindings& bindings, std::string& error) {
  // Reset first so every failure return leaves the defaults; results build up in `read` and are
  // copied only on success.
  bindings = KeyBindings();
  if (bytes.size() > kMaxKeyBindingsBytes) {
    error = "the file is longer than " + std::to_string(kMaxKeyBindingsBytes) + " bytes";
    return false;
  }
  KeyBindings read;
  // These reject a second use of a game key or key; Bind alone would silently overwrite.
  std::bitset<256> game_keys_bound, keys_bound;
  int line_number = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view raw = bytes.substr(start, end - start);
    // When the file ends in '\n', start reaches the size and the loop ends without an empty extra
    // line.
    start = end + 1;
    ++line_number;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(line_number) + ": " + what;
      return false;
    };
    // Measured before trimming, so leading and trailing blanks count toward the limit.
    if (raw.size() > kMaxKeyBindingsLine) return fail("longer than the limit");
    const std::string_view line = Trim(raw);
    // Comments are recognised only at the start of a trimmed line; a ';' after a name becomes part
    // of it and fails lookup.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    // No key name contains '=', so the first one splits the line.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail("not GAMEKEY=KEY: " + Shown(line));
    const std::string_view game_name = Trim(line.substr(0, eq));
    const std::string_view key_name = Trim(line.substr(eq + 1));
    const int game_key = KeyCodeByName(game_name);
    // "A=B" fails here because A is named but is no game key.
    if (game_key == 0 || !IsGameKey(game_key)) return fail("no game key " + Shown(game_name));
    const int key = KeyCodeByName(key_name);
    // Any named key may be bound, a game key included, which is what allows swaps.
    if (key == 0) return fail("no key " + Shown(key_name));
    if (game_keys_bound[static_cast<size_t>(game_key)]) {
      return fail(std::string(KeyName(game_key)) + " is bound twice");
    }
    if (keys_bound[static_cast<size_t>(key)]) {
      return fail(std::string(KeyName(key)) + " is bound to two game keys");
    }
    game_keys_bound.set(static_cast<size_t>(game_key));
    keys_bound.set(static_cast<size_t>(key));
    read.Bind(game_key, key);
  }
  bindings = read;
  return true;
}

std::string KeyBindingsTemplate() {
  std::string text =
      "; Morvane key bindings\n"
      ";\n"
      "; A line GAMEKEY=KEY lets KEY do the work of one of the game's keys; remove the \";\"\n"
      "; before a line to use it. The game key's own key keeps its work unless it is bound\n"
      "; too, so Left=Right with Right=Left swaps the two. A damaged file (an unknown name, a\n"
      "; key named twice) is ignored as a whole and the client says why in its log.\n"
      ";\n"
      "; Game keys: Up Down Left Right (walk), Ctrl (attack), Alt (second hotkey row), Tab\n"
      "; (global chat), F1 to F8 (spells; F7 also the tile command), F8 to F10 (hotkeys), F11\n"
      "; (sit), F12 (scaling), PrintScreen (screenshot), Keypad0 to Keypad9 and KeypadPoint\n"
      "; (emotes).\n"
      ";\n"
      "; Keys:";
  // Starting at 80 leaves room for only a short first name after "; Keys:": Backspace gives
  // 80+1+9=90, which is not over 90, so it stays there and Tab wraps.
  size_t column = 80;
  for (int code = 1; code < 256; ++code) {
    const std::string_view name = KeyName(code);
    if (name.empty()) continue;
    if (column + 1 + name.size() > 90) {
      text += "\n;";
      // 1 counts the ';' just written.
      column = 1;
    }
    text += " ";
    text += name;
    column += 1 + name.size();
  }
  text +=
      "\n"
      ";\n"
      "; For example, walking with W, A, S and D:\n"
      "; Up=W\n"
      "; Left=A\n"
      "; Down=S\n"
      "; Right=D\n";
  return text;
}

}  // namespace platform
