/*
 * Draws the three interface sheets (icon sheet, bar sheet and digit sheet) on key-green canvases
 * and adds them as interface-group items. Panel, Button and Digit draw the pieces the sheets
 * share. MakeHudArt opens one sans face and passes it to the sheet builders. Each text step sets
 * the pixel size it needs on that shared face right before measuring or drawing, because the
 * previous step may have left a different size.
 */
#include "tools/artkit/hud_art.h"

#include <algorithm>
#include <memory>
#include <string>

#include "tools/artkit/font_face.h"
#include "tools/artkit/item_art.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

constexpr Rgb kPanel{52, 40, 34}, kRim{196, 160, 96}, kRimDark{24, 16, 10};

// Items get an empty name and use kKeyGreen as their transparent colour.
ArtItem Item(const TArtCanvas& canvas, uint16_t id, bool compress, std::string purpose) {
  ArtItem item;
  item.Entry = canvas.ToEntry(kInterfaceGroup, id, "", kKeyGreen);
  item.Compress = compress;
  item.Purpose = std::move(purpose);
  return item;
}

void Panel(TArtCanvas& c, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t seed) {
  for (int32_t y = t; y < b; ++y)
    for (int32_t x = l; x < r; ++x)
      c.Set(x, y, Shade(kPanel, 100 + (ValueNoise(x, y, 4, 256, seed) - 128) / 12));
  c.Frame(l, t, r, b, kRimDark);
  // A dark outer frame and a light rim inset by one pixel.
  c.Frame(l + 1, t + 1, r - 1, b - 1, kRim);
}

void Button(TArtCanvas& c, TFontFace& face, int32_t l, int32_t t, int32_t r, int32_t b,
            const std::string& caption, bool hover) {
  const Rgb fill = hover ? Rgb{130, 96, 52} : Rgb{84, 64, 48};
  for (int32_t y = t; y < b; ++y)
    for (int32_t x = l; x < r; ++x)
      c.Set(x, y, Shade(fill, 120 - (y - t) * 40 / std::max(b - t, 1)));
  c.Frame(l, t, r, b, hover ? Rgb{240, 210, 120} : kRimDark);
  if (caption.empty()) return;
  // The text fits the button's height less 3, capped at 12: a 14-high button uses 11 px, a 37-high
  // button 12 px.
  face.SetPixelSize(std::min(12, b - t - 3));
  const int32_t x = l + (r - l - face.TextWidth(caption)) / 2;
  // The baseline centres the span from ascent to descent. With ascent 10 and descent 3, a 14-high
  // button gets baseline t + 21 / 2 = t + 10, so the text spans t..t+13.
  face.DrawText(c, x, t + (b - t + face.Ascent() - face.Descent()) / 2, caption,
                hover ? Rgb{255, 240, 170} : Rgb{232, 222, 200});
}

// A 9 x 11 digit (or mark) in a seven-segment style, thick enough to read over the map.
void Digit(TArtCanvas& c, int32_t x, int32_t y, int32_t d, Rgb colour) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // Bit i of the mask turns on segment i of seg below.
  const uint8_t s = kSegments[d % 10];
  const Rgb edge = Shade(colour, 40);
  auto bar = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    c.FillRect(x + l - 1, y + t - 1, x + r + 1, y + b + 1, edge);
  };
  auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
    c.FillRect(x + l, y + t, x + r, y + b, colour);
  };
  const int32_t seg[7][4] = {{2, 1, 7, 3},  {6, 1, 8, 6}, {6, 5, 8, 10}, {2, 8, 7, 10},
                             {1, 5, 3, 10}, {1, 1, 3, 6}, {2, 5, 7, 6}};
  // Every edge bar is drawn before any fill, so a segment's one-pixel border never covers a
  // neighbouring lit segment.
  for (int32_t i = 0; i < 7; ++i)
    if (s & (1 << i)) bar(seg[i][0], seg[i][1], seg[i][2], seg[i][3]);
  for (int32_t i = 0; i < 7; ++i)
    if (s & (1 << i)) fill(seg[i][0], seg[i][1], seg[i][2], seg[i][3]);
}

