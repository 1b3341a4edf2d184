#pragma once

// The spell effect and the emote an object shows for a moment: which frame they are on as they
// age, and where they go over the rectangle the object was just drawn in. Effects stand on
// the object, are centred on it or fall onto it from above, landing on their last frame.

#include <cstdint>
#include <optional>

class TCanvasPort;
class TPictureTables;

inline constexpr int32_t kEmoteUpdates = 4;  // four frames of one update each

struct ZO_SpellAnimation {
  int32_t Effect = 0;
  int32_t Age = 0;       // updates shown
  int32_t Lifetime = 0;  // updates; 0 for an effect without frames
  bool Reversed = false;

  // The frame to show now; none for an effect without frames.
  std::optional<int32_t> Frame() const;
};

struct ZO_Emoticon {
  int32_t Index = 0;
  int32_t Age = 0;
  int32_t Lifetime = kEmoteUpdates;

  std::optional<int32_t> Frame() const;
};

// A new effect, running for its frame count times its frame time; none for a number outside
// the effect table.
std::optional<ZO_SpellAnimation> StartSpellAnimation(int32_t effect, bool reversed);
std::optional<ZO_Emoticon> StartEmoticon(int32_t index);

// One update older; false once it has run its time and is to be removed.
bool AgeOverlay(ZO_SpellAnimation& animation);
bool AgeOverlay(ZO_Emoticon& emote);

// The screen rectangle the owner was drawn in, and whether it is a player character (effects
// stand on a player's feet, below its body rectangle).
struct OverlayOwner {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool Player = false;
};

// Where a picture of w x h pixels goes, and how translucent it is drawn.
struct OverlayPlace {
  int32_t X = 0, Y = 0;
  uint8_t Translucency = 0;
};
OverlayPlace PlaceSpellEffect(const ZO_SpellAnimation& animation, const OverlayOwner& owner,
                              int32_t width, int32_t height);
OverlayPlace PlaceEmote(const OverlayOwner& owner, int32_t width, int32_t height);

// Whether the effect is drawn after its owner rather than before it.
bool DrawnInFront(const ZO_SpellAnimation& animation);

// Draw the current frame over the owner; a frame the tables lack draws nothing.
void DrawSpellAnimation(TCanvasPort* port, const TPictureTables& pictures,
                        const ZO_SpellAnimation& animation, const OverlayOwner& owner);
void DrawEmoticon(TCanvasPort* port, const TPictureTables& pictures, const ZO_Emoticon& emote,
                  const OverlayOwner& owner);
