/*
 * Draws the sixteen animation frames of every NPC graphic and appends them as compressed picture
 * entries. For each graphic, MakeCreatureArt looks up the NPC name. SpeciesOf then picks a body
 * plan, colour and height from the first species word found in that name, or makes up townsfolk
 * colours. Creature sizes a canvas for that plan, tints the colour by words in the name, decodes
 * the frame entry through StateOf and hands a Painter to one Draw function. The canvas starts
 * black, black is the key given to Outline and ToEntry, and Outline finishes every frame.
 */
#include "tools/artkit/creature_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "data/npc_table.h"
#include "tools/artkit/character_art.h"
#include "tools/artkit/equipment_art.h"
#include "tools/artkit/figure.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

// Creature uses the plan to choose both the canvas proportions and the Draw function; only
// SpeciesOf's fallback produces kFolk.
enum class Plan { kHumanoid, kBeast, kFlyer, kSnake, kSpider, kBlob, kFolk };

struct Species {
  const char* word;
  Plan plan;
  Rgb colour;
  int32_t size;  // height of the standard version in pixels
};

// Searched in order and the first match wins, so a name holding two listed words takes the earlier
// one. Size is the height before the Elder or Giant scale and before the extra rows some plans
// add.
constexpr Species kSpecies[] = {{"Rat", Plan::kBeast, {120, 100, 90}, 16},
                                {"Bat", Plan::kFlyer, {80, 60, 70}, 20},
                                {"Snake", Plan::kSnake, {90, 150, 70}, 14},
                                {"Spider", Plan::kSpider, {70, 60, 60}, 18},
                                {"Wolf", Plan::kBeast, {110, 110, 120}, 26},
                                {"Boar", Plan::kBeast, {120, 85, 60}, 24},
                                {"Bear", Plan::kBeast, {105, 75, 50}, 38},
                                {"Fox", Plan::kBeast, {210, 110, 50}, 20},
                                {"Deer", Plan::kBeast, {170, 120, 75}, 34},
                                {"Crab", Plan::kSpider, {210, 90, 60}, 16},
                                {"Scorpion", Plan::kSpider, {150, 110, 60}, 18},
                                {"Lizard", Plan::kSnake, {110, 160, 90}, 14},
                                {"Slime", Plan::kBlob, {90, 200, 110}, 18},
                                {"Goblin", Plan::kHumanoid, {110, 150, 70}, 40},
                                {"Kobold", Plan::kHumanoid, {160, 110, 80}, 38},
                                {"Orc", Plan::kHumanoid, {90, 130, 70}, 54},
                                {"Ogre", Plan::kHumanoid, {170, 150, 110}, 66},
                                {"Troll", Plan::kHumanoid, {100, 130, 110}, 66},
                                {"Skeleton", Plan::kHumanoid, {225, 220, 200}, 52},
                                {"Zombie", Plan::kHumanoid, {120, 150, 110}, 52},
                                {"Ghost", Plan::kBlob, {210, 220, 240}, 40},
                                {"Wraith", Plan::kBlob, {90, 80, 120}, 46},
                                {"Imp", Plan::kFlyer, {190, 60, 50}, 26},
                                {"Gargoyle", Plan::kFlyer, {120, 120, 130}, 44},
                                {"Harpy", Plan::kFlyer, {170, 120, 150}, 40},
                                {"Wyvern", Plan::kFlyer, {90, 130, 90}, 56},
                                {"Griffin", Plan::kBeast, {200, 170, 100}, 48},
                                {"Minotaur", Plan::kHumanoid, {120, 80, 50}, 64},
                                {"Golem", Plan::kHumanoid, {140, 130, 120}, 64},
                                {"Treant", Plan::kHumanoid, {100, 80, 50}, 70},
                                {"Mummy", Plan::kHumanoid, {215, 205, 170}, 52},
                                {"Lich", Plan::kHumanoid, {100, 70, 140}, 56},
                                {"Basilisk", Plan::kSnake, {70, 120, 90}, 22},
                                {"Centaur", Plan::kBeast, {150, 110, 70}, 52},
                                {"Cyclops", Plan::kHumanoid, {180, 150, 120}, 70},
                                {"Dragon", Plan::kBeast, {180, 50, 40}, 70},
                                {"Wisp", Plan::kBlob, {150, 220, 255}, 16},
                                {"Mimic", Plan::kBlob, {150, 100, 50}, 26},
                                {"Beetle", Plan::kSpider, {60, 90, 120}, 14},
                                {"Hornet", Plan::kFlyer, {230, 190, 50}, 14},
                                {"Toad", Plan::kBlob, {110, 140, 60}, 16},
                                {"Crow", Plan::kFlyer, {50, 50, 60}, 16},
                                {"Owl", Plan::kFlyer, {150, 120, 90}, 20}};

