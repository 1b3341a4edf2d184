// How characters, NPCs and ground items are drawn for a camera, with what they carry: a spell
// effect behind or in front of them, damage numbers, the HP bar and an emote.

#include "data/npc_table.h"
#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "world/character_renderer.h"
#include "world/effect_overlays.h"
#include "world/ground_item.h"
#include "world/npc.h"
#include "world/object_painter.h"
#include "world/pc.h"
#include "world/picture_tables.h"

namespace {

// Effect number that, running reversed, hides another player while its Age is below 4.
constexpr int32_t kFadeEffect = 5;
// Another player stops being drawn once its DeathCount reaches this.
constexpr int32_t kHiddenDeathCount = 4;
constexpr uint8_t kGhostTranslucency = 180;

// The rectangle of the object's last draw, which its overlays are placed on.
OverlayOwner OwnerOf(const ZO_Object& object) {
  // The flag tells the overlay code that the owner is a player character.
  return {static_cast<int32_t>(object.Sprite.X), static_cast<int32_t>(object.Sprite.Y),
          object.Sprite.Width, object.Sprite.Height, object.Type == OT_PC};
}

uint8_t NPCTranslucency(const ZO_NPC& npc) {
  // Translucency rises with DeathCount: 4 gives 4 * 255 / 8 = 127, and from 8 on the cap of 255
  // holds. Kinds 72 and 76 always use kGhostTranslucency, kind 191 uses it only while attacking
  // and 255 otherwise, and every other kind gets 0.
  if (npc.Dying) return static_cast<uint8_t>(std::min(npc.DeathCount * 255 / 8, 255));
  if (npc.Kind == 72 || npc.Kind == 76) return kGhostTranslucency;
  if (npc.Kind == 191) return npc.Attacking ? kGhostTranslucency : 255;
  return 0;
}

}  // namespace

void ZO_Object::DrawOverlays(ObjectPainter& painter) {
  // Without picture tables no overlay is drawn.
  if (painter.Pictures == nullptr) return;
  const bool npc = Type == OT_NPC;
  const int32_t centre = static_cast<int32_t>(Sprite.X) + Sprite.Width / 2;
  const int32_t top = static_cast<int32_t>(Sprite.Y);
  if (Damage.HPBar) {
    // Placed from the centre of the last drawn rectangle: the bar starts 20 pixels left of it, 8
    // pixels above the top for NPCs and 2 for the others.
    DrawHPBar(painter.Port, *painter.Pictures, centre - 20, top - (npc ? 8 : 2),
              Damage.HPBar->Percent);
  }
  for (const ZO_DamageNumber& number : Damage.Numbers) {
    // Each number climbs 3 pixels per age: an NPC's number at Age 4 sits at top - 12 - 20 = top -
    // 32.
    DrawDamageText(painter.Port, *painter.Pictures, centre, top - 3 * number.Age - (npc ? 20 : 14),
                   number.Value, number.Value2, number.DamageType);
  }
}

void ZO_Object::DrawSpellEffect(ObjectPainter& painter, bool in_front) {
  // Called twice per draw, once for each side; only the call whose side matches the effect draws
  // it.
  if (!SpellEffect || painter.Pictures == nullptr || DrawnInFront(*SpellEffect) != in_front) return;
  DrawSpellAnimation(painter.Port, *painter.Pictures, *SpellEffect, OwnerOf(*this));
}

void ZO_Object::DrawEmote(ObjectPainter& painter) {
  if (!Emote || painter.Pictures == nullptr) return;
  DrawEmoticon(painter.Port, *painter.Pictures, *Emote, OwnerOf(*this));
}

ScreenPoint ActorCorner(const ZO_Camera& camera, int32_t dx, int32_t dy, int32_t frame,
                        int32_t direction) {
  const ScreenPoint corner = TileCorner(camera, dx, dy);
  const ScreenPoint own = StepOffset(frame, direction);
  // The actor's own step offset is taken off the corner of its drawing tile, so the picture shifts
  // as the walk frame advances.
  return {corner.X - own.X, corner.Y - own.Y};
}

bool HasIdlePose(const TPictureTables& pictures, int32_t npc) {
  const ZO_NPCData* entry = FindNPC(npc);
  // A standing pose means direction row 0 has a picture for frame 1.
  return entry != nullptr && pictures.NPCFrames(entry->Graphic, 0, 1) != nullptr;
}

bool PlaceNPC(const ObjectPainter& painter, int32_t x, int32_t y, int32_t npc, int32_t direction,
              int32_t frame, TSprite& hit) {
  // Directions 1..4 pick picture rows 0..3.
  if (painter.Pictures == nullptr || direction < 1 || direction > 4) return false;
  const ZO_NPCData* entry = FindNPC(npc);
  if (entry == nullptr) return false;
  TSpriteBitmap* picture = painter.Pictures->NPCFrames(entry->Graphic, direction - 1, frame);
  if (picture == nullptr) return false;
  hit.Port = painter.Port;
  hit.HasPort = painter.Port != nullptr;
  hit.SetBitmap(picture, false);
  // Centred across on x + 32; pictures up to 32 pixels tall are centred on y + 16, taller ones
  // stand with their bottom on y + 32 (height 48 gives y - 16).
  hit.X = x + 32 - hit.Width / 2;
  hit.Y = hit.Height <= 32 ? y + 16 - hit.Height / 2 : y + 32 - hit.Height;
  return true;
}

