/*
 * Draws a small picture for each item type in the item table and a spell-bar picture for each
 * spell graphic, and appends them all to the caller's art list. MakeItemArt walks the table and
 * sizes a ground canvas and an icon canvas from each item's footprint. It draws both through
 * DrawItemShape, which picks a shape by item class and by a few words in the name, and takes its
 * colour from NamedColour. The ground picture takes the item's GroundGraphic number and the icon
 * takes the next number. A number already claimed by an earlier item is not drawn again.
 */
#include "tools/artkit/item_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/item_table.h"
#include "tools/artkit/character_art.h"
#include "tools/artkit/equipment_art.h"
#include "tools/artkit/figure.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

// Returns the colour of the first word in kWords that the name contains, checked in table order,
// so a name holding both "Gold" and "Ruby" gets gold. With no matching word, each channel comes
// from Range(60, 230) of a generator seeded from the caller's seed.
Rgb NamedColour(std::string_view name, int32_t seed) {
  struct Word {
    const char* word;
    Rgb colour;
  };
  static const Word kWords[] = {
      {"Gold", {230, 190, 60}},     {"Silver", {205, 210, 220}}, {"Iron", {130, 130, 140}},
      {"Steel", {175, 180, 195}},   {"Copper", {195, 115, 60}},  {"Bronze", {175, 125, 60}},
      {"Mithril", {170, 215, 240}}, {"Dragon", {60, 150, 80}},   {"Obsidian", {70, 55, 95}},
      {"Frost", {150, 210, 245}},   {"Ember", {235, 105, 40}},   {"Runed", {125, 105, 210}},
      {"Elven", {120, 195, 110}},   {"Leather", {145, 100, 55}}, {"Wood", {155, 110, 60}},
      {"Red", {210, 50, 50}},       {"Blue", {60, 90, 220}},     {"Green", {60, 180, 70}},
      {"Health", {220, 50, 60}},    {"Mana", {70, 90, 230}},     {"Cloth", {195, 185, 155}},
      {"Ruby", {220, 40, 70}},      {"Sapphire", {50, 80, 220}}, {"Emerald", {40, 190, 90}}};
  for (const Word& w : kWords)
    if (NameHas(name, w.word)) return w.colour;
  // The seed is scaled and offset before seeding, so neighbouring seeds such as 4 and 5 start the
  // generator from values far apart.
  TArtRandom r(static_cast<uint64_t>(seed) * 2654435761u + 5);
  return {static_cast<uint8_t>(r.Range(60, 230)), static_cast<uint8_t>(r.Range(60, 230)),
          static_cast<uint8_t>(r.Range(60, 230))};
}

}  // namespace

