#pragma once

// The world's state in one object: what the server told about the player's world and the
// values game code reads from it. It grows with the game (the player's character, the objects,
// the inventory, the current map).

#include <cstdint>

#include "protocol/field_codecs.h"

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
};
