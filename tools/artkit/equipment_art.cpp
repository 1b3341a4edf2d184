/*
 * Draws every frame of worn equipment for the figure's body sheets, shaped and coloured from the
 * name of the item that wears each graphic. MakeEquipmentArt walks each equipment group; for each
 * graphic, WornItemName finds the item's name once. Each frame then goes through the kind's pose
 * function to get a pose and a facing. LayerOrigin anchors a TAnchoredCanvas, PoseSkeleton gives
 * the joints, and words in the name (NameHas) pick the shapes while Material picks the colour.
 * Each drawer ends with Outline, and Item wraps the canvas into an ArtItem appended to `base`,
 * with the B group (sheet 1) drawn before the A group (sheet 0).
 */
#include "tools/artkit/equipment_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "data/item_table.h"
#include "tools/artkit/character_art.h"
#include "tools/artkit/figure.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

// A near-black marker colour, distinct from the kBlack background, so Helmet can find the pixels
// where hair may show and keep Outline from inking around them.
constexpr Rgb kHairWindow{8, 0, 0};

// The id is narrowed to uint16_t here, so every number passed in must fit 0..65535.
ArtItem Item(const TArtCanvas& canvas, uint16_t group, int32_t id, std::string purpose) {
  ArtItem item;
  item.Entry = canvas.ToEntry(group, static_cast<uint16_t>(id), "", kBlack);
  item.Compress = true;  // mostly transparent: they pack well
  item.Purpose = std::move(purpose);
  return item;
}

// The material an item's name suggests.
Rgb Material(std::string_view name, int32_t graphic) {
  struct Word {
    const char* word;
    Rgb colour;
  };
  static const Word kWords[] = {
      {"Gold", {225, 185, 60}},        {"Silver", {200, 205, 215}}, {"Iron", {130, 130, 140}},
      {"Steel", {170, 175, 190}},      {"Copper", {190, 110, 60}},  {"Bronze", {170, 120, 60}},
      {"Mithril", {170, 210, 235}},    {"Dragon", {60, 140, 80}},   {"Obsidian", {60, 50, 80}},
      {"Frost", {150, 210, 240}},      {"Ember", {230, 100, 40}},   {"Runed", {120, 100, 200}},
      {"Elven", {120, 190, 110}},      {"Dwarven", {150, 110, 80}}, {"Leather", {140, 95, 55}},
      {"Cloth", {190, 180, 150}},      {"Wood", {150, 105, 60}},    {"Ashen", {110, 105, 100}},
      {"Starforged", {240, 230, 150}}, {"Knight", {180, 185, 200}}, {"Bone", {225, 215, 190}},
      {"Robe", {90, 70, 150}},         {"Silk", {200, 80, 120}},    {"Chain", {150, 155, 165}}};
  // The first word in table order wins, and the match is case-sensitive: a name with both "Iron"
  // and "Leather" takes Iron's grey because Iron is listed first.
  for (const Word& w : kWords)
    if (NameHas(name, w.word)) return w.colour;
  // Otherwise a colour of its own for each graphic.
  TArtRandom r(static_cast<uint64_t>(graphic) * 7717u + 3);
  return {static_cast<uint8_t>(r.Range(70, 210)), static_cast<uint8_t>(r.Range(70, 210)),
          static_cast<uint8_t>(r.Range(70, 210))};
}

// ---- Armour ---------------------------------------------------------------------------------

// Armour frame -> pose and half (frames 0..21).
void ArmourPose(int32_t f, int32_t& pose, bool& back) {
  // Frames 0-1 stand; 2-9 walk poses 1..4, front for 2-5 and back for 6-9; 10-11 are pose 5; 12-15
  // alternate poses 6 and 7, facing away from 14; 16-21 are poses 8, 9 and 10 in pairs, with odd
  // frames facing away. For example, frame 19 gives pose 8 + 3 / 2 = 9, back.
  if (f <= 1) {
    pose = 0;
    back = f == 1;
  } else if (f <= 9) {
    pose = (f - 2) % 4 + 1;
    back = f >= 6;
  } else if (f <= 11) {
    pose = 5;
    back = f == 11;
  } else if (f <= 15) {
    pose = 6 + (f - 12) % 2;
    back = f >= 14;
  } else {
    pose = 8 + (f - 16) / 2;
    back = f % 2 == 1;
  }
}

