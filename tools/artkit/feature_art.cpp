#include "tools/artkit/feature_art.h"

#include <cstdlib>
#include <memory>

#include "tools/artkit/interface_style.h"
#include "tools/artkit/paperdoll_art.h"

namespace {

// Window titles are written by the client at (20, 16) in white: a title bar of 34 rows.
constexpr int32_t kTitleBar = 34;

// Faint stripes behind list rows of `pitch` pixels from `top`, so a row is easy to follow.
void RowStripes(TArtCanvas& c, int32_t left, int32_t right, int32_t top, int32_t pitch,
                int32_t rows) {
  for (int32_t i = 1; i < rows; i += 2)
    c.FillRect(left, top + pitch * i, right, top + pitch * (i + 1), Shade(kUiInset, 135));
}

void Hint(TArtCanvas& c, TFontFace& face, int32_t x, int32_t baseline, const char* text) {
  face.SetPixelSize(9);
  TextLeft(c, face, x, baseline, text, Shade(kUiCaption, 75));
}

// Trade: the partner's offer on the left, the own offer on the right, five rows of 38 from
// y 50 in each; names and states on the title bar; OK and Cancel at (356, 252), (449, 252).
TArtCanvas TradeWindow(TFontFace& face) {
  TArtCanvas c = Window(550, 292, kTitleBar, 551);
  c.FillRect(274, 5, 276, kTitleBar, kUiRim);
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t left = side == 0 ? 14 : 280;
    Inset(c, left, 40, left + 256, 242);
    RowStripes(c, left + 1, left + 236, 50, 38, 5);
  }
  Hint(c, face, 16, 264, "Drag items from your inventory to offer them;");
  Hint(c, face, 16, 276, "right-click one of yours to take it back.");
  return c;
}

// Pets and chests: five rows of 38 from (20, 20), a scroll bar at (236, 16) when needed, the
// button at (92, 227).
TArtCanvas SmallListWindow() {
  TArtCanvas c = Window(270, 266, 0, 552);
  Inset(c, 14, 14, 256, 214);
  RowStripes(c, 15, 234, 20, 38, 5);
  return c;
}

// Barber: three rows of icon and two lines at (25, 24 + 37 j), the preview at (228, 85), the
// close button at (215, 151).
TArtCanvas BarberWindow(TFontFace& face) {
  TArtCanvas c = Window(320, 192, 0, 557);
  for (int32_t j = 0; j < 3; ++j) {
    const int32_t top = 21 + 37 * j;
    Inset(c, 20, top, 180, top + 36, Shade(kUiInset, 120));
    Inset(c, 23, top + 2, 59, top + 35);
  }
  Inset(c, 212, 18, 308, 146);
  Hint(c, face, 220, 33, "Click the figure");
  Hint(c, face, 220, 45, "to change skin");
  return c;
}

// Mail, town board and quest progress (upper half) and the post window (lower half).
TArtCanvas MailSheet(TFontFace& face) {
  TArtCanvas c(484, 580, kUiPanel);
  // List: title at (20, 16); thirteen rows of 15 from y 46; scroll bar at (449, 42); buttons
  // at (285, 251) and (380, 251).
  WindowFace(c, 0, 0, 484, 290, kTitleBar, 601);
  Inset(c, 12, 40, 470, 244);
  RowStripes(c, 13, 447, 46, 15, 13);
  // Post: recipient at (143, 13), subject at (143, 43), text at (15, 74), scroll bar at
  // (449, 72), buttons as above.
  WindowFace(c, 0, 290, 484, 580, 0, 602);
  face.SetPixelSize(11);
  TextRight(c, face, 134, 290 + 27, "To:", kUiCaption);
  TextRight(c, face, 134, 290 + 57, "Subject:", kUiCaption);
  Inset(c, 140, 290 + 11, 346, 290 + 34);
  Inset(c, 140, 290 + 41, 446, 290 + 64);
  Inset(c, 12, 290 + 70, 470, 290 + 244);
  return c;
}

// Experience details: title at (23, 17), eight captions at (23, 50 + 16 i) with their values
// at x 160, the button at (97, 213).
TArtCanvas ExpWindow() {
  TArtCanvas c = Window(285, 252, 36, 562);
  Inset(c, 14, 44, 271, 184);
  RowStripes(c, 15, 270, 48, 16, 8);
  c.FillRect(152, 45, 153, 183, Shade(kUiRim, 45));
  return c;
}

