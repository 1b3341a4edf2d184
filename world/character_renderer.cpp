/*
 * Turns an appearance record into an ordered list of placed picture layers and draws them.
 * PlanCharacter clamps a copy of the record, picks each layer's picture by gender, facing and
 * pose, and pushes the layers back to front together with the body and the hit-box corner.
 * CharacterRenderer either hands an NPC-shaped character to the art's NPC callback or draws the
 * plan. When the helmet asks for it, it first cuts private copies of the main hair and the helmet.
 * MakeCharacterPreview wraps the renderer as a preview callback.
 */
#include "world/character_renderer.h"

#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "world/character_look.h"
#include "world/character_placement.h"
#include "world/picture_tables.h"

namespace {

// The pictures of one gender: the first table of each pair for gender 1, the second for 0.
struct GenderPictures {
  const TPictureTables& t;
  int32_t set;  // 1 - gender

  // Set 0 (gender 1) takes the first-named table of each pair, and set 1 takes the second.
  TSpriteBitmap* Armour(int32_t g, int32_t f, bool m) const {
    return set == 0 ? t.ArmourFramesA(g, f, m) : t.ArmourFramesB(g, f, m);
  }
  TSpriteBitmap* Boots(int32_t g, int32_t f, bool m) const {
    return set == 0 ? t.Group12Frames(g, f, m) : t.Group11Frames(g, f, m);
  }
  TSpriteBitmap* Helmet(int32_t g, int32_t v, bool m) const {
    return set == 0 ? t.Group16Views(g, v, m) : t.Group15Views(g, v, m);
  }
  TSpriteBitmap* Weapon(int32_t g, int32_t f, bool m) const {
    return set == 0 ? t.Group18Frames(g, f, m) : t.Group17Frames(g, f, m);
  }
  TSpriteBitmap* Shield(int32_t g, int32_t f, bool m) const {
    return set == 0 ? t.Group20Frames(g, f, m) : t.Group19Frames(g, f, m);
  }
};

HelmetCut CutFor(int32_t helmet) {
  // The order of the tests matters: a helmet that lets no hair through wins over the other two
  // tests.
  if (!HairUnderHelmet(helmet)) return HelmetCut::kNoHair;
  if (HairOverHelmet(helmet)) return HelmetCut::kHairOver;
  if (HelmetKeepsHair(helmet)) return HelmetCut::kUncut;
  return HelmetCut::kHairInWindows;
}

}  // namespace