void NPCRenderer(const ObjectPainter& painter, int32_t x, int32_t y, int32_t npc, int32_t direction,
                 int32_t frame, TSprite& hit) {
  // The draw uses the place PlaceNPC has just set; a failed placement draws nothing.
  if (PlaceNPC(painter, x, y, npc, direction, frame, hit)) hit.Draw(hit.X, hit.Y);
}

void ZO_PC::Draw(ObjectPainter& painter) {
  // The main character stays on the camera tile corner; only other players are placed from
  // DrawX/DrawY, with the walk frame used only mid-step.
  ScreenPoint corner{kCameraTileLeft, kCameraTileTop};
  // Another player appearing through the fade, or far into dying, is not drawn; what it
  // carries is.
  bool hidden = false;
  if (!IsMain) {
    hidden = (SpellEffect && SpellEffect->Effect == kFadeEffect && SpellEffect->Reversed &&
              SpellEffect->Age < 4) ||
             (Dying && DeathCount >= kHiddenDeathCount);
    corner = ActorCorner(painter.Camera, DrawX, DrawY, Walking ? Look.Frame : 0, Look.Direction);
  }
  CharacterArt art;
  art.Port = painter.Port;
  art.Pictures = painter.Pictures;
  art.DrawNPC = [&painter](int32_t x, int32_t y, int32_t npc, int32_t direction, int32_t frame,
                           TSprite* hit) {
    if (hit != nullptr) NPCRenderer(painter, x, y, npc, direction, frame, *hit);
  };
  Sprite.Port = painter.Port;
  Sprite.HasPort = painter.Port != nullptr;
  // A hidden character or an effect behind it needs this draw's rectangle before anything is
  // painted; this pass, with no port and an NPC callback that only places, updates Sprite, so the
  // behind-effect and overlays do not use the previous draw's place.
  if (hidden || (SpellEffect && !DrawnInFront(*SpellEffect))) {
    // This draw's place first, for what goes behind the character or instead of it.
    CharacterArt place = art;
    place.Port = nullptr;
    place.DrawNPC = [&painter](int32_t x, int32_t y, int32_t npc, int32_t direction, int32_t frame,
                               TSprite* hit) {
      if (hit != nullptr) PlaceNPC(painter, x, y, npc, direction, frame, *hit);
    };
    CharacterRenderer(place, corner.X, corner.Y, Look, &Sprite);
  }
  // This order sets the layers: behind-effect, character, HP bar and numbers, front effect, emote.
  DrawSpellEffect(painter, false);
  if (!hidden) CharacterRenderer(art, corner.X, corner.Y, Look, &Sprite);
  DrawOverlays(painter);
  DrawSpellEffect(painter, true);
  DrawEmote(painter);
}

void ZO_NPC::Draw(ObjectPainter& painter) {
  const ScreenPoint corner =
      ActorCorner(painter.Camera, DrawX, DrawY, Walking ? Frame - 1 : 0, Direction);
  const bool placed = PlaceNPC(painter, corner.X, corner.Y, Kind, Direction, Frame, Sprite);
  DrawSpellEffect(painter, false);
  if (placed) {
    // The translucency applies to this draw only and is reset, so later uses of the sprite are
    // drawn with 0.
    Sprite.Translucency = NPCTranslucency(*this);
    Sprite.Draw(Sprite.X, Sprite.Y);
    Sprite.Translucency = 0;
  }
  if (Bubble) {
    // Centred over the NPC, its bottom 10 pixels above the NPC's top.
    Bubble->Draw(painter.Port, painter.Fonts,
                 static_cast<int32_t>(Sprite.X) + Sprite.Width / 2 - Bubble->Width() / 2,
                 static_cast<int32_t>(Sprite.Y) - 10 - Bubble->Height());
  }
  DrawOverlays(painter);
  DrawSpellEffect(painter, true);
  DrawEmote(painter);
}

void ZO_PC::DrawBubble(TCanvasPort* port, TFontGlyphs* fonts) {
  if (!Bubble) return;
  int32_t x = static_cast<int32_t>(Sprite.X) + 10 - Bubble->Width() / 2;
  int32_t y = static_cast<int32_t>(Sprite.Y) + 5 - Bubble->Height();
  // Other players get the bubble centred 10 pixels right of the sprite's left edge, its bottom 5
  // pixels below the sprite's top; the main character standing uses a fixed screen point, centred
  // at 320 with its bottom at 130.
  if (IsMain && !Seated) {
    x = 320 - Bubble->Width() / 2;
    y = 130 - Bubble->Height();
  }
  Bubble->Draw(port, fonts, x, y);
}

void ZO_Item::Draw(ObjectPainter& painter) {
  // Items do not walk: they are drawn from their own tile, centred on the tile image, with no
  // drawing tile or step offset.
  if (painter.Pictures == nullptr) return;
  TSpriteBitmap* picture = painter.Pictures->ItemPictures(ItemType, 0);
  if (picture == nullptr) return;
  const ScreenPoint corner = TileCorner(painter.Camera, Pos().X, Pos().Y);
  Sprite.Port = painter.Port;
  Sprite.HasPort = painter.Port != nullptr;
  Sprite.SetBitmap(picture, false);
  Sprite.X = corner.X + kTileImageWidth / 2 - Sprite.Width / 2;
  Sprite.Y = corner.Y + kTileImageHeight / 2 - Sprite.Height / 2;
  DrawSpellEffect(painter, false);
  Sprite.Draw(Sprite.X, Sprite.Y);
  DrawOverlays(painter);
  DrawSpellEffect(painter, true);
  DrawEmote(painter);
}