// Reply (an arrow) and delete (a cross), normal left and hover right, 13 x 13 each.
TArtCanvas MailRowButtons() {
  TArtCanvas c(26, 26, kKeyGreen);
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t hover = 0; hover < 2; ++hover) {
      const int32_t x = 13 * hover, y = 13 * row;
      c.FillRect(x, y, x + 13, y + 13, hover ? Rgb{130, 96, 52} : Rgb{70, 54, 42});
      c.Frame(x, y, x + 13, y + 13, hover ? Rgb{240, 210, 120} : kUiRimDark);
      const Rgb ink = hover ? Rgb{255, 240, 170} : kUiCaption;
      if (row == 0) {
        c.Line(x + 3, y + 6, x + 6, y + 3, ink);  // arrow head pointing left
        c.Line(x + 3, y + 6, x + 6, y + 9, ink);
        c.Line(x + 3, y + 6, x + 9, y + 6, ink);
        c.Line(x + 9, y + 6, x + 9, y + 9, ink);
      } else {
        const Rgb red = hover ? Rgb{255, 110, 90} : Rgb{220, 70, 60};
        c.Line(x + 3, y + 3, x + 9, y + 9, red);
        c.Line(x + 9, y + 3, x + 3, y + 9, red);
        c.Line(x + 4, y + 3, x + 9, y + 8, red);
        c.Line(x + 8, y + 3, x + 3, y + 8, red);
      }
    }
  }
  return c;
}

// Market, shown at (25, 45): logo at (20, 20), category labels at y 52, the item list at
// (42, 85 + 57 i) with its scroll bar at (131, 77), the frames (160, 72)-(571, 147),
// (160, 230)-(571, 260), (160, 265)-(571, 340), the sell button at (165, 170), OK at
// (480, 347).
TArtCanvas MarketWindow(TFontFace& face) {
  TArtCanvas c = Window(590, 390, 0, 571);
  Inset(c, 36, 72, 152, 360);
  RowStripes(c, 37, 130, 80, 57, 5);
  Inset(c, 160, 72, 571, 147);
  Inset(c, 160, 230, 571, 260, Shade(kUiInset, 120));
  Inset(c, 160, 265, 571, 340);
  Hint(c, face, 266, 188, "Put your own items up for sale");
  Hint(c, face, 164, 226, "Offers by stack size");
  Hint(c, face, 24, 372, "Left-click an offer to buy it; right-click your own offer or the");
  Hint(c, face, 24, 383, "gold to retrieve it.");
  return c;
}

// The plaque behind the market title, which the client writes at (10, 7) of it.
TArtCanvas MarketLogo() {
  TArtCanvas c(140, 28, kKeyGreen);
  Grain(c, 1, 1, 139, 27, kUiTitleBar, 572);
  c.Frame(0, 0, 140, 28, kUiRimDark);
  c.Frame(1, 1, 139, 27, kUiRim);
  c.Set(0, 0, kKeyGreen);
  c.Set(139, 0, kKeyGreen);
  c.Set(0, 27, kKeyGreen);
  c.Set(139, 27, kKeyGreen);
  // A stack of coins.
  for (int32_t k = 0; k < 3; ++k) {
    c.FillEllipse(122, 19 - 4 * k, 9, 3, {120, 90, 20});
    c.FillEllipse(122, 18 - 4 * k, 9, 3, {236, 196, 70});
  }
  return c;
}

// The item list's slot background while its type is selected: a lit 64 x 32 diamond.
TArtCanvas SelectedSlot() {
  TArtCanvas c(64, 32, kKeyGreen);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const int32_t d = std::abs(2 * x - 63) + 2 * std::abs(2 * y - 31);
      if (d > 64) continue;
      const Rgb fill = Mix({120, 90, 40}, {236, 200, 110}, 256 - d * 3);
      c.Set(x, y, d > 58 ? Rgb{255, 236, 160} : fill);
    }
  }
  return c;
}

