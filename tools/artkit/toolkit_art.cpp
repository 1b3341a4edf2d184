/*
 * Draws the interface pictures used by the dialogs, scroll bars, chat panel and forms, using the
 * sans typeface. MakeToolkitArt opens that typeface and returns false before adding anything if it
 * cannot be read. Otherwise it appends keyed items to base in a fixed order, in groups 1 and 2.
 * Drawing helpers share the one face and each sets its own pixel size before drawing text, so they
 * do not depend on the order in which they are called. Sheets built from separate pieces start as
 * kKeyGreen, so the areas between pieces stay keyed.
 */
#include "tools/artkit/toolkit_art.h"

#include <algorithm>
#include <memory>
#include <string>

#include "tools/artkit/font_face.h"
#include "tools/artkit/interface_style.h"

namespace {

// Dark panels so the toolkit's white text reads on them.

// The dialog button strip: ten rows of 29 pixels, normal look left, hover look right.
TArtCanvas ButtonStrip(TFontFace& face) {
  static const char* const kCaptions[10] = {"Log in", "Cancel", "Play", "Delete",   "OK",
                                            "Back",   "New",    "Send", "Finished", "Active"};
  // The sheet is 182 x 290: two 91-pixel columns by ten 29-pixel rows.
  TArtCanvas c(182, 290, kKeyGreen);
  face.SetPixelSize(13);
  for (int32_t row = 0; row < 10; ++row) {
    for (int32_t hover = 0; hover < 2; ++hover) {
      const int32_t left = 91 * hover, top = 29 * row;
      const Rgb face_colour = hover ? Rgb{130, 96, 52} : Rgb{84, 64, 48};
      for (int32_t y = 1; y < 28; ++y) {
        for (int32_t x = 1; x < 90; ++x) {
          // The 2 x 2 corners of each face are skipped and stay key green, which rounds the
          // button.
          const bool corner = (x < 3 || x > 87) && (y < 3 || y > 25);
          if (corner) continue;
          // The shade argument falls by 2 per row, from 118 at the top to 66 at the bottom.
          c.Set(left + x, top + y, Shade(face_colour, 120 - y * 2));
        }
      }
      c.Frame(left + 2, top + 2, left + 89, top + 27, hover ? Rgb{240, 210, 120} : kUiRimDark);
      const std::string caption = kCaptions[row];
      // The caption is centred across the 91-pixel column. A copy one pixel right and down in the
      // dark rim colour serves as a shadow.
      const int32_t tx = left + (91 - face.TextWidth(caption)) / 2;
      face.DrawText(c, tx + 1, top + 20, caption, kUiRimDark);
      face.DrawText(c, tx, top + 19, caption, hover ? Rgb{255, 240, 170} : Rgb{232, 222, 200});
    }
  }
  return c;
}

// The keypad window: 36 key caps in a 6 x 6 grid, with room for the caption and the stars.
TArtCanvas KeypadWindow(TFontFace& face, bool highlight) {
  if (highlight) {
    // The highlight sheet is the bare 6 x 6 grid of 22 x 20 cells, in the same key order as the
    // window, without the panel around it.
    TArtCanvas c(132, 120, kKeyGreen);
    face.SetPixelSize(12);
    for (int32_t col = 0; col < 6; ++col) {
      for (int32_t row = 0; row < 6; ++row) {
        const int32_t x = 22 * col, y = 20 * row, n = 6 * row + col;
        c.FillRect(x, y, x + 21, y + 19, {210, 170, 70});
        c.Frame(x, y, x + 21, y + 19, {255, 240, 170});
        // Keys 0 to 25 are the letters a to z, and keys 26 to 35 are the digits 0 to 9. For
        // example, row 4, column 2 gives n = 26, which is '0'.
        const std::string key(1, static_cast<char>(n < 26 ? 'a' + n : '0' + n - 26));
        face.DrawText(c, x + (21 - face.TextWidth(key)) / 2, y + 14, key, {40, 20, 10});
      }
    }
    return c;
  }
  TArtCanvas c = Panel(330, 210, 24, 46);
  face.SetPixelSize(13);
  face.DrawText(c, 12, 17, "Password pad", {240, 225, 190});
  face.SetPixelSize(12);
  for (int32_t col = 0; col < 6; ++col) {
    for (int32_t row = 0; row < 6; ++row) {
      // In the window, the grid starts at (28, 66), so a key's cell there is its highlight sheet
      // cell shifted by that amount.
      const int32_t x = 28 + 22 * col, y = 66 + 20 * row, n = 6 * row + col;
      c.FillRect(x, y, x + 21, y + 19, kUiPanelLight);
      c.Frame(x, y, x + 21, y + 19, kUiRimDark);
      const std::string key(1, static_cast<char>(n < 26 ? 'a' + n : '0' + n - 26));
      face.DrawText(c, x + (21 - face.TextWidth(key)) / 2, y + 14, key, {235, 225, 205});
    }
  }
  Slot(c, 176, 72, 140, 22);
  Slot(c, 176, 116, 140, 22);
  face.DrawText(c, 176, 168, "Arrows move, Enter types", {200, 185, 150});
  return c;
}

// Arrow buttons: vertical strip 16 wide (down normal, down hover, up normal, up hover from row
// 15), horizontal strip 15 high (right hover, right normal, left hover, left normal).
void Arrow(TArtCanvas& c, int32_t left, int32_t top, int32_t w, int32_t h, int32_t direction,
           bool hover) {
  c.FillRect(left, top, left + w, top + h, hover ? Rgb{150, 116, 70} : Rgb{100, 78, 60});
  c.Frame(left, top, left + w, top + h, kUiRimDark);
  const Rgb ink = hover ? Rgb{255, 240, 170} : Rgb{230, 215, 185};
  const int32_t cx = left + w / 2, cy = top + h / 2;
  // Four lines, growing from 1 to 7 pixels, build a triangle whose tip is 2 pixels from the
  // centre. For direction 0, the tip is at row cy - 2 and the base at row cy + 1.
  for (int32_t i = 0; i < 4; ++i) {
    switch (direction) {
      case 0:
        c.Line(cx - i, cy - 2 + i, cx + i, cy - 2 + i, ink);
        break;  // up
      case 1:
        c.Line(cx - i, cy + 2 - i, cx + i, cy + 2 - i, ink);
        break;  // down
      case 2:
        c.Line(cx - 2 + i, cy - i, cx - 2 + i, cy + i, ink);
        break;  // left
      default:
        c.Line(cx + 2 - i, cy - i, cx + 2 - i, cy + i, ink);
        break;  // right
    }
  }
}

TArtCanvas VerticalArrows() {
  // Five 15-pixel rows, top to bottom: down, down, down hover, up, up hover.
  TArtCanvas c(16, 75, kKeyGreen);
  Arrow(c, 0, 0, 16, 15, 1, false);
  Arrow(c, 0, 15, 16, 15, 1, false);
  Arrow(c, 0, 30, 16, 15, 1, true);
  Arrow(c, 0, 45, 16, 15, 0, false);
  Arrow(c, 0, 60, 16, 15, 0, true);
  return c;
}

TArtCanvas HorizontalArrows() {
  TArtCanvas c(60, 15, kKeyGreen);
  Arrow(c, 0, 0, 15, 15, 3, true);
  Arrow(c, 15, 0, 15, 15, 3, false);
  Arrow(c, 30, 0, 15, 15, 2, true);
  Arrow(c, 45, 0, 15, 15, 2, false);
  return c;
}

TArtCanvas Track(int32_t width, int32_t height) {
  TArtCanvas c(width, height, kUiInset);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Each pixel's shade varies around 90 by an eighth of the noise value's offset from 128,
      // giving the track its grain.
      c.Set(x, y, Shade(kUiInset, 90 + (ValueNoise(x, y, 3, 256, 82) - 128) / 8));
    }
  }
  return c;
}

