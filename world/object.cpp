/*
 * Keeps each object's entry in its tile's Objects list in step with its position, and starts and
 * ages what the object carries: speech bubble, spell effect, emote and damage numbers.
 */
#include "world/object.h"

#include <algorithm>

#include "data/effect_table.h"
#include "world/map.h"

ZO_Object::~ZO_Object() {
  // Leaving the tile on destruction keeps the tile's Objects list from holding a pointer to a
  // deleted object.
  Detach();
}

bool ZO_Object::SetPosition(ZO_Map* map, int32_t x, int32_t y) {
  // Checked before leaving the old tile, so a refused move leaves the object exactly where it was.
  if (map != nullptr && !map->IsInMap(x, y)) return false;
  if (ZO_Map_Tile* old = Tile()) std::erase(old->Objects, this);
  Pos_.Map = map;
  Pos_.X = static_cast<int16_t>(x);
  Pos_.Y = static_cast<int16_t>(y);
  if (ZO_Map_Tile* tile = Tile()) tile->Objects.push_back(this);
  return true;
}

ZO_Map_Tile* ZO_Object::Tile() const {
  return Pos_.Map != nullptr ? Pos_.Map->Tile(Pos_.X, Pos_.Y) : nullptr;
}

void ZO_Object::Say(const std::string& text, int32_t kind, uint32_t frame_counter,
                    TFontGlyphs* fonts) {
  Bubble.emplace(text, kind, frame_counter, fonts);
}

std::optional<int32_t> ZO_Object::ShowSpellEffect(int32_t effect, bool reversed) {
  std::optional<ZO_SpellAnimation> animation = StartSpellAnimation(effect, reversed);
  if (!animation) return std::nullopt;
  // The animation is kept even when the effect has no sound.
  SpellEffect = animation;
  const int32_t sound = EffectSound[static_cast<size_t>(effect)];
  if (sound == kNoEffectSound) return std::nullopt;
  return sound;
}

bool ZO_Object::ShowEmote(int32_t index) {
  std::optional<ZO_Emoticon> emote = StartEmoticon(index);
  if (!emote) return false;
  Emote = emote;
  return true;
}

void ZO_Object::TakeDamage(int32_t amount, int32_t percent) {
  Damage.TakeDamage(amount, percent);
  // Only NPCs start fading here; for other types the -1 share only reaches the damage overlays.
  if (percent == -1 && Type == OT_NPC) {
    Dying = true;
    DeathCount = 0;
  }
}

void ZO_Object::AgeOverlays(uint32_t frame_counter) {
  Damage.Age();
  if (SpellEffect && !AgeOverlay(*SpellEffect)) SpellEffect.reset();
  if (Emote && !AgeOverlay(*Emote)) Emote.reset();
  // Unsigned subtraction stays right across counter wrap-around: CreatedAt 4294967290 and a
  // counter of 10 give 16.
  if (Bubble && frame_counter - Bubble->CreatedAt > Bubble->Lifetime) Bubble.reset();
}
