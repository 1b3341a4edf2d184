#pragma once

// "keys.ini": which key of the keyboard does the work of which of the game's keys. The
// bindings act where the back end turns a key into the client's virtual-key code, so the game
// only ever sees its own keys.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The virtual-key code of a key name ("Up", "F1", "A", "Keypad5", "PrintScreen"; any letter
// case), 0 for a name no key has. Every code the back ends deliver has a name.
int KeyCodeByName(std::string_view name);
// The name of a virtual-key code, empty when it has none.
std::string_view KeyName(int code);
// Whether the game gives the key work of its own, so that another key may be bound to it.
bool IsGameKey(int code);

class KeyBindings {
 public:
  KeyBindings();  // every key does its own work

  // The code a key delivers: its own, or that of the game key bound to it.
  int Translate(int code) const;
  // Makes `key` deliver `game_key`. The game key's own key keeps delivering it unless that
  // key is bound too, so two bindings swap keys.
  void Bind(int game_key, int key);
  bool IsDefault() const;

 private:
  std::array<uint8_t, 256> map_{};
};

inline constexpr size_t kMaxKeyBindingsBytes = 16 * 1024;
inline constexpr size_t kMaxKeyBindingsLine = 200;

// Reads the bytes of a bindings file: lines "GAMEKEY=KEY" (blanks around either side and
// letter case do not matter), empty lines and comments after ";" or "#". Returns false for a
// damaged file (an unknown name, a line that is neither, a game key or a key named twice, a
// file or line over its limit) with `error` saying what and where; `bindings` is then left
// with every key doing its own work.
bool ParseKeyBindings(std::string_view bytes, KeyBindings& bindings, std::string& error);

// The file written when there is none: every line a comment that explains and lists the keys.
std::string KeyBindingsTemplate();

}  // namespace platform
