// Music and sound effects the server asks for.

#include "game/dispatch/dispatcher.h"
#include "library/number_utils.h"
#include "protocol/messages.h"
#include "ui/toolkit.h"

namespace replies {

bool Music(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t set = p.ReadBits(8);
  const uint32_t number = p.ReadBits(8);
  if (p.Exhausted()) return false;
  // Number 0 stops the music by passing an empty file name.
  if (number == 0) {
    d.Game.PlayMusic("");
    return true;
  }
  static const char* const kSets[3] = {"mfx", "jbox", "oth"};
  // Set 1 with number 7 builds "jbox" + ZeroPad(7, 3) + ".mid"; a set past 2 gets no prefix.
  const std::string name = set < 3 ? kSets[set] : "";
  d.Game.PlayMusic(name + ZeroPad(number, 3) + ".mid");
  return true;
}

bool Sound(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const uint32_t set = p.ReadBits(2);
  const uint32_t number = p.ReadBits(8);
  if (p.Exhausted()) return false;
  // Only set 0 plays; the other three sets are read and handled without sound.
  if (set == 0) d.Game.Interface.PlaySound(static_cast<int32_t>(number));
  return true;
}

}  // namespace replies