// 27 chat icons of 13 x 13, one above the other: a coloured disc with a mark.
TArtCanvas ChatIcons(TFontFace& face) {
  static const Rgb kColours[9] = {{70, 150, 70},  {150, 80, 170},  {200, 60, 50},
                                  {90, 110, 200}, {60, 150, 200},  {200, 160, 40},
                                  {230, 120, 40}, {120, 120, 120}, {40, 160, 140}};
  static const char kMarks[] = "LWXQGS!*?HPNMTRKBUCAEDOFYVZ";
  // Icons are stacked 13 pixels apart. The colours repeat every nine icons, and each icon shows
  // the letter of kMarks at its own index.
  TArtCanvas c(13, 13 * 27, kKeyGreen);
  face.SetPixelSize(9);
  for (int32_t i = 0; i < 27; ++i) {
    const int32_t top = 13 * i;
    // A radius 6 disc in the rim colour, with a radius 5 coloured disc on top, leaves a one-pixel
    // outline.
    c.FillEllipse(6, top + 6, 6, 6, kUiRimDark);
    c.FillEllipse(6, top + 6, 5, 5, kColours[i % 9]);
    const std::string mark(1, kMarks[i]);
    face.DrawText(c, (13 - face.TextWidth(mark)) / 2, top + 10, mark, {255, 255, 255});
  }
  return c;
}