TArtCanvas Armour(std::string_view name, int32_t graphic, int32_t frame, int32_t sheet) {
  int32_t pose = 0;
  bool back = false;
  ArmourPose(frame, pose, back);
  TArtCanvas canvas(34, 58, kBlack);
  Point origin;
  LayerOrigin(Layer::kArmour, pose, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(pose, sheet);
  const Rgb base = Material(name, graphic), dark = Shade(base, 70), light = Shade(base, 125);
  const bool robe = NameHas(name, "Robe") || NameHas(name, "Gown") || NameHas(name, "Dress");
  const bool plate = NameHas(name, "Plate") || NameHas(name, "Mail") || NameHas(name, "Armour");
  // Robes run down to 6 rows above whichever foot has the smaller Y; anything else stops 3 rows
  // below the hips.
  const int32_t hem = robe ? std::min(s.FootNear.Y, s.FootFar.Y) - 6 : s.Hips.Y + 3;
  // Sleeves to the elbows.
  auto sleeve = [&](Point shoulder, Point hand, Rgb colour) {
    c.Thick(shoulder, {(shoulder.X + hand.X) / 2, (shoulder.Y + hand.Y) / 2}, 3, colour);
  };
  // The far sleeve is drawn before the body so the torso covers it; the near sleeve is drawn last
  // so it lies over the torso.
  sleeve({s.Neck.X - s.ShoulderHalf, s.Neck.Y + 2}, s.HandFar, dark);
  for (int32_t y = s.Neck.Y + 1; y <= hem; ++y) {
    // t runs 0..256 from neck to hips. It is clamped so centre and width stop sliding below the
    // hips, and the max keeps the divisor at least 1 when neck and hips share a row.
    const int32_t t = std::clamp((y - s.Neck.Y) * 256 / std::max(s.Hips.Y - s.Neck.Y, 1), 0, 256);
    const int32_t cx = s.Neck.X + (s.Hips.X - s.Neck.X) * t / 256;
    // Below the hips the skirt widens one pixel every three rows. For example, with ShoulderHalf
    // 4, HipHalf 6 and t 128 above the hips, half = 4 + 1 + 2 * 128 / 256 = 6.
    const int32_t half = s.ShoulderHalf + 1 + (y > s.Hips.Y ? (y - s.Hips.Y) / 3 : 0) +
                         (s.HipHalf - s.ShoulderHalf) * t / 256;
    for (int32_t x = cx - half; x <= cx + half; ++x) {
      // The left quarter of each row is darker, which gives the torso one shaded side.
      Rgb p = x < cx - half / 2 ? dark : base;
      if (plate && (y - s.Neck.Y) % 5 == 0) p = Shade(p, 80);  // plates or rings
      c.Set(x, y, NotBlack(p));
    }
  }
  c.FillRect(s.Hips.X - s.HipHalf - 1, s.Hips.Y - 1, s.Hips.X + s.HipHalf + 2, s.Hips.Y + 1,
             {90, 60, 35});  // belt
  // Only the front gets the collar and emblem; the back gets a dark seam down the spine instead.
  if (!back) {
    // Front: a bright collar and an emblem, so the facing shows.
    c.FillRect(s.Neck.X - 2, s.Neck.Y + 1, s.Neck.X + 3, s.Neck.Y + 3, light);
    c.FillEllipse(s.Neck.X + 1, s.Neck.Y + 8, 1, 2, NotBlack(Shade(base, 150)));
  } else {
    for (int32_t y = s.Neck.Y + 3; y < s.Hips.Y - 2; ++y) c.Set(s.Neck.X, y, dark);
  }
  sleeve({s.Neck.X + s.ShoulderHalf, s.Neck.Y + 2}, s.HandNear, base);
  if (plate) {
    c.FillEllipse(s.Neck.X - s.ShoulderHalf, s.Neck.Y + 2, 2, 2, light);
    c.FillEllipse(s.Neck.X + s.ShoulderHalf, s.Neck.Y + 2, 2, 2, light);
  }
  Outline(canvas, kBlack, NotBlack(Shade(base, 35)));
  return canvas;
}

// ---- Boots ----------------------------------------------------------------------------------

void BootsPose(int32_t f, int32_t& pose, bool& back) {
  // Odd frames face away by default; only the walk frames 2-9 override this, with 6-9 facing away.
  // Frames 10-11 are pose 7, 12-13 pose 8 and 14 onward pose 9.
  back = f % 2 == 1;
  if (f <= 1) {
    pose = 0;
  } else if (f <= 9) {
    pose = (f - 2) % 4 + 1;
    back = f >= 6;
  } else if (f <= 11) {
    pose = 7;
  } else if (f <= 13) {
    pose = 8;
  } else {
    pose = 9;
  }
}

TArtCanvas Boots(std::string_view name, int32_t graphic, int32_t frame, int32_t sheet) {
  int32_t pose = 0;
  bool back = false;
  BootsPose(frame, pose, back);
  TArtCanvas canvas(34, 26, kBlack);
  Point origin;
  LayerOrigin(Layer::kBoots, pose, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(pose, sheet);
  const Rgb base = Material(name, graphic);
  const int32_t shaft = NameHas(name, "High") || NameHas(name, "Greaves") ? 9 : 5;
  // The far leg is drawn first, in a darker shade, so the near leg overlaps it.
  for (const auto& [knee, foot, colour] : {std::tuple{s.KneeFar, s.FootFar, Shade(base, 75)},
                                           std::tuple{s.KneeNear, s.FootNear, base}}) {
    // The shaft follows the shin up from the foot.
    const int32_t len = std::max(std::abs(knee.Y - foot.Y) + std::abs(knee.X - foot.X), 1);
    const Point top{foot.X + (knee.X - foot.X) * shaft / len,
                    foot.Y + (knee.Y - foot.Y) * shaft / len};
    c.Thick(foot, top, 4, NotBlack(colour));
    c.FillRect(foot.X - 2, foot.Y - 1, foot.X + 4, foot.Y + 2, NotBlack(Shade(colour, 80)));
    c.FillRect(top.X - 2, top.Y, top.X + 3, top.Y + 1, NotBlack(Shade(colour, 130)));
  }
  Outline(canvas, kBlack, NotBlack(Shade(base, 35)));
  return canvas;
}

// ---- Helmets --------------------------------------------------------------------------------

bool ShowsHair(int32_t g) {
  // Graphics up to 14 and the listed ones are drawn as hats with hair windows, whatever their
  // item's name says.
  if (g <= 14) return true;
  for (int32_t x : {21, 22, 23, 26, 28, 31, 32, 38, 41, 42, 44, 45, 46, 47, 48, 49, 50, 51})
    if (x == g) return true;
  return false;
}

TArtCanvas Helmet(std::string_view name, int32_t graphic, bool back) {
  TArtCanvas canvas(30, 32, kBlack);
  Point origin;
  LayerOrigin(Layer::kHelmet, 0, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Point h = PoseSkeleton(0, 0).Head;
  const Rgb base = Material(name, graphic), light = Shade(base, 130), dark = Shade(base, 70);
  const bool hat = NameHas(name, "Hat") || NameHas(name, "Cap") || NameHas(name, "Hood") ||
                   NameHas(name, "Circlet") || NameHas(name, "Crown") || ShowsHair(graphic);
  if (hat) {
    // A cap or hat over the crown; the hair shows below it through the window pixels.
    for (int32_t y = h.Y - 10; y <= h.Y - 2; ++y)
      for (int32_t x = h.X - 7; x <= h.X + 7; ++x) {
        const int32_t dx = x - h.X, dy = y - (h.Y - 2);
        // The test is an ellipse with half-width 7 and half-height 8, centred two rows above the
        // head. The row loop stops at that centre, so only the upper half, the dome, is drawn;
        // columns more than 2 right of centre are lit.
        if (dx * dx * 64 + dy * dy * 49 <= 49 * 64) c.Set(x, y, NotBlack(dx > 2 ? light : base));
      }
    c.FillRect(h.X - 8, h.Y - 3, h.X + 9, h.Y - 1, NotBlack(dark));  // brim
    // Every third graphic gets a knob on top.
    if (graphic % 3 == 0) c.FillRect(h.X - 1, h.Y - 14, h.X + 2, h.Y - 9, NotBlack(light));
    // Window: beside and below the brim, where hair may hang.
    c.FillRect(h.X - 7, h.Y - 1, h.X - 3, h.Y + 6, kHairWindow);
    c.FillRect(h.X + 4, h.Y - 1, h.X + 8, h.Y + 4, kHairWindow);
    if (back) c.FillRect(h.X - 3, h.Y - 1, h.X + 4, h.Y + 7, kHairWindow);
  } else {
    // A full helm: the whole head, a visor slit on the face side.
    c.FillEllipse(h.X, h.Y - 1, 7, 8, NotBlack(base));
    c.FillEllipse(h.X + 2, h.Y - 4, 3, 3, NotBlack(light));
    if (!back) c.FillRect(h.X, h.Y - 1, h.X + 7, h.Y + 1, {20, 20, 25});
    if (graphic % 2 == 0) c.FillRect(h.X - 1, h.Y - 13, h.X + 2, h.Y - 7, {200, 40, 40});  // plume
  }
  // Window pixels must not be outlined over: mark the ink around drawn pixels only.
  TArtCanvas window(canvas.Width(), canvas.Height(), kBlack);
  // Window pixels are moved to a separate canvas and cleared here, so Outline treats them as
  // background and draws no ink against them.
  for (int32_t y = 0; y < canvas.Height(); ++y)
    for (int32_t x = 0; x < canvas.Width(); ++x)
      if (canvas.Get(x, y) == kHairWindow) {
        window.Set(x, y, kHairWindow);
        canvas.Set(x, y, kBlack);
      }
  Outline(canvas, kBlack, NotBlack(Shade(base, 35)));
  // Pasting back after Outline restores each window pixel over any ink Outline left there; kBlack
  // is passed as the colour to leave out.
  canvas.Paste(window, 0, 0, kBlack);
  return canvas;
}

// ---- Weapons --------------------------------------------------------------------------------

void WeaponPose(int32_t f, int32_t& pose, bool& back) {
  // Frames 0-1 rest, 2-9 walk as in armour, and 12-15 alternate poses 6 and 7. Frames 17 and 18
  // are pose 10. Every other frame (10, 11, 16, 19 and on) falls to pose 0, with odd frames facing
  // away.
  back = false;
  pose = 0;
  if (f <= 1) {
    back = f == 1;
  } else if (f <= 9) {
    pose = (f - 2) % 4 + 1;
    back = f >= 6;
  } else if (f >= 12 && f <= 15) {
    pose = 6 + (f - 12) % 2;
    back = f >= 14;
  } else if (f == 17 || f == 18) {
    pose = 10;
    back = f == 18;
  } else {
    back = f % 2 == 1;
  }
}

TArtCanvas Weapon(std::string_view name, int32_t graphic, int32_t frame, int32_t sheet) {
  int32_t pose = 0;
  bool back = false;
  WeaponPose(frame, pose, back);
  TArtCanvas canvas(68, 72, kBlack);
  Point origin;
  LayerOrigin(Layer::kWeapon, pose, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(pose, sheet);
  const Rgb metal = Material(name, graphic), wood{130, 90, 50};
  const Point hand = s.HandNear;
  const bool bow = NameHas(name, "Bow");
  const bool gun = NameHas(name, "Pistol") || NameHas(name, "Gun") || NameHas(name, "Musket");
  if (bow || gun) {
    // In pose 10 the far hand holds the bow or gun; the arrow is drawn only in that pose.
    const Point grip = pose == 10 ? s.HandFar : hand;
    if (gun) {
      c.Thick(grip, {grip.X + 9, grip.Y - 2}, 2, NotBlack(Shade(metal, 80)));
      c.FillRect(grip.X - 2, grip.Y, grip.X + 1, grip.Y + 4, wood);
    } else {
      // A crossbow is drawn as a short bow, 5 pixels each side of the grip instead of 11.
      const int32_t half = NameHas(name, "Cross") ? 5 : 11;
      c.Thick({grip.X + 2, grip.Y - half}, {grip.X + 4, grip.Y}, 2, wood);
      c.Thick({grip.X + 4, grip.Y}, {grip.X + 2, grip.Y + half}, 2, wood);
      c.Line(grip.X, grip.Y - half, grip.X, grip.Y + half, {230, 230, 220});             // string
      if (pose == 10) c.Line(grip.X - 6, grip.Y, grip.X + 10, grip.Y, {200, 180, 140});  // arrow
    }
    Outline(canvas, kBlack, {30, 22, 18});
    return canvas;
  }
  // Blade direction by pose: up at rest, back over the head winding up, forward striking.
  Point dir{1, -4};
  if (pose == 6) dir = {-3, -2};
  if (pose == 7) dir = {4, 1};
  if (back && pose != 6 && pose != 7) dir = {-1, -4};
  const bool polearm = NameHas(name, "Spear") || NameHas(name, "Halberd") ||
                       NameHas(name, "Scythe") || NameHas(name, "Staff");
  const bool dagger = NameHas(name, "Dagger") || NameHas(name, "Short");
  // Polearm is tested first, so a "Short Spear" is 34 long. "Short" otherwise makes a dagger, so a
  // "Short Sword" is 11.
  const int32_t length = polearm ? 34 : dagger ? 11 : 22;
  const double norm = std::sqrt(double(dir.X * dir.X + dir.Y * dir.Y));
  // along(d) steps d pixels along the unit direction from the hand, truncating toward zero. For
  // example, with dir (1, -4) the norm is about 4.12, so along(22) is hand + (5, -21).
  auto along = [&](int32_t d) {
    return Point{hand.X + static_cast<int32_t>(dir.X * d / norm),
                 hand.Y + static_cast<int32_t>(dir.Y * d / norm)};
  };
  const Point tip = along(length);
  if (polearm) {
    // The shaft starts 8 pixels behind the hand, so it shows below the grip.
    c.Thick(along(-8), tip, 2, NameHas(name, "Staff") ? wood : Shade(wood, 80));
    if (NameHas(name, "Staff")) {
      c.FillEllipse(tip.X, tip.Y, 3, 3, NotBlack(metal));
    } else {
      // The last 7 pixels toward the tip are metal; any polearm that is not a spear also gets a
      // side blade, offset 3 pixels right.
      c.Thick(tip, along(length - 7), 3, NotBlack(metal));
      if (!NameHas(name, "Spear"))
        c.FillEllipse(along(length - 5).X + 3, along(length - 5).Y, 3, 2, NotBlack(metal));
    }
  } else if (NameHas(name, "Axe") || NameHas(name, "Hammer") || NameHas(name, "Mace") ||
             NameHas(name, "Flail") || NameHas(name, "Club")) {
    c.Thick(along(-2), tip, 2, wood);
    const Point head = along(length - 3);
    if (NameHas(name, "Axe")) {
      c.FillEllipse(head.X + 3, head.Y, 4, 3, NotBlack(metal));
    } else if (NameHas(name, "Club")) {
      c.FillEllipse(head.X, head.Y, 3, 4, Shade(wood, 80));
    } else {
      c.FillRect(head.X - 3, head.Y - 3, head.X + 4, head.Y + 3, NotBlack(metal));
    }
  } else {  // swords, sabres, blades
    // The blade starts 2 pixels ahead of the hand, where the crossguard sits, and the grip runs
    // from 3 behind to 1 ahead.
    c.Thick(along(2), tip, NameHas(name, "Broad") || NameHas(name, "Long") ? 3 : 2,
            NotBlack(metal));
    c.Line(along(2).X - 3, along(2).Y, along(2).X + 3, along(2).Y, {170, 130, 60});  // guard
    c.Thick(along(-3), along(1), 2, {90, 60, 40});
  }
  Outline(canvas, kBlack, {30, 22, 18});
  return canvas;
}

// ---- Shields and things on the back ---------------------------------------------------------

TArtCanvas Shield(std::string_view name, int32_t graphic, int32_t frame, int32_t sheet) {
  int32_t pose = 0;
  // Odd frames face away except during the walk frames 2-9; every frame outside the walk uses pose
  // 0.
  bool back = frame % 2 == 1;
  if (frame >= 2 && frame <= 9) {
    pose = (frame - 2) % 4 + 1;
    back = frame >= 6;
  }
  TArtCanvas canvas(38, 34, kBlack);
  Point origin;
  LayerOrigin(Layer::kShield, pose, back, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(pose, sheet);
  const Rgb base = Material(name, graphic);
  const Point at{s.HandFar.X - 1, s.HandFar.Y - 3};
  // Any name containing "Shield" counts as large (6 by 9 radii); others are a 5-pixel round
  // buckler.
  const bool large = NameHas(name, "Tower") || NameHas(name, "Shield") || NameHas(name, "Knight");
  const int32_t rx = large ? 6 : 5, ry = large ? 9 : 5;
  c.FillEllipse(at.X, at.Y, rx, ry, NotBlack(back ? Shade(base, 60) : base));
  if (!back) {
    // The face: a rim and a boss or a cross, which only the front shows.
    c.FillEllipse(at.X, at.Y, rx - 2, ry - 2, NotBlack(Shade(base, 120)));
    // Even graphics carry a red cross, odd ones a gold boss.
    if (graphic % 2 == 0) {
      c.FillRect(at.X - 1, at.Y - ry + 2, at.X + 1, at.Y + ry - 1, {170, 40, 40});
      c.FillRect(at.X - rx + 2, at.Y - 1, at.X + rx - 1, at.Y + 1, {170, 40, 40});
    } else {
      c.FillEllipse(at.X, at.Y, 1, 1, {230, 210, 120});
    }
  } else {
    c.FillRect(at.X - 1, at.Y - ry + 2, at.X + 1, at.Y + ry - 1, {90, 60, 35});  // strap
  }
  Outline(canvas, kBlack, NotBlack(Shade(base, 35)));
  return canvas;
}

TArtCanvas BackItem(std::string_view name, int32_t graphic, int32_t frame, int32_t sheet) {
  // Frames 0..2 sit behind a figure facing the viewer (2 while striking or shooting), 1 and 3
  // over a figure facing away (3 while striking or shooting).
  const bool behind_front = frame == 0 || frame == 2;
  // Frames 2 and above use pose 6. Frame 4 is busy and faces away, and it also gets the extra
  // square drawn below.
  const bool busy = frame >= 2;
  TArtCanvas canvas(43, 64, kBlack);
  Point origin;
  LayerOrigin(Layer::kBack, busy ? 6 : 0, !behind_front, origin);
  TAnchoredCanvas c(canvas, origin);
  const Skeleton s = PoseSkeleton(busy ? 6 : 0, sheet);
  const Rgb base = Material(name, graphic);
  const Point top{s.Neck.X, s.Neck.Y + 4};
  if (NameHas(name, "Wings")) {
    const Rgb feather = NameHas(name, "Angel")     ? Rgb{240, 240, 235}
                        : NameHas(name, "Bat")     ? Rgb{70, 50, 60}
                        : NameHas(name, "Fairy")   ? Rgb{190, 230, 240}
                        : NameHas(name, "Phoenix") ? Rgb{240, 130, 40}
                        : NameHas(name, "Demon")   ? Rgb{140, 30, 40}
                                                   : base;
    // Five feathers per side, each 2 narrower, 7 lower and 8 shade steps darker than the last. For
    // example, the first busy feather tips at 18 across and 20 up from the top point.
    const int32_t spread = busy ? 18 : 14, lift = busy ? 20 : 14;
    for (int32_t side : {-1, 1}) {
      for (int32_t i = 0; i < 5; ++i) {
        const Point tip{top.X + side * (spread - i * 2), top.Y - lift + i * 7};
        c.Thick(top, tip, 3, NotBlack(Shade(feather, 100 - i * 8)));
      }
    }
  } else if (NameHas(name, "Quiver")) {
    c.Thick({top.X - 5, top.Y + 16}, {top.X + 3, top.Y - 4}, 4, {120, 80, 45});
    for (int32_t i = 0; i < 3; ++i)
      c.Line(top.X + 2 + i, top.Y - 4, top.X + 4 + i, top.Y - 9, {230, 230, 230});
  } else {  // bags and packs
    c.FillRect(top.X - 6, top.Y, top.X + 7, top.Y + 15, NotBlack(base));
    c.FillRect(top.X - 6, top.Y, top.X + 7, top.Y + 4, NotBlack(Shade(base, 120)));
  }
  if (frame == 4) c.FillRect(top.X - 1, top.Y - 1, top.X + 2, top.Y + 2, NotBlack(base));
  Outline(canvas, kBlack, NotBlack(Shade(base, 35)));
  return canvas;
}

}  // namespace

// Case-sensitive substring search; an empty name matches no non-empty word.
bool NameHas(std::string_view name, std::string_view word) {
  return name.find(word) != std::string_view::npos;
}

// The first item in table order whose class is listed and whose equip graphic matches wins; with
// no match the empty name leaves Material's seeded colour and each drawer's default shape.
std::string_view WornItemName(std::vector<int32_t> classes, int32_t graphic) {
  for (const ZO_ItemData& item : ItemTable)
    if (item.EquipGraphic == graphic && std::ranges::count(classes, item.Class) > 0)
      return item.Name;
  return {};
}

void MakeEquipmentArt(ArtItems& base) {
  // The first table of each pair is drawn for the second sheet (gender 0), the other for the
  // first; the numbers run per graphic, so one manifest line per graphic.
  for (const auto& [group, graphics, sheet] : {std::tuple{kArmourGroupB, kArmourGraphicsB, 1},
                                               std::tuple{kArmourGroupA, kArmourGraphicsA, 0}}) {
    // The name is looked up once per graphic, and all of its frames are drawn from it.
    for (int32_t g = 0; g < graphics; ++g) {
      const std::string_view name = WornItemName({2, 3}, g);
      for (int32_t f = 0; f < kArmourFrames; ++f)
        base.push_back(Item(Armour(name, g, f, sheet), group, ArmourNumber(g, f),
                            "armour, 22 frames a graphic"));
    }
  }
  for (const auto& [group, sheet] : {std::pair{kBootsGroupB, 1}, std::pair{kBootsGroupA, 0}}) {
    for (int32_t g = 0; g < kBootsGraphics; ++g) {
      const std::string_view name = WornItemName({7}, g);
      for (int32_t f = 0; f < kBootsFrames; ++f)
        base.push_back(
            Item(Boots(name, g, f, sheet), group, BootsNumber(g, f), "boots, 16 frames a graphic"));
    }
  }
  // Helmets take no sheet, so both groups get the same drawings.
  for (const uint16_t group : {kHelmetGroupB, kHelmetGroupA}) {
    for (int32_t g = 0; g < kHelmetGraphics; ++g) {
      const std::string_view name = WornItemName({6}, g);
      // The number between the two views is unused; it holds a copy of the front view so
      // the numbers run on.
      const TArtCanvas front = Helmet(name, g, false);
      base.push_back(Item(front, group, HelmetNumber(g, 0), "helmet: front, spare, back"));
      base.push_back(Item(front, group, HelmetNumber(g, 0) + 1, "helmet: front, spare, back"));
      base.push_back(
          Item(Helmet(name, g, true), group, HelmetNumber(g, 1), "helmet: front, spare, back"));
    }
  }
  for (const auto& [group, sheet] : {std::pair{kWeaponGroupB, 1}, std::pair{kWeaponGroupA, 0}}) {
    // Tracks which numbers this group has already written, so a number shared by two graphics is
    // drawn once, by the earlier graphic; it restarts for each group.
    std::vector<bool> made(2000, false);
    for (int32_t g = 0; g < kWeaponGraphics; ++g) {
      const std::string_view name = WornItemName({5, 8}, g);
      for (int32_t f = 0; f < WeaponFrameCount(g); ++f) {
        const uint16_t n = WeaponNumber(g, f);
        if (made[n]) continue;  // a long graphic's last frame is the next one's first
        made[n] = true;
        base.push_back(
            Item(Weapon(name, g, f, sheet), group, n, "weapons, 17 to 23 frames a graphic"));
      }
    }
  }
  for (const auto& [group, sheet] : {std::pair{kShieldGroupB, 1}, std::pair{kShieldGroupA, 0}}) {
    for (int32_t g = 0; g < kShieldGraphics; ++g) {
      const std::string_view name = WornItemName({17, 0}, g);
      for (int32_t f = 0; f < ShieldFrameCount(g); ++f) {
        base.push_back(
            Item(IsWornOnBack(g) ? BackItem(name, g, f, sheet) : Shield(name, g, f, sheet), group,
                 ShieldNumber(group, g, f),
                 "shield-slot things: shields of 16 frames, things worn on the back of 5"));
      }
    }
  }
}
