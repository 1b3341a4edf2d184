#include "world/object.h"

#include <algorithm>

#include "world/map.h"
#include "world/picture_numbers.h"

ZO_Object::~ZO_Object() {
  Detach();
}

bool ZO_Object::SetPosition(ZO_Map* map, int32_t x, int32_t y) {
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
                    const TFontGlyphs* fonts) {
  Bubble.emplace(text, kind, frame_counter, fonts);
}

void ZO_Object::ShowSpellEffect(int32_t effect, bool reversed) {
  ZO_SpellAnimation animation;
  animation.Effect = effect;
  animation.Reversed = reversed;
  if (effect >= 0 && effect < pictures::kEffects) {
    animation.Lifetime = pictures::EffectFrameCount[static_cast<size_t>(effect)] *
                         pictures::EffectFrameTime[static_cast<size_t>(effect)];
  }
  SpellEffect = animation;
}

void ZO_Object::TakeDamage(int32_t amount, int32_t percent) {
  Damage.TakeDamage(amount, percent);
  if (percent == -1 && Type == OT_NPC) {
    Dying = true;
    DeathCount = 0;
  }
}

void ZO_Object::AgeOverlays(uint32_t frame_counter) {
  Damage.Age();
  if (SpellEffect && ++SpellEffect->Age >= SpellEffect->Lifetime) SpellEffect.reset();
  if (Bubble && frame_counter - Bubble->CreatedAt > Bubble->Lifetime) Bubble.reset();
}