// Tab faces A (wide private), B (channel), C (narrow private), the close marks and the
// scroll-lock pair, at the places the chat panel cuts them from.
TArtCanvas TabSheet() {
  TArtCanvas c(480, 48, kKeyGreen);
  auto tab = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, Rgb colour) {
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        // Only the two top corner pixels of a tab are left uncut, and the rim lines below skip
        // them too.
        const bool cut = y == top && (x == left || x == right - 1);
        if (!cut) c.Set(x, y, Shade(colour, 125 - (y - top) * 3));
      }
    }
    c.Line(left + 1, top, right - 2, top, kUiRimDark);
    c.Line(left, top + 1, left, bottom - 1, kUiRimDark);
    c.Line(right - 1, top + 1, right - 1, bottom - 1, kUiRimDark);
  };
  // Row 16 holds the wide tabs (two of 132) and two narrow ones (43 each). Row 32 holds two of 86,
  // followed by the close marks at 172 and 183 and the lock pair at 441 and 460.
  tab(0, 16, 132, 31, {170, 140, 100});
  tab(132, 16, 264, 31, {190, 160, 110});
  tab(264, 16, 307, 31, {150, 150, 170});
  tab(307, 16, 350, 31, {170, 170, 190});
  tab(0, 32, 86, 47, {170, 140, 100});
  tab(86, 32, 172, 47, {190, 160, 110});
  for (int32_t hover = 0; hover < 2; ++hover) {
    // The close marks are 11 pixels wide: normal at 172, hover at 183, each crossed by two
    // diagonal lines.
    const int32_t left = 172 + 11 * hover;
    c.FillRect(left, 32, left + 11, 43, hover ? Rgb{220, 70, 50} : Rgb{130, 60, 50});
    c.Frame(left, 32, left + 11, 43, kUiRimDark);
    c.Line(left + 3, 35, left + 7, 39, {255, 240, 220});
    c.Line(left + 7, 35, left + 3, 39, {255, 240, 220});
  }
  for (int32_t locked = 0; locked < 2; ++locked) {
    // The unlocked look is at 441 and the locked look at 460, which also has brighter colours.
    const int32_t left = locked ? 460 : 441;
    c.FillRect(left, 16, left + 18, 32, locked ? Rgb{200, 150, 60} : Rgb{100, 90, 80});
    c.Frame(left, 16, left + 18, 32, kUiRimDark);
    // A padlock: shackle and body.
    c.Frame(left + 6, 19, left + 12, 25, {30, 25, 20});
    c.FillRect(left + 4, 24, left + 14, 30, locked ? Rgb{250, 230, 150} : Rgb{190, 180, 170});
  }
  return c;
}

// Border pieces: corners 24 x 5 and 23 x 4, the long edge, the sides and their end pieces.
void BorderPieces(ArtItems& out) {
  auto strip = [](int32_t w, int32_t h) {
    TArtCanvas c(w, h, kUiRim);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // Top and bottom rows are dark on every strip. Strips at most 4 wide, the side pieces,
        // also get dark left and right columns.
        const bool edge = y == 0 || y == h - 1 || ((w <= 4) && (x == 0 || x == w - 1));
        // The inside shade cycles between 80, 90 and 100 along x + y, giving a diagonal pattern.
        c.Set(x, y, edge ? kUiRimDark : Shade(kUiRim, 80 + 10 * ((x + y) % 3)));
      }
    }
    return c;
  };
  auto corner = [&](int32_t w, int32_t h, bool left) {
    TArtCanvas c = strip(w, h);
    // A corner adds a dark 4-pixel column on its left or right end, with a lighter 2-pixel inlay.
    const int32_t x = left ? 0 : w - 4;
    c.FillRect(x, 0, x + 4, h, kUiRimDark);
    c.FillRect(x + 1, 1, x + 3, h - 1, Shade(kUiRim, 130));
    return c;
  };
  out.push_back(KeyedItem(corner(24, 5, false), 2, 73, false, "border, top right corner"));
  out.push_back(KeyedItem(corner(24, 5, true), 2, 74, false, "border, top left corner"));
  out.push_back(KeyedItem(corner(23, 4, true), 2, 75, false, "border, bottom left corner"));
  out.push_back(KeyedItem(corner(23, 4, false), 2, 76, false, "border, bottom right corner"));
  out.push_back(KeyedItem(strip(640, 5), 2, 77, true, "border, long edge"));
  out.push_back(KeyedItem(strip(4, 480), 2, 78, true, "border, side"));
  TArtCanvas bottom_end = strip(4, 19), top_end = strip(4, 18);
  // The end pieces are side strips with a light inlay near their bottom or top end respectively.
  bottom_end.FillRect(1, 14, 3, 18, Shade(kUiRim, 130));
  top_end.FillRect(1, 1, 3, 5, Shade(kUiRim, 130));
  out.push_back(KeyedItem(bottom_end, 2, 79, false, "border, side bottom end"));
  out.push_back(KeyedItem(top_end, 2, 80, false, "border, side top end"));
}