// With no species word in the name, the figure becomes a townsperson. The generator is seeded from
// the graphic alone, not the frame entry, so the clothes colour depends only on the graphic.
Species SpeciesOf(std::string_view name, int32_t graphic) {
  for (const Species& s : kSpecies)
    if (NameHas(name, s.word)) return s;
  // Townsfolk: clothes of their own colour.
  TArtRandom r(static_cast<uint64_t>(graphic) * 131u + 9);
  return {"folk",
          Plan::kFolk,
          {static_cast<uint8_t>(r.Range(60, 220)), static_cast<uint8_t>(r.Range(60, 220)),
           static_cast<uint8_t>(r.Range(60, 220))},
          50};
}

// What a frame shows: facing away, walking phase 0..3 (-1 still), idle, attacking 0..1.
struct FrameState {
  bool back = false, idle = false;
  int32_t walk = -1, attack = -1;
};
// Decodes the 16 entries as follows: 0 stand, 1 idle, and 2 and 3 the same facing away. Entries
// 4..7 are walk phases 0..3 facing the viewer and 8..11 the same facing away. Entries 12 and 13
// are attacks 0 and 1 facing the viewer, and 14 and 15 the same facing away. For example, entry 9
// gives back with walk 1, and entry 15 gives back with attack 1.
FrameState StateOf(int32_t entry) {
  FrameState f;
  f.back = entry == 2 || entry == 3 || (entry >= 8 && entry <= 11) || entry >= 14;
  f.idle = entry == 1 || entry == 3;
  if (entry >= 4 && entry <= 11) f.walk = (entry - 4) % 4;
  if (entry >= 12) f.attack = entry % 2;
  return f;
}

// Holds the tinted base colour and the dark and light shades Creature derives from it. Ellipse and
// Thick clamp radius and width to at least 1, so sizes divided down on small figures still paint.
// They pass colours through NotBlack because black is the canvas's key.
struct Painter {
  TArtCanvas& c;
  Rgb base, dark, light;
  void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, Rgb colour) {
    c.FillEllipse(cx, cy, std::max(rx, 1), std::max(ry, 1), NotBlack(colour));
  }
  void Thick(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, Rgb colour) {
    TAnchoredCanvas a(c, {0, 0});
    a.Thick({x0, y0}, {x1, y1}, std::max(w, 1), NotBlack(colour));
  }
  // Eyes looking towards the viewer's right: only a creature facing the viewer shows them.
  void Eyes(int32_t x, int32_t y, int32_t gap, bool back, Rgb colour = {250, 240, 120}) {
    if (back) return;
    c.Set(x, y, colour);
    c.Set(x + gap, y, colour);
  }
};