// Quest dialogue: title at (20, 16), six rows of 15 from (22, 48), scroll bar at (252, 42),
// buttons at y 152.
TArtCanvas QuestDialogue() {
  TArtCanvas c = Window(284, 192, kTitleBar, 585);
  Inset(c, 14, 42, 270, 140);
  return c;
}

// Quest icons, 15 x 15: numbers 2..7 along the top row, 1 and 0 in the second row at x 0
// and x 30.
TArtCanvas QuestIcons() {
  TArtCanvas c(90, 30, kKeyGreen);
  auto disc = [&](int32_t x, int32_t y, Rgb colour) {
    c.FillEllipse(x + 7, y + 7, 7, 7, kUiRimDark);
    c.FillEllipse(x + 7, y + 7, 6, 6, colour);
  };
  const Rgb ink{255, 250, 235};
  // 2: in progress, an hourglass.
  disc(0, 0, {200, 150, 40});
  c.Line(4, 4, 10, 4, ink);
  c.Line(4, 10, 10, 10, ink);
  c.Line(4, 4, 10, 10, ink);
  c.Line(10, 4, 4, 10, ink);
  // 3: a sword.
  disc(15, 0, {150, 60, 50});
  c.Line(18, 11, 26, 3, ink);
  c.Line(18, 8, 21, 11, ink);
  // 4: a scroll.
  disc(30, 0, {170, 140, 90});
  c.FillRect(34, 4, 41, 11, ink);
  c.Line(35, 6, 40, 6, kUiInk);
  c.Line(35, 8, 40, 8, kUiInk);
  // 5: a gem.
  disc(45, 0, {60, 90, 170});
  c.FillEllipse(52, 7, 3, 4, {170, 220, 255});
  // 6: finished, a tick.
  disc(60, 0, {50, 140, 60});
  c.Line(63, 7, 66, 10, ink);
  c.Line(66, 10, 71, 4, ink);
  c.Line(63, 8, 66, 11, ink);
  // 7: finished otherwise, a star.
  disc(75, 0, {120, 80, 150});
  c.Line(82, 3, 82, 11, ink);
  c.Line(78, 7, 86, 7, ink);
  c.Line(79, 4, 85, 10, ink);
  c.Line(85, 4, 79, 10, ink);
  // 1: the progress marker, a flag.
  disc(0, 15, {70, 110, 150});
  c.Line(5, 18, 5, 26, ink);
  c.FillRect(6, 18, 11, 22, {240, 90, 70});
  // 0: any other state, a question mark.
  disc(30, 15, {110, 110, 110});
  c.Line(35, 19, 37, 18, ink);
  c.Line(37, 18, 39, 19, ink);
  c.Line(39, 19, 39, 21, ink);
  c.Line(39, 21, 37, 22, ink);
  c.Line(37, 22, 37, 23, ink);
  c.Set(37, 25, ink);
  return c;
}

}  // namespace

bool MakeFeatureArt(const FontSources& sources, ArtItems& base) {
  std::unique_ptr<TFontFace> sans = TFontFace::Open(sources.Sans);
  if (sans == nullptr) return false;
  TFontFace& face = *sans;
  base.push_back(
      InterfaceItem(PaperdollSheet(face), 50, true, "paperdoll window, gender 1 above gender 0"));
  base.push_back(InterfaceItem(TradeWindow(face), 51, true, "trade window"));
  base.push_back(InterfaceItem(SmallListWindow(), 52, true, "pet and chest window"));
  base.push_back(InterfaceItem(BarberWindow(face), 57, true, "barber window"));
  base.push_back(InterfaceItem(MailSheet(face), 60, true, "list window above post window"));
  base.push_back(InterfaceItem(ExpWindow(), 62, true, "experience details window"));
  base.push_back(InterfaceItem(MailRowButtons(), 68, false, "mail reply and delete buttons"));
  base.push_back(InterfaceItem(MarketWindow(face), 71, true, "market window"));
  base.push_back(InterfaceItem(MarketLogo(), 72, false, "market title plaque"));
  base.push_back(InterfaceItem(SelectedSlot(), 81, false, "selected slot background"));
  base.push_back(InterfaceItem(QuestDialogue(), 85, true, "quest dialogue window"));
  base.push_back(InterfaceItem(QuestIcons(), 86, false, "quest icons, 8 of 15 x 15"));
  return true;
}