// The form sheet 2/58: the top with room for five fields, and bottom pieces for 2..4 fields at
// rows 60 m + 120 .. 60 m + 180; the column strip 330..384 holds the scroll-bar track.
TArtCanvas FormSheet() {
  TArtCanvas c(385, 420, kKeyGreen);
  TArtCanvas top = Panel(330, 240, 32, 58);
  // Five field slots are placed 23 pixels apart, starting at y 67.
  for (int32_t i = 0; i < 5; ++i) Slot(top, 118, 67 + 23 * i, 158, 20);
  c.Paste(top, 0, 0, kKeyGreen);
  for (int32_t m = 2; m <= 4; ++m) {
    // Bottom pieces for m = 2, 3 and 4 land at y 240, 300 and 360, 60 high each, filling the sheet
    // down to its 420-pixel height.
    TArtCanvas bottom = Panel(330, 60, 0, 58 + static_cast<uint32_t>(m));
    // Repaints the top three rows of each bottom piece in the panel colour.
    bottom.FillRect(3, 0, 327, 3, kUiPanel);
    c.Paste(bottom, 0, 60 * m + 120, kKeyGreen);
  }
  TArtCanvas track = Track(55, 240);
  track.FillRect(0, 0, 52, 240, kUiPanel);
  // Draws the track column in order: its panel, then the track over it, then a dark three-row band
  // across the top.
  c.Paste(Panel(55, 240, 32, 58), 330, 0, kKeyGreen);
  c.Paste(track, 330, 0, kKeyGreen);
  c.FillRect(330, 0, 385, 3, kUiRimDark);
  return c;
}

}  // namespace

bool MakeToolkitArt(const FontSources& sources, ArtItems& base) {
  std::unique_ptr<TFontFace> sans = TFontFace::Open(sources.Sans);
  if (sans == nullptr) return false;
  TFontFace& face = *sans;

  base.push_back(KeyedItem(ButtonStrip(face), 1, 16, false, "dialog button strip, 10 rows"));
  TArtCanvas notice = Panel(290, 155, 44, 17);
  base.push_back(KeyedItem(notice, 1, 17, true, "message box"));
  TArtCanvas password = Panel(360, 240, 40, 20);
  face.SetPixelSize(13);
  static const char* const kPasswordCaptions[4] = {"Account", "Password", "New password", "Repeat"};
  for (int32_t i = 0; i < 4; ++i) {
    // Four slots, 30 pixels apart from y 58, each with its caption 15 pixels lower, at baseline 73
    // + 30 i.
    Slot(password, 197, 58 + 30 * i, 128, 22);
    face.DrawText(password, 40, 73 + 30 * i, kPasswordCaptions[i], {235, 220, 190});
  }
  face.DrawText(password, 14, 26, "Change password", {250, 235, 200});
  base.push_back(KeyedItem(password, 1, 20, true, "password change form"));
  base.push_back(KeyedItem(Panel(290, 125, 34, 22), 1, 22, true, "prompt window"));
  base.push_back(KeyedItem(Panel(290, 185, 34, 24), 1, 24, true, "large message box and prompt"));
  base.push_back(KeyedItem(KeypadWindow(face, false), 1, 46, true, "password pad window and keys"));
  base.push_back(
      KeyedItem(KeypadWindow(face, true), 1, 47, false, "password pad highlighted keys"));

  // Items of group 2 are added in id order, with the border pieces 73 to 80 filling the gap before
  // the tracks at 82 and 83.
  base.push_back(KeyedItem(VerticalArrows(), 2, 30, false, "scroll bar arrows, vertical"));
  base.push_back(KeyedItem(ChatIcons(face), 2, 33, false, "chat icons, 27 of 13 x 13"));
  base.push_back(KeyedItem(TabSheet(), 2, 36, false, "chat tabs, close marks, scroll lock"));
  TArtCanvas list_box = Panel(285, 295, 38, 53);
  Slot(list_box, 14, 42, 234, 200);
  base.push_back(KeyedItem(list_box, 2, 53, true, "list box window"));
  TArtCanvas input_box = Panel(264, 142, 0, 55);
  Slot(input_box, 37, 71, 188, 22);
  base.push_back(KeyedItem(input_box, 2, 55, true, "input box"));
  base.push_back(KeyedItem(FormSheet(), 2, 58, true, "form sheet, pieces for 2 to 5 fields"));
  BorderPieces(base);
  base.push_back(KeyedItem(Track(20, 496), 2, 82, true, "scroll bar track, vertical"));
  base.push_back(KeyedItem(Track(656, 19), 2, 83, true, "scroll bar track, horizontal"));
  base.push_back(KeyedItem(HorizontalArrows(), 2, 84, false, "scroll bar arrows, horizontal"));
  return true;
}