// Draws a four-legged side view facing right. k is the size relative to a 24-pixel species; a Wolf
// of size 26 gets k of about 1.08, so the walk swing 3*k and the attack lunge 4*k truncate to 3
// and 4 pixels. Legs run from the body centre line down to two rows above the bottom.
void DrawBeast(Painter& p, const Species& s, const FrameState& f, int32_t w, int32_t h, double k) {
  const int32_t leg = std::max(3, static_cast<int32_t>(h * 0.3));
  const int32_t body_y = h - leg - static_cast<int32_t>(h * 0.2);
  const int32_t cx = w / 2 - 2, rx = static_cast<int32_t>(w * 0.3),
                ry = static_cast<int32_t>(h * 0.22);
  const int32_t lunge = f.attack == 1 ? static_cast<int32_t>(4 * k) : 0;
  // Legs: pairs swinging against each other while walking.
  const int32_t swing = f.walk < 0 ? 0 : (f.walk % 2 == 0 ? 1 : -1) * static_cast<int32_t>(3 * k);
  // Still frames have no swing. Even walk phases swing one way and odd phases the other, with
  // alternate legs taking the opposite sign; leg tops are spread evenly across the body.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t x = cx - rx + 2 + i * (2 * rx - 4) / 3;
    const int32_t s_x = (i % 2 == 0 ? swing : -swing);
    p.Thick(x, body_y, x + s_x, h - 2, std::max(2, static_cast<int32_t>(2 * k)),
            i < 2 ? p.dark : p.base);
  }
  p.Ellipse(cx, body_y, rx, ry, p.base);
  p.Ellipse(cx + rx / 3, body_y - ry / 3, rx / 2, ry / 2, p.light);
  // Tail on the far side, wagging when idle.
  p.Thick(cx - rx, body_y - 1, cx - rx - static_cast<int32_t>(5 * k),
          body_y - (f.idle ? 6 : 2) * static_cast<int32_t>(k), std::max(1, static_cast<int32_t>(k)),
          p.dark);
  // Head to the right: higher and further back when facing away.
  const int32_t hx = cx + rx + lunge - (f.back ? 2 : 0);
  // Together with hx, attack frame 1 pushes the head forward by the lunge. Idle lowers it by 2
  // rows and facing away raises it by 4.
  const int32_t hy = body_y - ry - (f.back ? 4 : 0) + (f.idle ? 2 : 0);
  const int32_t hr = std::max(3, static_cast<int32_t>(h * 0.16));
  p.Ellipse(hx, hy, hr, hr, f.back ? p.dark : p.base);
  if (!f.back) p.Ellipse(hx + hr, hy + hr / 3, hr / 2 + 1, hr / 2, p.light);    // snout
  p.Thick(hx - hr / 2, hy - hr, hx - hr / 2 - 1, hy - hr - hr / 2, 2, p.dark);  // ear
  p.Eyes(hx + 1, hy - 1, std::max(2, hr / 2), f.back);
  if (f.attack >= 0 && !f.back) p.c.FillRect(hx + hr, hy + 1, hx + hr + 3, hy + 3, {230, 40, 40});
  if (NameHas(s.word, "Centaur")) {
    p.Thick(hx - 2, hy, hx - 2, hy - static_cast<int32_t>(h * 0.35), 4, {220, 180, 150});
    p.Ellipse(hx - 2, hy - static_cast<int32_t>(h * 0.4), 4, 4, {220, 180, 150});
  }
  if (NameHas(s.word, "Griffin") || NameHas(s.word, "Dragon")) {
    // Wings flap only while walking: odd phases lower the wing tips by 4 rows.
    const int32_t flap = f.walk >= 0 ? (f.walk % 2) * 4 : 0;
    p.Thick(cx, body_y - ry, cx - rx / 2, 2 + flap, 3, p.light);
    p.Thick(cx + rx / 3, body_y - ry, cx + 2, 1 + flap, 3, p.light);
  }
}

