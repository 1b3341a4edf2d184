// What the server sets for the drawn world: the tile overlay, the NPC id width, the tint.

#include "game/dispatch/dispatcher.h"
#include "library/frame_buffer.h"
#include "protocol/messages.h"
#include "world/world.h"

namespace replies {

bool TileOverlay(TDispatcher& d, ServerMessage& message) {
  // A read past the end shows only in Exhausted, so the world changes only after that check.
  const bool on = message.Payload->ReadBool();
  if (message.Payload->Exhausted()) return false;
  d.Game.State.Effects.DebugOverlay = on;
  RequestRedraw();
  return true;
}

bool NpcIdWidth(TDispatcher& d, ServerMessage& message) {
  // Five bits give widths 0 to 31.
  const uint32_t width = message.Payload->ReadBits(5);
  if (message.Payload->Exhausted()) return false;
  d.Game.State.Widths.CurrentNPCIDBits = static_cast<int32_t>(width);
  return true;
}

bool ScreenTint(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const bool night = p.ReadBool();
  const bool shift = p.ReadBool();
  int32_t offsets[3] = {0, 0, 0};
  if (shift) {
    // Nine bits give 0 to 511, so offsets run from -255 to 256; a raw 300 becomes 45. Without the
    // shift flag no offsets are read and the old Red, Green and Blue stay.
    for (int32_t& offset : offsets) offset = static_cast<int32_t>(p.ReadBits(9)) - 255;
  }
  // One check after all reads, so a short payload leaves every effect unchanged.
  if (p.Exhausted()) return false;
  ScreenEffects& effects = d.Game.State.Effects;
  effects.NightShade = night;
  effects.ColourShift = shift;
  if (shift) {
    effects.Red = offsets[0];
    effects.Green = offsets[1];
    effects.Blue = offsets[2];
  }
  RequestRedraw();
  return true;
}

}  // namespace replies
