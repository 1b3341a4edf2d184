#pragma once

// The world's state in one object: what the server told about the player's world and the
// values game code reads from it. It lives for the whole run; entering the game fills it and
// leaving empties it.

#include <cstdint>
#include <memory>
#include <optional>

#include "protocol/field_codecs.h"
#include "world/player_state.h"

// What the screen tint and tile overlay messages set; the game view reads them.
struct ScreenEffects {
  bool DebugOverlay = false;
  bool NightShade = false;
  bool ColourShift = false;
  int32_t Red = 0, Green = 0, Blue = 0;
};

class World {
 public:
  // The state-dependent field widths of the protocol.
  ProtocolWidths Widths;
  ScreenEffects Effects;
  // When the player's ping left (the chat command), for the server's answer.
  uint32_t PingSentAt = 0;

  // Set from the welcome until the game screen is left.
  bool InGame = false;
  PlayerValues Player;
  std::optional<MainCharacter> MainChar;
};