// Lays out an upright figure for a 58-pixel height and scales it through sx. For an Orc of height
// 54, sx(22) is 20 and sx(42) is 39, so the hip sits 20 rows and the neck 39 rows above the foot
// line. Folk get fixed skin, species-coloured clothes, a belt and a hat. Other humanoids wear the
// species colour as skin and carry a weapon stroke when attacking.
void DrawHumanoid(Painter& p, const Species& s, const FrameState& f, int32_t w, int32_t h,
                  bool folk, int32_t graphic) {
  const double k = h / 58.0;
  auto sx = [&](int32_t v) { return static_cast<int32_t>(v * k); };
  const int32_t cx = w / 2, foot = h - 2;
  const int32_t hip = foot - sx(22), neck = foot - sx(42), head = foot - sx(50);
  // Phase 0 spreads the legs one way and phase 2 the other. Phases 1 and 3 keep them together and
  // lift one foot instead: the left leg on phase 3 and the right leg on phase 1.
  const int32_t stride = f.walk < 0 ? 0 : (f.walk % 2 == 0 ? (f.walk == 0 ? 1 : -1) : 0) * sx(5);
  const int32_t lift = f.walk == 1 || f.walk == 3 ? sx(5) : 0;
  const Rgb skin = folk ? Rgb{230, 190, 150} : s.colour;
  const Rgb cloth = folk ? s.colour : p.dark;
  // Legs.
  p.Thick(cx - sx(3), hip, cx - sx(3) - stride, foot - (f.walk == 3 ? lift : 0), std::max(2, sx(4)),
          Shade(cloth, 80));
  p.Thick(cx + sx(3), hip, cx + sx(3) + stride, foot - (f.walk == 1 ? lift : 0), std::max(2, sx(4)),
          cloth);
  // Far arm, torso, near arm (raised when attacking).
  p.Thick(cx - sx(7), neck + sx(2), cx - sx(9), hip + sx(1), std::max(2, sx(3)), Shade(skin, 75));
  // Fills the torso row by row from the neck to just below the hip; the left quarter gets the
  // shaded cloth.
  for (int32_t y = neck; y <= hip + sx(2); ++y) {
    const int32_t half = sx(7);
    for (int32_t x = cx - half; x <= cx + half; ++x)
      p.c.Set(x, y, NotBlack(x < cx - half / 2 ? Shade(cloth, 80) : cloth));
  }
  if (folk) p.c.FillRect(cx - sx(7), hip - 1, cx + sx(7) + 1, hip + 1, {80, 55, 35});
  // The near hand rests by the hip. It is raised above the neck for attack 0, thrust forward for
  // attack 1 and lifted to the waist when idle; StateOf never sets idle and attack together.
  Point hand{cx + sx(9), hip + sx(1)};
  if (f.attack == 0) hand = {cx + sx(10), neck - sx(8)};
  if (f.attack == 1) hand = {cx + sx(15), neck + sx(8)};
  if (f.idle) hand = {cx + sx(9), hip - sx(6)};
  p.Thick(cx + sx(7), neck + sx(2), hand.X, hand.Y, std::max(2, sx(3)), skin);
  if (!folk && f.attack >= 0)  // a club or claw sweeping
    p.Thick(hand.X, hand.Y, hand.X + sx(f.attack == 0 ? -4 : 8),
            hand.Y - sx(f.attack == 0 ? 12 : 2), std::max(2, sx(3)), {150, 110, 60});
  // Head.
  const int32_t hr = std::max(3, sx(6));
  p.Ellipse(cx, head, hr, hr + 1, skin);
  // Facing away, a shaded ellipse covers most of the head and no eyes are drawn.
  if (f.back) {
    p.Ellipse(cx - 1, head - 1, hr - 1, hr - 1, Shade(skin, 70));
  } else {
    p.Eyes(cx + 1, head - 1, std::max(2, hr / 2), false,
           NameHas(s.word, "Skeleton") || NameHas(s.word, "Lich") ? Rgb{230, 60, 40}
                                                                  : Rgb{30, 30, 50});
    if (NameHas(s.word, "Cyclops"))
      p.c.FillRect(cx + 1, head - 2, cx + 4, head + 1, {250, 250, 250});
  }
  if (NameHas(s.word, "Minotaur") || NameHas(s.word, "Imp")) {
    p.Thick(cx - hr, head - hr, cx - hr - 3, head - hr - 4, 2, {230, 220, 190});
    p.Thick(cx + hr, head - hr, cx + hr + 3, head - hr - 4, 2, {230, 220, 190});
  }
  if (NameHas(s.word, "Treant")) {
    for (int32_t i = -2; i <= 2; ++i) p.Ellipse(cx + i * 5, head - hr - 4, 5, 4, {60, 130, 50});
  }
  if (folk) {
    // A hat whose shape follows the graphic, so townsfolk tell apart.
    const Rgb hat = Shade(s.colour, 60);
    // Case 0 is a brimmed hat made of two rectangles and case 1 a cap ellipse. Case 2 is one
    // upright stroke and case 3 a low brown ellipse.
    switch (graphic % 4) {
      case 0:
        p.c.FillRect(cx - hr - 2, head - hr, cx + hr + 3, head - hr + 2, hat);
        p.c.FillRect(cx - hr + 2, head - hr - 4, cx + hr - 1, head - hr, hat);
        break;
      case 1:
        p.Ellipse(cx, head - hr, hr, 3, hat);
        break;
      case 2:
        p.Thick(cx, head - hr - 6, cx, head - hr, 3, {220, 200, 80});
        break;
      default:
        p.Ellipse(cx - 1, head - hr + 1, hr, 2, {120, 80, 40});
        break;
    }
  }
}

// Both wings run from the body centre to the canvas edges. Walking even phases raise the tips by
// h/4 and odd phases lower them by h/5, while idle lowers them by 2. The head sits right of the
// body and moves further right on attack 1.
void DrawFlyer(Painter& p, const FrameState& f, int32_t w, int32_t h) {
  const int32_t cx = w / 2, cy = h / 2 + (f.idle ? 1 : 0);
  const int32_t flap = f.walk < 0 ? (f.idle ? 2 : 0) : (f.walk % 2 == 0 ? -h / 4 : h / 5);
  const int32_t rx = std::max(3, w / 7), ry = std::max(3, h / 5);
  p.Thick(cx, cy, 1, cy - h / 4 + flap, std::max(2, h / 10), p.dark);
  p.Thick(cx, cy, w - 2, cy - h / 4 + flap, std::max(2, h / 10), p.base);
  p.Ellipse(cx, cy, rx, ry, p.base);
  const int32_t hx = cx + (f.attack == 1 ? rx + 3 : rx / 2), hy = cy - ry;
  p.Ellipse(hx, hy, std::max(2, rx * 2 / 3), std::max(2, rx * 2 / 3), f.back ? p.dark : p.light);
  p.Eyes(hx, hy - 1, 2, f.back, {240, 60, 40});
  p.Thick(cx - 1, cy + ry, cx - 1, h - 2, 1, p.dark);
}