void DrawItemShape(TArtCanvas& c, int32_t left, int32_t top, int32_t width, int32_t height,
                   int32_t item_class, const char* name_text, int32_t seed) {
  const std::string_view name = name_text;
  // NotBlack keeps all three colours off kBlack, the colour every canvas here starts filled with
  // and hands to ToEntry. dark and light are the same hue passed through Shade with 65 and 135.
  const Rgb base = NotBlack(NamedColour(name, seed)), dark = NotBlack(Shade(base, 65)),
            light = NotBlack(Shade(base, 135));
  const int32_t cx = left + width / 2, cy = top + height / 2;
  // cx, cy is the box centre, and rx, ry are half the box less a 2-pixel margin, never below 2.
  // Example: a 24-wide box gives rx = 10, and a 4-wide box still gets rx = 2.
  const int32_t rx = std::max(width / 2 - 2, 2), ry = std::max(height / 2 - 2, 2);
  TAnchoredCanvas a(c, {0, 0});
  switch (item_class) {
    case 1:  // gold: a heap of coins
      for (int32_t i = 0; i < 6; ++i) {
        // Coins step 7 pixels across, wrapped modulo width - 6, and sit on three rows 3 pixels
        // apart. With an 18-wide box, i = 4 gives x = left + 3 + 28 % 12 = left + 7. The max keeps
        // the modulo from dividing by zero in boxes 6 or fewer wide.
        const int32_t x = left + 3 + (i * 7) % std::max(width - 6, 1),
                      y = top + height - 4 - (i % 3) * 3;
        c.FillEllipse(x, y, 3, 2, {230, 190, 60});
        c.Set(x - 1, y - 1, {255, 240, 150});
      }
      break;
    case 2:
    case 3:  // body armour
      c.FillRect(cx - rx + 2, top + 3, cx + rx - 1, top + height - 2, base);
      c.FillRect(cx - rx, top + 3, cx - rx + 3, top + height / 2, dark);
      c.FillRect(cx + rx - 2, top + 3, cx + rx + 1, top + height / 2, dark);
      c.FillRect(cx - 2, top + 3, cx + 3, top + 6, light);
      break;
    case 5:
    case 8: {  // weapons: diagonal from lower left to upper right
      // from and to run corner to corner, 3 pixels inside the box. The branches below test name
      // words in order, so a name holding both "Bow" and "Staff" draws a bow.
      const Point from{left + 3, top + height - 3}, to{left + width - 3, top + 3};
      if (NameHas(name, "Bow")) {
        a.Thick({left + width / 3, top + 2}, {left + width - 3, top + height / 2}, 2,
                {140, 95, 50});
        a.Thick({left + width - 3, top + height / 2}, {left + width / 3, top + height - 3}, 2,
                {140, 95, 50});
        c.Line(left + width / 3, top + 2, left + width / 3, top + height - 3, {230, 230, 220});
      } else if (NameHas(name, "Axe") || NameHas(name, "Hammer") || NameHas(name, "Mace") ||
                 NameHas(name, "Club") || NameHas(name, "Flail")) {
        a.Thick(from, to, 2, {130, 90, 50});
        c.FillEllipse(to.X - 2, to.Y + 2, std::max(width / 6, 2), std::max(height / 8, 2), base);
      } else if (NameHas(name, "Staff") || NameHas(name, "Spear") || NameHas(name, "Halberd") ||
                 NameHas(name, "Scythe")) {
        a.Thick(from, to, 2, {130, 90, 50});
        c.FillEllipse(to.X, to.Y, 3, 3, base);
      } else {
        // Any other weapon is a blade: the blade runs from 4 pixels up the diagonal to the tip,
        // the grip runs below it, and a crossguard line crosses the diagonal at that point.
        a.Thick({from.X + 4, from.Y - 4}, to, 3, base);
        a.Thick(from, {from.X + 4, from.Y - 4}, 2, {90, 60, 40});
        c.Line(from.X + 1, from.Y - 7, from.X + 7, from.Y - 1, {190, 150, 60});
      }
      break;
    }
    case 6:  // helmets
      c.FillEllipse(cx, cy + 2, rx, ry - 1, base);
      c.FillRect(cx - rx, cy + 2, cx + rx + 1, cy + ry + 1, dark);
      c.FillEllipse(cx + rx / 3, cy - ry / 3, rx / 3, ry / 4, light);
      break;
    case 7:  // boots
      c.FillRect(cx - rx + 1, top + 3, cx - 1, top + height - 4, base);
      c.FillRect(cx - rx + 1, top + height - 6, cx + 2, top + height - 2, dark);
      c.FillRect(cx + 2, top + 5, cx + rx, top + height - 4, base);
      c.FillRect(cx + 2, top + height - 6, cx + rx + 2, top + height - 2, dark);
      break;
    case 9:
    case 10:  // bracelets and rings
      // The ring is a gold disc with a black disc 2 pixels smaller inside it, with a base-coloured
      // stone at its top. min keeps it round in a box that is not square: rx 10 and ry 6 give
      // radii 6 and 4.
      c.FillEllipse(cx, cy, std::min(rx, ry), std::min(rx, ry), {210, 180, 80});
      c.FillEllipse(cx, cy, std::min(rx, ry) - 2, std::min(rx, ry) - 2, kBlack);
      c.FillEllipse(cx, cy - std::min(rx, ry), 2, 2, base);
      break;
    case 11:  // potions and scrolls
      if (NameHas(name, "Scroll")) {
        c.FillRect(cx - rx + 2, top + 4, cx + rx - 1, top + height - 4, {235, 225, 190});
        for (int32_t y = top + 7; y < top + height - 6; y += 3)
          c.Line(cx - rx + 4, y, cx + rx - 4, y, {120, 100, 80});
        c.FillRect(cx - rx, top + 2, cx + rx + 1, top + 5, {180, 150, 100});
      } else {
        c.FillEllipse(cx, cy + 2, std::min(rx, ry) - 1, std::min(rx, ry) - 1, base);
        // The neck ends at cy - r + 3, exactly the top of the bottle, whose circle is centred 2
        // below cy with radius r - 1.
        c.FillRect(cx - 2, top + 2, cx + 3, cy - std::min(rx, ry) + 3, {200, 220, 230});
        c.FillRect(cx - 2, top + 1, cx + 3, top + 3, {140, 100, 60});
        c.Set(cx - 2, cy, light);
      }
      break;
    case 12:  // gloves
      c.FillRect(cx - rx / 2, cy - ry / 2, cx + rx / 2, cy + ry, base);
      for (int32_t i = 0; i < 4; ++i)
        c.FillRect(cx - rx / 2 + i * 2, cy - ry, cx - rx / 2 + i * 2 + 2, cy - ry / 2, light);
      break;
    case 13:
    case 14:  // bracers and belts
      c.FillRect(left + 2, cy - 3, left + width - 2, cy + 3, base);
      c.FillRect(cx - 2, cy - 4, cx + 3, cy + 4, {210, 180, 80});
      break;
    case 15:  // crystals
      for (int32_t y = -ry; y <= ry; ++y) {
        // Each row's half-width shrinks linearly from rx/2 + 1 at the middle to 1 at the tips.
        // Example with rx = ry = 10: y = 0 gives 6 and y = 5 gives 3. Pixels left of the centre
        // take base and the rest take light, shading one face.
        const int32_t half = (ry - std::abs(y)) * rx / std::max(ry, 1) / 2 + 1;
        for (int32_t x = -half; x <= half; ++x) c.Set(cx + x, cy + y, x < 0 ? base : light);
      }
      break;
    case 16:  // necklaces
      for (int32_t i = 0; i < 12; ++i) {
        // Twelve points run from angle 0 to about pi. sin stays non-negative, so the chain hangs
        // down from top + 3 to top + ry + 1, and the pendant sits just below it.
        const double t = 3.14159 * i / 11;
        c.Set(cx + static_cast<int32_t>(rx * std::cos(t)),
              top + 3 + static_cast<int32_t>((ry - 2) * std::sin(t)), {210, 180, 80});
      }
      c.FillEllipse(cx, top + ry + 2, 3, 3, base);
      break;
    case 17:  // shields and worn things
      if (NameHas(name, "Wings")) {
        a.Thick({cx, cy}, {left + 2, top + 3}, 3, base);
        a.Thick({cx, cy}, {left + width - 3, top + 3}, 3, light);
      } else {
        c.FillEllipse(cx, cy, rx, ry, base);
        c.FillEllipse(cx, cy, rx - 2, ry - 2, light);
        c.FillRect(cx - 1, cy - ry + 2, cx + 1, cy + ry - 1, dark);
      }
      break;
    case 18:  // instruments: a lute
      c.FillEllipse(cx - rx / 3, cy + ry / 3, rx / 2 + 1, ry / 2 + 1, {170, 110, 60});
      a.Thick({cx - rx / 3, cy}, {cx + rx - 1, top + 2}, 2, {110, 70, 40});
      break;
    default: {  // materials and others: a lump with a highlight
      c.FillEllipse(cx, cy + 1, rx - 1, ry - 2, base);
      c.FillEllipse(cx - rx / 3, cy - ry / 4, rx / 3, ry / 4, light);
      c.Set(cx + rx / 3, cy + ry / 3, dark);
      break;
    }
  }
}