CharacterPlan PlanCharacter(const TPictureTables& pictures, int32_t x, int32_t y,
                            const VPlayerInformation& record) {
  // Works on a clamped copy, so the caller's record is left as it was.
  VPlayerInformation look = record;
  ClampAppearance(look);
  const int32_t gender = look.Gender, dir = look.Direction, pose = look.Frame;
  const bool back = !FacesViewer(dir), mirrored = IsMirrored(dir), front = !back;
  // Facing away selects the second half of each sheet pair.
  const int32_t half = back ? 1 : 0;
  const GenderPictures p{pictures, 1 - gender};

  CharacterPlan plan;
  TSpriteBitmap* body = pictures.BodyFrames(p.set, look.Skin, mirrored, pose, half);
  // Without a body picture the plan stays empty, and CharacterRenderer then neither sets the hit
  // sprite nor draws.
  if (body == nullptr) return plan;

  // The body's corner; one skin stands a pixel aside in the casting pose while hair and
  // armour keep their place.
  const LayerOffset b = PlacementOf(gender, dir, pose, LayerColumn::kBody);
  const int32_t aside = look.Skin == 5 && pose == 5 ? (mirrored ? 1 : -1) : 0;
  // The body is anchored at its bottom centre and then shifted. With x 100, width 40 and Dx 0, fx
  // = 100 - 20 + 32 = 112; with y 200, height 60 and Dy 0, fy = 161.
  const int32_t fx = x - body->Width / 2 + 32 + b.Dx + aside;
  const int32_t fy = y - body->Height + 21 + b.Dy;
  auto at = [&](LayerColumn column, int32_t& lx, int32_t& ly) {
    const LayerOffset o = PlacementOf(gender, dir, pose, column);
    lx = fx + o.Dx;
    ly = fy + o.Dy;
    // Hair and armour undo the skin shift, so they stay in place while the body moves.
    if (column == LayerColumn::kHair || column == LayerColumn::kArmour) lx -= aside;
    if (column == LayerColumn::kFace && gender == 1 && look.Skin == 6) ++lx;
    return o.Drawn;
  };
  auto add = [&](CharacterLayer layer, LayerColumn column, TSpriteBitmap* picture) {
    int32_t lx = 0, ly = 0;
    // A missing picture, or a layer not drawn in this pose, is skipped without a trace.
    if (picture != nullptr && at(column, lx, ly)) plan.Layers.push_back({layer, picture, lx, ly});
  };

  plan.Body = body;
  plan.HitX = fx;
  // The hit box keeps the body's left edge, but its top is offset by the hair column's Dy rather
  // than the body's.
  plan.HitY = fy + PlacementOf(gender, dir, pose, LayerColumn::kHair).Dy;

  auto hair = [&](int32_t layer) {
    return pictures.HairFrames(p.set, look.HairStyle, look.HairColour, half, mirrored, layer);
  };
  const bool has_helmet = look.HelmetGraphic != kNoWornGraphic &&
                          p.Helmet(look.HelmetGraphic, HelmetView(back), mirrored) != nullptr;
  plan.Helmet = has_helmet ? CutFor(look.HelmetGraphic) : HelmetCut::kNoHelmet;
  // The second hair layer appears only when there is no helmet or the helmet lets hair show.
  const bool hair_shows = !has_helmet || HairUnderHelmet(look.HelmetGraphic);

  // Pose 9 shows no shield and no back item.
  const bool has_shield = look.ShieldGraphic != kNoWornGraphic && pose != 9;
  const bool on_back = has_shield && WornOnBack(look.ShieldGraphic);
  TSpriteBitmap* back_item = nullptr;
  if (on_back) {
    const FrameChoice f = BackItemFrame(pose, dir);
    back_item = p.Shield(look.ShieldGraphic, f.Frame, f.Mirrored);
  }
  TSpriteBitmap* weapon = nullptr;
  if (look.WeaponGraphic != kNoWornGraphic && WeaponShown(pose)) {
    weapon = p.Weapon(look.WeaponGraphic, WeaponFrame(pose, back), mirrored);
  }

  // Layers are pushed in draw order, back to front. Facing the viewer, the back item and the
  // second hair come first; facing away, the second hair follows the armour and the back item
  // follows the helmet.
  if (on_back && front) add(CharacterLayer::kBackItem, LayerColumn::kBack, back_item);
  if (front && hair_shows) add(CharacterLayer::kSecondHair, LayerColumn::kHair, hair(1));
  // The weapon goes behind the body except in pose 7 facing the viewer, where it is pushed last.
  if (!WeaponInFront(pose, dir)) add(CharacterLayer::kWeapon, LayerColumn::kWeapon, weapon);
  plan.Layers.push_back({CharacterLayer::kBody, body, fx, fy});
  if (look.Expression >= 0) {
    add(CharacterLayer::kFace, LayerColumn::kFace,
        pictures.ExpressionCells(p.set, look.Skin, dir == 3, look.Expression));
  }
  if (look.BootsGraphic != kNoWornGraphic) {
    add(CharacterLayer::kBoots, LayerColumn::kBoots,
        p.Boots(look.BootsGraphic, BootsFrame(pose, back), mirrored));
  }
  if (look.ArmourGraphic != kNoWornGraphic) {
    add(CharacterLayer::kArmour, LayerColumn::kArmour,
        p.Armour(look.ArmourGraphic, ArmourFrame(pose, back), mirrored));
  }
  if (back && hair_shows) add(CharacterLayer::kSecondHair, LayerColumn::kHair, hair(1));

  TSpriteBitmap* helmet =
      has_helmet ? p.Helmet(look.HelmetGraphic, HelmetView(back), mirrored) : nullptr;
  switch (plan.Helmet) {
    case HelmetCut::kNoHelmet:
      add(CharacterLayer::kMainHair, LayerColumn::kHair, hair(0));
      break;
    case HelmetCut::kNoHair:
      add(CharacterLayer::kHelmet, LayerColumn::kHelmet, helmet);
      break;
    case HelmetCut::kHairOver:
      add(CharacterLayer::kMainHair, LayerColumn::kHair, hair(0));
      add(CharacterLayer::kHelmet, LayerColumn::kHelmet, helmet);
      // There are two main-hair entries, one under the helmet and one over it, and both draw the
      // same hair copy.
      add(CharacterLayer::kMainHair, LayerColumn::kHair, hair(0));
      break;
    case HelmetCut::kHairInWindows:
    case HelmetCut::kUncut:
      add(CharacterLayer::kMainHair, LayerColumn::kHair, hair(0));
      add(CharacterLayer::kHelmet, LayerColumn::kHelmet, helmet);
      break;
  }

  if (has_shield) {
    if (!on_back) {
      add(CharacterLayer::kShield, LayerColumn::kShield,
          p.Shield(look.ShieldGraphic, ShieldFrame(pose, back), mirrored));
    } else if (back) {
      add(CharacterLayer::kBackItem, LayerColumn::kBack, back_item);
    }
  }
  // The weapon that was held back for pose 7 facing the viewer goes on top of everything.
  if (WeaponInFront(pose, dir)) add(CharacterLayer::kWeapon, LayerColumn::kWeapon, weapon);
  return plan;
}