// Builds the body as thick segments, each joined to the previous point on a sine wave. Each walk
// step shifts the wave by 3 pixels, stripes change every 3 columns, and the head rides the last
// point. With legs set, a leg drops every 8 columns. On still frames walk is -1, and -1 % 2 is
// nonzero, so those legs lean +2.
void DrawSnake(Painter& p, const FrameState& f, int32_t w, int32_t h, bool legs) {
  const int32_t phase = f.walk < 0 ? (f.idle ? 2 : 0) : f.walk * 3;
  const int32_t thick = std::max(3, h / 3);
  int32_t last_x = 2, last_y = h - thick;
  for (int32_t x = 2; x < w - thick; ++x) {
    const int32_t y = h - thick - static_cast<int32_t>(std::sin((x + phase) * 0.5) * (h / 6.0)) - 1;
    p.Thick(last_x, last_y, x, y, thick, x % 6 < 3 ? p.base : p.light);
    if (legs && x % 8 == 4) p.Thick(x, y, x + (f.walk % 2 ? 2 : -2), h - 1, 2, p.dark);
    last_x = x;
    last_y = y;
  }
  const int32_t hx = w - thick - 1 + (f.attack == 1 ? 2 : 0), hy = last_y - (f.back ? 3 : 1);
  p.Ellipse(hx, hy, thick / 2 + 2, thick / 2 + 1, f.back ? p.dark : p.base);
  p.Eyes(hx, hy - 1, 2, f.back, {250, 220, 60});
  if (f.attack >= 0 && !f.back) p.Thick(hx + 3, hy + 1, hx + 6, hy + 1, 1, {220, 40, 40});
}

// Fans four legs per side from the body centre. While walking, the step sign alternates by leg and
// side, so neighbouring legs move opposite ways. On attack 1 the head moves 3 pixels right and the
// claw reaches 2 rows higher than on attack 0.
void DrawSpider(Painter& p, const FrameState& f, int32_t w, int32_t h) {
  const int32_t cx = w / 2, cy = h / 2 + 2;
  const int32_t step = f.walk < 0 ? 0 : (f.walk % 2 ? 2 : -2);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t dy = -3 + i * 2;
    p.Thick(cx, cy + dy / 2, 1 + i + (i % 2 ? step : -step), cy + dy + 4, 1, p.dark);
    p.Thick(cx, cy + dy / 2, w - 2 - i + (i % 2 ? -step : step), cy + dy + 4, 1, p.dark);
  }
  p.Ellipse(cx - 2, cy, w / 5, h / 4, p.base);
  const int32_t hx = cx + w / 6 + (f.attack == 1 ? 3 : 0);
  p.Ellipse(hx, cy - 1, std::max(2, w / 9), std::max(2, h / 6), f.back ? p.dark : p.light);
  p.Eyes(hx, cy - 2, 2, f.back, {240, 40, 40});
  if (f.attack >= 0) p.Thick(hx + 2, cy - 3, hx + 5, cy - 6 - 2 * f.attack, 2, p.light);  // claw
}

// cy is derived from ry, so the bottom stays on row h - 2 while squash widens and flattens the
// body. A Slime (h 18, w 24) has rx 10 and ry 7 when still, and rx 11, ry 4 and cy 12 on walk
// phases 1 and 3.
void DrawBlob(Painter& p, const FrameState& f, int32_t w, int32_t h, bool ghost) {
  const int32_t squash = f.walk < 0 ? (f.idle ? 2 : 0) : (f.walk % 2 ? 3 : -1);
  const int32_t rx = w / 2 - 2 + squash / 2, ry = h / 2 - 2 - squash;
  const int32_t cx = w / 2 + (f.attack == 1 ? 2 : 0), cy = h - 2 - ry;
  p.Ellipse(cx, cy, rx, ry, p.base);
  p.Ellipse(cx + rx / 3, cy - ry / 2, rx / 3, ry / 3, p.light);
  if (ghost) {
    // Every third pixel of the bottom row goes back to the black key, leaving gaps along the hem.
    for (int32_t x = cx - rx; x <= cx + rx; x += 3) p.c.Set(x, h - 2, kBlack);
  }
  p.Eyes(cx + 1, cy - ry / 3, std::max(2, rx / 3), f.back, {30, 30, 40});
  if (f.attack >= 0 && !f.back) p.Ellipse(cx + rx / 3, cy + ry / 3, 2, 1 + f.attack, {200, 40, 40});
}