TArtCanvas BarSheet(TFontFace& face) {
  TArtCanvas c(440, 62, kKeyGreen);
  // Value bars: empty above, full below, for HP, TP, SP and experience.
  static const Rgb kBars[4] = {{200, 40, 40}, {60, 90, 220}, {60, 180, 70}, {220, 190, 60}};
  // Left and right x of each bar; the structured binding below names them b and a.
  static const int32_t kEdges[4][2] = {{0, 110}, {109, 219}, {220, 330}, {329, 439}};
  for (int32_t i = 0; i < 4; ++i) {
    const auto [b, a] = kEdges[i];
    for (int32_t row = 0; row < 2; ++row) {
      const Rgb colour = row == 0 ? Rgb{40, 34, 30} : kBars[i];
      for (int32_t y = 14 * row; y < 14 * row + 14; ++y)
        for (int32_t x = b; x < a; ++x) c.Set(x, y, Shade(colour, 130 - (y - 14 * row) * 6));
      c.Frame(b, 14 * row, a, 14 * row + 14, kRimDark);
    }
  }
  // The value box and the two small buttons.
  c.FillRect(220, 29, 330, 50, {30, 24, 22});
  c.Frame(220, 29, 330, 50, kRim);
  Button(c, face, 331, 29, 353, 43, "+", false);
  Button(c, face, 353, 29, 375, 43, "*", false);
  // Damage digits (red) and heal digits (green), the miss mark.
  for (int32_t d = 0; d < 10; ++d) {
    // Ten digits on a 9-pixel pitch fill x 40..129; the miss box starts just after, at 132.
    Digit(c, 40 + 9 * d, 28, d, {255, 90, 70});
    Digit(c, 40 + 9 * d, 39, d, {110, 240, 110});
  }
  c.FillRect(132, 28, 162, 39, {60, 20, 20});
  face.SetPixelSize(10);
  face.DrawText(c, 134, 37, "MISS", {255, 200, 120});
  // HP strips: full, half, low.
  static const Rgb kHp[3] = {{60, 200, 60}, {230, 200, 50}, {220, 50, 40}};
  for (int32_t i = 0; i < 3; ++i) {
    c.FillRect(0, 35 + 7 * i, 40, 42 + 7 * i, {20, 20, 20});
    c.FillRect(1, 36 + 7 * i, 39, 41 + 7 * i, kHp[i]);
    // The top line of each strip is a lighter shade, as a highlight.
    c.FillRect(1, 36 + 7 * i, 39, 37 + 7 * i, Shade(kHp[i], 140));
  }
  // Key captions of the spell bar: F1..F8 for the first row, 1..8 for the second.
  face.SetPixelSize(9);
  for (int32_t k = 0; k < 8; ++k) {
    for (int32_t row = 0; row < 2; ++row) {
      // First-row boxes start at 148 and the last ends at 274 + 15 = 289. Second-row boxes run
      // from 292 to 433, inside the 440-wide sheet.
      const int32_t x = (row == 0 ? 148 : 292) + 18 * k;
      c.FillRect(x, 51, x + 15, 61, {30, 24, 22});
      const std::string caption = (row == 0 ? "F" : "") + std::to_string(k + 1);
      // The caption is centred in its 15-wide box at the 9 px size set above.
      face.DrawText(c, x + (15 - face.TextWidth(caption)) / 2, 59, caption, {230, 220, 190});
    }
  }
  return c;
}

TArtCanvas DigitSheet() {
  TArtCanvas c(108, 22, kKeyGreen);
  for (int32_t d = 0; d < 10; ++d) {
    Digit(c, 9 * d, 0, d, {120, 180, 255});
    // Two rows of ten digits, each 11 high, in blue and then white, on a 9-pixel pitch over x
    // 0..89.
    Digit(c, 9 * d, 11, d, {250, 250, 250});
  }
  // Beside them: two marks and the two separators.
  for (int32_t row = 0; row < 2; ++row) {
    const Rgb colour = row == 0 ? Rgb{120, 180, 255} : Rgb{250, 250, 250};
    // The round mark sits at x 94 and the bar separator at x 102..105, each a darker outline with
    // the colour inside.
    c.FillEllipse(94, 11 * row + 5, 2, 2, colour);
    c.FillRect(102, 11 * row + 2, 105, 11 * row + 9, Shade(colour, 60));
    c.FillRect(103, 11 * row + 3, 104, 11 * row + 8, colour);
  }
  return c;
}

