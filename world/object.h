#pragma once

// The base of everything that stands on a map tile: its type code, its position, its screen
// rectangle after the last draw and the short-lived things it carries (speech, damage numbers,
// a running spell effect and emote). The moving kinds (characters, NPCs, items) build on it in
// world/pc.h, world/npc.h and world/ground_item.h; the map's own scenery and wall parts are in
// world/map_object.h.

#include <cstdint>
#include <optional>
#include <string>

#include "library/sprite.h"
#include "world/damage_overlays.h"
#include "world/effect_overlays.h"
#include "world/speech_bubble.h"

class ZO_Map;
class ZO_Map_Tile;
class ZO_ActorHost;
class TFontGlyphs;
struct ObjectPainter;

// Object type codes (the Type field).
enum : uint8_t {
  OT_OBJECT = 1,
  OT_ITEM = 3,
  OT_NPC = 4,
  OT_PC = 5,
  OT_SCENERY = 6,
  OT_WALL = 7,
};

struct ZO_Position {
  ZO_Map* Map = nullptr;  // none: the object stands on no map
  int16_t X = 0, Y = 0;
};

// An object on a map is in exactly the Objects list of its tile. The position changes only
// through SetPosition, which keeps that true; a map that is destroyed first detaches the
// objects still standing on it, so no object keeps a dangling map.
class ZO_Object {
 public:
  explicit ZO_Object(uint8_t type = OT_OBJECT, uint32_t created_at = 0)
      : Type(type), CreatedAt(created_at) {}
  // Leaves its tile.
  virtual ~ZO_Object();
  ZO_Object(const ZO_Object&) = delete;
  ZO_Object& operator=(const ZO_Object&) = delete;

  // The NPC table number of an NPC; -1 for every other kind. The map's object count leaves
  // out some NPC kinds.
  virtual int32_t NPCKind() const { return -1; }
  // Draws the object for the painter's camera; the map's scenery is drawn by the world pass.
  virtual void Draw(ObjectPainter&) {}
  // Every fifth pass. False when the object has finished (faded out) and is to be deleted.
  virtual bool Update(ZO_ActorHost&) { return true; }

  // Leaves the old tile and joins tile (x, y) of `map`; with no map, keeps (x, y) as the
  // coordinates of a detached object. A tile outside `map` changes nothing and gives false.
  bool SetPosition(ZO_Map* map, int32_t x, int32_t y);
  bool MoveBy(int16_t dx, int16_t dy) { return SetPosition(Pos_.Map, Pos_.X + dx, Pos_.Y + dy); }
  // Off the map, keeping the coordinates.
  void Detach() { SetPosition(nullptr, Pos_.X, Pos_.Y); }

  const ZO_Position& Pos() const { return Pos_; }
  // The tile it stands on, or none.
  ZO_Map_Tile* Tile() const;

  // Replaces the speech bubble; longer texts stay longer. Without fonts the text is kept but
  // nothing can be drawn.
  void Say(const std::string& text, int32_t kind, uint32_t frame_counter, TFontGlyphs* fonts);
  // Replaces the running effect; an effect without frames runs for no time. The sound the
  // effect starts is for the caller to play. A number outside the effect table changes
  // nothing.
  [[nodiscard]] std::optional<int32_t> ShowSpellEffect(int32_t effect, bool reversed);
  // Replaces the running emote; false (nothing changed) for a number outside the emotes.
  virtual bool ShowEmote(int32_t index);
  // The effect's, the emote's, the bubble's, the numbers' and the HP bar's ageing, shared by
  // every kind: ground items show effects as well.
  void AgeOverlays(uint32_t frame_counter);
  // A hit (a negative amount heals) and the health share after it; -1: killed, and an NPC
  // starts fading.
  void TakeDamage(int32_t amount, int32_t percent);
  // The HP bar, then the numbers, over the object's last drawn place.
  void DrawOverlays(ObjectPainter& painter);
  // The running effect when it belongs on that side of the object, over the object's last
  // drawn place.
  void DrawSpellEffect(ObjectPainter& painter, bool in_front);
  void DrawEmote(ObjectPainter& painter);

  uint8_t Type;
  uint32_t CreatedAt = 0;
  // After each draw: the screen rectangle of the main image, for labels and hit tests.
  TSprite Sprite;
  bool Dying = false;
  int32_t DeathCount = 0;
  std::optional<ZO_SpeechBubble> Bubble;
  std::optional<ZO_SpellAnimation> SpellEffect;
  std::optional<ZO_Emoticon> Emote;
  ZO_DamageOverlays Damage;

 private:
  friend class ZO_Map;
  ZO_Position Pos_;
};

// Moving objects: other players, the player's own character and NPCs. The drawing position
// is the tile being left during a step.
class ZO_Actor : public ZO_Object {
 public:
  using ZO_Object::ZO_Object;

  int16_t DrawX = 0, DrawY = 0;
  bool Walking = false;
  bool Attacking = false;
  int32_t StepCount = 0;
  int32_t AttackCount = 0;

 protected:
  void DrawFromPosition() {
    DrawX = Pos().X;
    DrawY = Pos().Y;
  }
};