// Height is the species size times the name scale: Elder 1.35 is checked first, otherwise Giant
// 1.2. The plan then sets the width and any extra rows, so a Wolf (26) is 55 x 32 and an Elder
// Wolf 68 x 41.
TArtCanvas Creature(std::string_view name, int32_t graphic, int32_t entry) {
  const Species s = SpeciesOf(name, graphic);
  const double scale = NameHas(name, "Elder") ? 1.35 : NameHas(name, "Giant") ? 1.2 : 1.0;
  int32_t h = static_cast<int32_t>(s.size * scale), w = h;
  switch (s.plan) {
    case Plan::kBeast:
      w = h * 3 / 2 + 16;
      h += 6;
      break;
    case Plan::kHumanoid:
    case Plan::kFolk:
      w = h * 3 / 4 + 12;
      break;
    case Plan::kFlyer:
      w = h * 2;
      break;
    case Plan::kSnake:
      w = h * 3;
      h += 4;
      break;
    case Plan::kSpider:
      w = h * 2 + 4;
      break;
    case Plan::kBlob:
      w = h + 6;
      break;
  }
  TArtCanvas canvas(w, h, kBlack);
  Rgb base = s.colour;
  // The tints stack in this order, each mixed into the previous result, and the dark and light
  // shades come from the final colour.
  if (NameHas(name, "Elder")) base = Shade(base, 75);
  if (NameHas(name, "Frost")) base = Mix(base, {150, 200, 255}, 110);
  if (NameHas(name, "Fire")) base = Mix(base, {240, 90, 30}, 110);
  if (NameHas(name, "Shadow")) base = Mix(base, {40, 30, 60}, 120);
  Painter p{canvas, base, Shade(base, 70), Shade(base, 130)};
  const FrameState f = StateOf(entry);
  switch (s.plan) {
    case Plan::kBeast:
      // The beast scale uses the species size and name scale, not the padded height.
      DrawBeast(p, s, f, w, h, scale * s.size / 24.0);
      break;
    case Plan::kHumanoid:
      DrawHumanoid(p, s, f, w, h, false, graphic);
      break;
    case Plan::kFolk:
      DrawHumanoid(p, s, f, w, h, true, graphic);
      break;
    case Plan::kFlyer:
      DrawFlyer(p, f, w, h);
      break;
    case Plan::kSnake:
      DrawSnake(p, f, w, h, NameHas(s.word, "Lizard") || NameHas(s.word, "Basilisk"));
      break;
    case Plan::kSpider:
      DrawSpider(p, f, w, h);
      break;
    case Plan::kBlob:
      DrawBlob(p, f, w, h, NameHas(s.word, "Ghost") || NameHas(s.word, "Wraith"));
      break;
  }
  // Runs last so the ring surrounds the finished figure, in a colour derived from the tinted base.
  Outline(canvas, kBlack, NotBlack(Shade(base, 30)));
  return canvas;
}

// Returns the name of the first NPC table entry with this graphic, or an empty view.
std::string_view NPCName(int32_t graphic) {
  for (const ZO_NPCData& npc : NPCTable)
    if (npc.Graphic == graphic) return npc.Name;
  return {};
}

}  // namespace

// Emits 16 entries per graphic in StateOf's order, numbered by NPCNumber and skipping
// kMissingNPCGraphic; each frame is drawn from scratch.
void MakeCreatureArt(ArtItems& base) {
  for (int32_t g = 0; g < kNPCGraphics; ++g) {
    if (g == kMissingNPCGraphic) continue;
    const std::string_view name = NPCName(g);
    const std::string purpose = "NPC, 16 frames (stand, idle, walk 4, attack 2; front and back)" +
                                (name.empty() ? std::string() : ", as " + std::string(name));
    for (int32_t e = 0; e < 16; ++e) {
      ArtItem item;
      item.Entry = Creature(name, g, e).ToEntry(kNPCGroup, NPCNumber(g, e), "", kBlack);
      item.Compress = true;
      item.Purpose = purpose;
      base.push_back(std::move(item));
    }
  }
}