namespace {

// Returns the first entry of that layer; with kHairOver that is the lower of the two main-hair
// entries.
const PlacedLayer* Find(const CharacterPlan& plan, CharacterLayer layer) {
  for (const PlacedLayer& placed : plan.Layers)
    if (placed.Layer == layer) return &placed;
  return nullptr;
}

// Cuts the private copies of the main hair and the helmet so that they combine as `cut` asks.
void CutHairAndHelmet(HelmetCut cut, TSprite& hair, const PlacedLayer* hair_at, TSprite& helmet,
                      const PlacedLayer& helmet_at) {
  // For kHairInWindows, each helmet pixel that is not a window erases the hair pixel under it,
  // mapping through both corners. Example: a helmet at (120, 150) and hair at (118, 148) map
  // helmet pixel (3, 4) to hair pixel (5, 6), so the hair is left only in the windows.
  for (int32_t j = 0; j < helmet.Height; ++j) {
    for (int32_t i = 0; i < helmet.Width; ++i) {
      // Window-coloured helmet pixels become transparent in every cutting mode, so whatever lies
      // beneath the helmet shows through them.
      if (helmet.GetPixel(i, j) == kHairWindowColour) {
        helmet.SetPixel(i, j, helmet.ColourKey);
      } else if (cut == HelmetCut::kHairInWindows && hair_at != nullptr) {
        // The hair pixel under this helmet pixel, if the hair has one there.
        hair.SetPixel(helmet_at.X + i - hair_at->X, helmet_at.Y + j - hair_at->Y, hair.ColourKey);
      }
    }
  }
}

}  // namespace

void CharacterRenderer(const CharacterArt& art, int32_t x, int32_t y,
                       const VPlayerInformation& record, TSprite* hit) {
  // The raw record is tested first, so an ordinary character skips the copy; a shape that clamping
  // rejects falls through to normal drawing.
  if (record.Shape != -1) {
    VPlayerInformation look = record;
    ClampAppearance(look);
    if (look.Shape != -1) {
      if (art.DrawNPC)
        art.DrawNPC(x, y, look.Shape, look.Direction, NPCFrameOfPose(look.Frame), hit);
      // Returns even without an NPC callback, so an NPC-shaped character is never drawn from the
      // player pictures.
      return;
    }
  }
  if (art.Pictures == nullptr) return;
  const CharacterPlan plan = PlanCharacter(*art.Pictures, x, y, record);
  // The hit sprite is set before the port check, so hit testing works even when nothing is drawn.
  if (hit != nullptr && plan.Body != nullptr) {
    hit->SetBitmap(plan.Body, false);
    hit->X = plan.HitX;
    hit->Y = plan.HitY;
  }
  if (art.Port == nullptr || plan.Body == nullptr) return;

  // Hair and helmet are drawn from private copies when the helmet cuts them.
  TSprite hair(art.Port), helmet(art.Port);
  const PlacedLayer* hair_at = Find(plan, CharacterLayer::kMainHair);
  const PlacedLayer* helmet_at = Find(plan, CharacterLayer::kHelmet);
  // Nothing is cut for kUncut helmets or when the plan has no helmet.
  const bool cutting = helmet_at != nullptr && plan.Helmet != HelmetCut::kUncut;
  if (hair_at != nullptr) hair.SetBitmap(hair_at->Picture, cutting);
  if (helmet_at != nullptr) {
    helmet.SetBitmap(helmet_at->Picture, cutting);
    if (cutting) CutHairAndHelmet(plan.Helmet, hair, hair_at, helmet, *helmet_at);
  }

  TSprite layer(art.Port);
  // Main hair and helmet entries use the prepared sprites; every other layer reuses one sprite,
  // bound to each picture in turn.
  for (const PlacedLayer& placed : plan.Layers) {
    if (placed.Layer == CharacterLayer::kMainHair) {
      hair.Draw(placed.X, placed.Y);
    } else if (placed.Layer == CharacterLayer::kHelmet) {
      helmet.Draw(placed.X, placed.Y);
    } else {
      layer.SetBitmap(placed.Picture, false);
      layer.Draw(placed.X, placed.Y);
    }
  }
}

CharacterPreview MakeCharacterPreview(TCanvasPort* port, const TPictureTables* pictures) {
  // The port and the picture tables are captured as raw pointers, so they must outlive the
  // callback. Previews pass no hit sprite.
  return [port, pictures](const VPlayerInformation& record, int32_t x, int32_t y) {
    CharacterRenderer({port, pictures, {}}, x, y, record, nullptr);
  };
}