void MakeItemArt(ArtItems& base) {
  // Pictures for every type; a number two types share is drawn once, for the first.
  std::vector<bool> made(4096, false);
  for (const ZO_ItemData& item : ItemTable) {
    // Skips negative numbers, numbers whose icon number GroundGraphic + 1 would fall outside the
    // 4096-entry made table, and numbers already drawn.
    if (item.GroundGraphic < 0 || item.GroundGraphic + 1 >= 4096 || made[item.GroundGraphic])
      continue;
    // Both numbers are marked, so a later item whose ground number equals this icon number is
    // skipped too.
    made[item.GroundGraphic] = made[item.GroundGraphic + 1] = true;
    const std::string name(item.Name);
    // Slot sizes below 1 count as 1. Example: a 2 x 3 item has footprint 6, giving a ground canvas
    // of clamp(48, 16, 34) = 34 by clamp(28, 12, 26) = 26. A 1 x 1 item gets 18 by 13.
    const int32_t footprint = std::max(item.SlotWidth, 1) * std::max(item.SlotHeight, 1);
    TArtCanvas ground(std::clamp(12 + 6 * footprint, 16, 34),
                      std::clamp(10 + 3 * footprint, 12, 26), kBlack);
    // ItemType is the seed, so an item without a colour word gets a colour fixed by its type, and
    // both of its pictures share it.
    DrawItemShape(ground, 0, 0, ground.Width(), ground.Height(), item.Class, name.c_str(),
                  item.ItemType);
    Outline(ground, kBlack, {30, 24, 20});
    // The icon is 26 pixels per slot cell. The shape is drawn with a 1-pixel border on every side,
    // where the ground picture has none.
    TArtCanvas icon(26 * std::max(item.SlotWidth, 1), 26 * std::max(item.SlotHeight, 1), kBlack);
    DrawItemShape(icon, 1, 1, icon.Width() - 2, icon.Height() - 2, item.Class, name.c_str(),
                  item.ItemType);
    Outline(icon, kBlack, {30, 24, 20});
    for (const auto& [canvas, id] :
         {std::pair{&ground, item.GroundGraphic}, std::pair{&icon, item.GroundGraphic + 1}}) {
      ArtItem art;
      art.Entry = canvas->ToEntry(kItemGroup, static_cast<uint16_t>(id), "", kBlack);
      // Only numbers divisible by 4 are marked Compress; for example, 8 is marked but 9 and 10 are
      // not.
      art.Compress = id % 4 == 0;
      art.Purpose = "items: the even number on the ground, the odd one the icon (26 x 26 a cell)";
      base.push_back(std::move(art));
    }
  }
  // Spell-bar pictures: a ready cell and a cooling-down cell side by side.
  for (int32_t g = 0; g < kSpellIconGraphics; ++g) {
    // The picture is two cells side by side, ready on the left and cooling down on the right. Both
    // cells share one hue drawn from a generator seeded by g + 77.
    TArtCanvas c(2 * kSpellIconWidth, kSpellIconHeight, kBlack);
    TArtRandom r(static_cast<uint64_t>(g) + 77);
    const Rgb hue{static_cast<uint8_t>(r.Range(80, 255)), static_cast<uint8_t>(r.Range(80, 255)),
                  static_cast<uint8_t>(r.Range(80, 255))};
    for (int32_t cell = 0; cell < 2; ++cell) {
      const int32_t x0 = kSpellIconWidth * cell;
      c.FillRect(x0 + 1, 1, x0 + kSpellIconWidth - 1, kSpellIconHeight - 1, {40, 30, 50});
      c.Frame(x0 + 1, 1, x0 + kSpellIconWidth - 1, kSpellIconHeight - 1, {200, 170, 100});
      // A rune of its own per spell: rays from the centre.
      for (int32_t i = 0; i < 3 + g % 5; ++i) {
        // There are 3 + g % 5 rays, from 3 to 7, evenly spaced round the full turn and rotated by
        // g radians. Example: g = 6 gives 4 rays at 6, 6 + pi/2, and so on. The cooling cell draws
        // them in the darkened hue.
        const double t = 6.28318 * i / (3 + g % 5) + g;
        c.Line(x0 + 17, 16, x0 + 17 + static_cast<int32_t>(11 * std::cos(t)),
               16 + static_cast<int32_t>(11 * std::sin(t)), cell == 0 ? hue : Shade(hue, 40));
      }
      c.FillEllipse(x0 + 17, 16, 3, 3, cell == 0 ? Rgb{255, 250, 220} : Rgb{90, 90, 90});
    }
    ArtItem art;
    // Spell pictures are numbered from 2 upwards within their group.
    art.Entry = c.ToEntry(kSpellIconGroup, static_cast<uint16_t>(g + 2), "", kBlack);
    art.Purpose = "spell-bar picture, ready and cooling down cells of 34 x 32";
    base.push_back(std::move(art));
  }
}
