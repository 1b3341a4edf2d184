/*
 * Works out which frame a spell effect or emote shows as it ages, and where it goes over the
 * rectangle its owner was drawn in. StartSpellAnimation and StartEmoticon set the lifetime, and
 * AgeOverlay counts updates up to it. Frame maps the age to a frame. The draw functions fetch that
 * frame's picture and pass its size to PlaceSpellEffect or PlaceEmote, then draw it with the
 * returned translucency.
 */
#include "world/effect_overlays.h"

#include "data/effect_table.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "world/picture_numbers.h"
#include "world/picture_tables.h"

// These tie the effect and emote tables to the picture counts, so one range check serves both.
static_assert(kEffectCount == pictures::kEffects);
static_assert(kEmoteCount == pictures::kEmotes);

namespace {

constexpr int32_t kSinkingEffect = 13;
constexpr int32_t kSinkPixels = 10;
constexpr int32_t kFaintEffect = 32;
constexpr uint8_t kFaintTranslucency = 80;
constexpr uint8_t kEmoteTranslucency = 60;
// A player's body rectangle ends above its feet: standing effects put their bottom here.
constexpr int32_t kPlayerFeet = 75;
constexpr int32_t kEmoteOverlap = 10;

size_t Index(int32_t effect) {
  return static_cast<size_t>(effect);
}

void DrawPicture(TCanvasPort* port, TSpriteBitmap* picture, const OverlayPlace& place) {
  if (picture == nullptr) return;
  TSprite sprite(port);
  sprite.SetBitmap(picture, false);
  sprite.Translucency = place.Translucency;
  sprite.Draw(place.X, place.Y);
}

}  // namespace

std::optional<int32_t> ZO_SpellAnimation::Frame() const {
  if (!IsEffectNumber(Effect)) return std::nullopt;
  const int32_t time = pictures::EffectFrameTime[Index(Effect)];
  const int32_t count = pictures::EffectFrameCount[Index(Effect)];
  if (time <= 0 || count <= 0 || Age < 0) return std::nullopt;
  // Each frame lasts `time` updates, and reversed counts down from the last one. With count 5,
  // time 2 and Age 3, the frame is 1, or 3 reversed; Age 10 gives none.
  const int32_t shown = Age / time;
  const int32_t frame = Reversed ? count - shown - 1 : shown;
  if (frame < 0 || frame >= count) return std::nullopt;
  return frame;
}

std::optional<int32_t> ZO_Emoticon::Frame() const {
  if (Age < 0 || Age >= pictures::kEmoteFrames) return std::nullopt;
  return Age;
}

std::optional<ZO_SpellAnimation> StartSpellAnimation(int32_t effect, bool reversed) {
  if (!IsEffectNumber(effect)) return std::nullopt;
  ZO_SpellAnimation animation;
  animation.Effect = effect;
  animation.Reversed = reversed;
  // Five frames of two updates give 10, so AgeOverlay turns false when Age reaches 10, just after
  // the last frame.
  animation.Lifetime =
      pictures::EffectFrameCount[Index(effect)] * pictures::EffectFrameTime[Index(effect)];
  return animation;
}

std::optional<ZO_Emoticon> StartEmoticon(int32_t index) {
  if (!IsEmoteNumber(index)) return std::nullopt;
  ZO_Emoticon emote;
  emote.Index = index;
  return emote;
}

bool AgeOverlay(ZO_SpellAnimation& animation) {
  // Age is raised before the test, so a Lifetime of 0 or 1 ends on the first call.
  return ++animation.Age < animation.Lifetime;
}

bool AgeOverlay(ZO_Emoticon& emote) {
  return ++emote.Age < emote.Lifetime;
}

bool DrawnInFront(const ZO_SpellAnimation& animation) {
  return IsEffectNumber(animation.Effect) && EffectInFront[Index(animation.Effect)] != 0;
}

OverlayPlace PlaceSpellEffect(const ZO_SpellAnimation& animation, const OverlayOwner& owner,
                              int32_t width, int32_t height) {
  const int32_t effect = animation.Effect;
  OverlayPlace place;
  place.X = owner.X + owner.Width / 2 - width / 2;
  if (EffectStands(effect)) {
    // Standing effects put their bottom on a player's feet line or on the bottom of any other
    // owner's rectangle; other effects are centred both ways.
    const int32_t bottom = owner.Player ? owner.Y + kPlayerFeet : owner.Y + owner.Height;
    place.Y = bottom - height;
  } else {
    place.Y = owner.Y + owner.Height / 2 - height / 2;
  }
  // The sinking effect is moved 10 pixels down from either placement.
  if (effect == kSinkingEffect) place.Y += kSinkPixels;
  if (effect == kFaintEffect) place.Translucency = kFaintTranslucency;
  if (EffectFallsOn(effect)) {
    // Frames still to come lift it; the last one is on the ground.
    place.Y -= EffectFalls[Index(effect)] * (animation.Lifetime - animation.Age - 1);
  }
  return place;
}

OverlayPlace PlaceEmote(const OverlayOwner& owner, int32_t width, int32_t height) {
  OverlayPlace place;
  place.X = owner.X + owner.Width / 2 - width / 2;
  // The emote sits above the owner, its bottom 10 pixels inside the top of the rectangle.
  place.Y = owner.Y - height + kEmoteOverlap;
  place.Translucency = kEmoteTranslucency;
  return place;
}

void DrawSpellAnimation(TCanvasPort* port, const TPictureTables& pictures,
                        const ZO_SpellAnimation& animation, const OverlayOwner& owner) {
  // Nothing is drawn once the age is past the frames, or when the effect has none.
  const std::optional<int32_t> frame = animation.Frame();
  if (!frame) return;
  TSpriteBitmap* picture = pictures.EffectPictures(animation.Effect, *frame);
  if (picture == nullptr) return;
  DrawPicture(port, picture, PlaceSpellEffect(animation, owner, picture->Width, picture->Height));
}

void DrawEmoticon(TCanvasPort* port, const TPictureTables& pictures, const ZO_Emoticon& emote,
                  const OverlayOwner& owner) {
  const std::optional<int32_t> frame = emote.Frame();
  if (!frame) return;
  TSpriteBitmap* picture = pictures.EmoteFrames(emote.Index, *frame);
  if (picture == nullptr) return;
  DrawPicture(port, picture, PlaceEmote(owner, picture->Width, picture->Height));
}