TArtCanvas IconSheet(TFontFace& face) {
  TArtCanvas c(303, 403, kKeyGreen);
  // The quantity window (38, 0)-(303, 170): a panel with room for the texts, the picture, the
  // amount field and the slider.
  Panel(c, 38, 0, 303, 170, 28);
  // Offsets inside the quantity window are added to its left edge at 38.
  c.FillRect(38 + 11, 10, 38 + 43, 42, {30, 24, 22});
  c.FillRect(38 + 154, 94, 38 + 224, 114, {30, 24, 22});
  c.FillRect(38 + 24, 100, 38 + 140, 104, {90, 70, 50});
  // Drop and junk targets: normal and highlighted, one below the other.
  static const char* const kTargets[4] = {"Drop", "Drop", "Junk", "Junk"};
  for (int32_t i = 0; i < 4; ++i)
    Button(c, face, 0, 15 + 37 * i, 38, 52 + 37 * i, kTargets[i], i % 2 == 1);
  // Pictures of the quantity prompts.
  static const struct {
    int32_t l, t, r, b;
    const char* text;
  } kPrompts[] = {{39, 172, 130, 194, "Junk"},
                  {39, 196, 130, 218, "Chest"},
                  {39, 220, 130, 242, "Trade"},
                  {39, 268, 160, 290, "Locker"}};
  for (const auto& p : kPrompts) Button(c, face, p.l, p.t, p.r, p.b, p.text, false);
  // Online-list view buttons: four 12 x 13 pictures.
  for (int32_t v = 0; v < 4; ++v) {
    // The four buttons fill a 2 x 2 block: v0 at (0, 233), v1 at (12, 233), v2 at (12, 246) and v3
    // at (0, 246). Button v shows v + 1 bars, two pixels apart.
    const int32_t x = v == 0 || v == 3 ? 0 : 12, y = v <= 1 ? 233 : 246;
    c.FillRect(x, y, x + 12, y + 13, {60, 48, 40});
    c.Frame(x, y, x + 12, y + 13, kRim);
    for (int32_t k = 0; k <= v; ++k)
      c.FillRect(x + 3, y + 3 + 2 * k, x + 9, y + 4 + 2 * k, {230, 220, 190});
  }
  // Friend and ignore list buttons, normal above highlighted.
  for (int32_t hover = 0; hover < 2; ++hover) {
    Button(c, face, 4, 260 + 16 * hover, 18, 274 + 16 * hover, "", hover == 1);
    c.FillEllipse(11, 267 + 16 * hover, 3, 3, {240, 200, 120});  // a face
    Button(c, face, 20, 260 + 16 * hover, 34, 274 + 16 * hover, "", hover == 1);
    c.Line(23, 263 + 16 * hover, 31, 271 + 16 * hover, {220, 60, 50});  // a cross
    c.Line(31, 263 + 16 * hover, 23, 271 + 16 * hover, {220, 60, 50});
  }
  // 25 menu icons of 32 x 32 on a 31-pixel pitch, each a different item-like picture.
  static const int32_t kIconClass[kIconCells] = {1,  5, 2, 11, 7, 6,  12, 13, 15, 16, 4,  10, 1,
                                                 17, 0, 9, 14, 8, 18, 3,  5,  11, 15, 10, 16};
  static const char* const kIconNames[kIconCells] = {"Gold",
                                                     "Iron Sword",
                                                     "Leather Tunic",
                                                     "Health Potion",
                                                     "Boots",
                                                     "Steel Helmet",
                                                     "Gloves",
                                                     "Bracers",
                                                     "Blue Crystal",
                                                     "Silver Necklace",
                                                     "Ore",
                                                     "Gold Ring",
                                                     "Gold",
                                                     "Knight's Shield",
                                                     "Scroll",
                                                     "Bracelet",
                                                     "Belt",
                                                     "Long Bow",
                                                     "Lute",
                                                     "Robe",
                                                     "Axe",
                                                     "Scroll of Mana",
                                                     "Red Crystal",
                                                     "Wedding Ring",
                                                     "Broken Necklace"};
  for (int32_t i = 0; i < kIconCells; ++i) {
    // Nine cells per row, placed by index.
    const int32_t x = kIconCellPitch * (i % 9), y = kIconCellPitch * (i / 9) + kIconCellTop;
    c.FillRect(x, y, x + kIconCellSize, y + kIconCellSize, {44, 36, 32});
    c.Frame(x, y, x + kIconCellSize, y + kIconCellSize, kRim);
    // The item is drawn on black and pasted with black skipped, so only its own pixels reach the
    // cell background. It gets the class and name at index i in the two tables, plus i itself.
    TArtCanvas picture(28, 28, kBlack);
    DrawItemShape(picture, 0, 0, 28, 28, kIconClass[i], kIconNames[i], i);
    c.Paste(picture, x + 2, y + 2, kBlack);
  }
  // Own paperdoll button and the stat raise buttons, normal and highlighted.
  Button(c, face, 38, 385, 126, 403, "Paperdoll", false);
  Button(c, face, 126, 385, 214, 403, "Paperdoll", true);
  Button(c, face, 215, 386, 234, 401, "+", false);
  Button(c, face, 234, 386, 253, 401, "+", true);
  return c;
}

}  // namespace

bool MakeHudArt(const FontSources& sources, ArtItems& base) {
  std::unique_ptr<TFontFace> face = TFontFace::Open(sources.Sans);
  // Fails before anything is added, so base is left unchanged.
  if (face == nullptr) return false;
  // The icon and bar sheets are stored compressed; the digit sheet, which draws no text, is stored
  // uncompressed.
  base.push_back(Item(IconSheet(*face), kIconSheet, true,
                      "quantity window, drop and junk targets, prompt pictures, view and list "
                      "buttons, 25 menu icons, paperdoll and raise buttons"));
  base.push_back(Item(BarSheet(*face), kBarSheet, true,
                      "value bars, value box, damage and heal digits, miss mark, HP strips, key "
                      "captions"));
  base.push_back(Item(DigitSheet(), kDigitSheet, false, "digit sets 2 and 3, marks, separators"));
  return true;
}
