#include "tools/artkit/screen_art.h"

#include <memory>
#include <string>

#include "tools/artkit/font_face.h"
#include "tools/artkit/interface_style.h"

namespace {

constexpr uint16_t kGroup = 1;
constexpr Rgb kTitle{250, 235, 200};

// The same tones the figures are drawn with, so a selector shows what the preview wears.
constexpr Rgb kSkins[6] = {{250, 222, 192}, {236, 196, 160}, {212, 166, 126},
                           {178, 126, 86},  {142, 96, 62},   {104, 72, 48}};
constexpr Rgb kHair[10] = {{46, 36, 32},  {110, 70, 36},   {70, 44, 26},    {230, 200, 110},
                           {190, 70, 30}, {150, 150, 150}, {235, 235, 230}, {60, 90, 190},
                           {60, 150, 70}, {140, 60, 160}};

// Login window 1/3 at (250, 280): account field at (140, 35), password at (140, 70).
TArtCanvas LoginWindow(TFontFace& face) {
  TArtCanvas c = Panel(310, 150, 26, 3);
  face.SetPixelSize(14);
  face.DrawText(c, 12, 19, "Log in", kTitle);
  face.SetPixelSize(13);
  face.DrawText(c, 24, 50, "Account", kUiCaption);
  face.DrawText(c, 24, 85, "Password", kUiCaption);
  return c;
}

// The pad variant's account window 1/45 at (250, 280): the field at (130, 68).
TArtCanvas PadAccountWindow(TFontFace& face) {
  TArtCanvas c = Panel(310, 150, 26, 45);
  face.SetPixelSize(14);
  face.DrawText(c, 12, 19, "Log in with the password pad", kTitle);
  face.SetPixelSize(12);
  face.DrawText(c, 16, 48, "Type your account name, then use", {200, 185, 150});
  face.DrawText(c, 16, 62, "the pad for the password.", {200, 185, 150});
  face.SetPixelSize(13);
  face.DrawText(c, 24, 83, "Account", kUiCaption);
  return c;
}

// Captions 1/13 of the account form, one row of 15 pixels each.
TArtCanvas AccountCaptions(TFontFace& face) {
  static const char* const kCaptions[6] = {"Account name", "Password", "Password again",
                                           "Full name",    "Location", "E-mail address"};
  // Text on a dark plate: anti-aliased edges blended into the key colour would show green.
  TArtCanvas c(120, 90, kKeyGreen);
  face.SetPixelSize(12);
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t top = 15 * i, width = face.TextWidth(kCaptions[i]) + 8;
    c.FillRect(0, top, width, top + 15, Shade(kUiPanel, 80));
    c.FillRect(0, top + 14, width, top + 15, kUiRim);
    face.DrawText(c, 4, top + 12, kCaptions[i], {255, 245, 220});
  }
  return c;
}

// The large button strip 1/15: four rows of 40, 120 x 40 looks, normal left, hover right.
TArtCanvas LargeStrip(TFontFace& face) {
  static const char* const kCaptions[4] = {"Create", "Cancel", "Back", "Password"};
  TArtCanvas c(240, 160, kKeyGreen);
  face.SetPixelSize(15);
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t hover = 0; hover < 2; ++hover) {
      const int32_t left = 120 * hover, top = 40 * row;
      const Rgb fill = hover ? Rgb{130, 96, 52} : Rgb{84, 64, 48};
      for (int32_t y = 2; y < 38; ++y) {
        for (int32_t x = 2; x < 118; ++x) {
          const bool corner = (x < 5 || x > 114) && (y < 5 || y > 34);
          if (!corner) c.Set(left + x, top + y, Shade(fill, 125 - y * 2));
        }
      }
      c.Frame(left + 3, top + 3, left + 117, top + 37, hover ? Rgb{240, 210, 120} : kUiRimDark);
      const std::string caption = kCaptions[row];
      const int32_t tx = left + (120 - face.TextWidth(caption)) / 2;
      face.DrawText(c, tx + 1, top + 26, caption, kUiRimDark);
      face.DrawText(c, tx, top + 25, caption, hover ? Rgb{255, 240, 170} : Rgb{232, 222, 200});
    }
  }
  return c;
}

// A character slot 1/12, drawn opaque at (330, 40 + 124 k): a frame for the preview on the
// left, a name plate, and room for the two buttons at (160, 55) and (160, 84). The level
// number is written in font 0 at (30, 100), so the frame reaches below its baseline at 110
// and the caption "Lv" stands on that baseline.
TArtCanvas CharacterSlot(TFontFace& face) {
  TArtCanvas c = Panel(300, 118, 0, 12);
  Slot(c, 10, 8, 110, 106);
  for (int32_t y = 9; y < 113; ++y) {
    for (int32_t x = 11; x < 119; ++x) c.Set(x, y, Mix({30, 36, 44}, {58, 62, 48}, (y - 9) * 2));
  }
  c.FillEllipse(65, 96, 34, 7, {44, 50, 38});
  Slot(c, 140, 18, 132, 30);
  face.SetPixelSize(11);
  face.DrawText(c, 16, 110, "Lv", {200, 185, 150});
  return c;
}

// The creation window 1/19: name slot at (78, 54), selector captions at rows 84 + 27 r, the
// preview stage around (253, 127).
TArtCanvas CreationWindow(TFontFace& face) {
  TArtCanvas c = Panel(360, 235, 30, 19);
  face.SetPixelSize(15);
  face.DrawText(c, 14, 21, "New character", kTitle);
  face.SetPixelSize(13);
  face.DrawText(c, 20, 71, "Name", kUiCaption);
  Slot(c, 78, 53, 143, 24);
  static const char* const kRows[4] = {"Gender", "Hair style", "Hair colour", "Skin"};
  for (int32_t r = 0; r < 4; ++r) {
    face.DrawText(c, 20, 84 + 27 * r + 15, kRows[r], kUiCaption);
    Slot(c, 168, 82 + 27 * r, 27, 23);
  }
  Slot(c, 236, 50, 110, 140);
  for (int32_t y = 51; y < 189; ++y) {
    for (int32_t x = 237; x < 345; ++x) c.Set(x, y, Mix({30, 36, 44}, {58, 62, 48}, (y - 51) * 2));
  }
  c.FillEllipse(291, 176, 36, 8, {44, 50, 38});
  return c;
}

// A head seen from the front with hair of `style` in `hair` on `skin`, in a 23 x 19 cell.
void Head(TArtCanvas& c, int32_t x0, int32_t y0, int32_t style, Rgb skin, Rgb hair) {
  c.FillEllipse(x0 + 11, y0 + 11, 5, 6, skin);
  const int32_t length = style % 5, volume = style / 5;
  for (int32_t x = x0 + 6 - volume / 2; x <= x0 + 16 + volume / 2; ++x) {
    c.FillRect(x, y0 + 3 - volume / 2, x + 1, y0 + 7, hair);
    if (x < x0 + 8 || x > x0 + 14) c.FillRect(x, y0 + 7, x + 1, y0 + 9 + 2 * length, hair);
  }
  c.Set(x0 + 9, y0 + 11, kUiRimDark);
  c.Set(x0 + 13, y0 + 11, kUiRimDark);
}

// A small standing figure in a 23 x 19 cell, dressed in `cloth`.
void Figure(TArtCanvas& c, int32_t x0, int32_t y0, Rgb cloth) {
  c.FillEllipse(x0 + 11, y0 + 4, 3, 3, kSkins[1]);
  c.FillRect(x0 + 8, y0 + 8, x0 + 15, y0 + 14, cloth);
  c.FillRect(x0 + 8, y0 + 14, x0 + 10, y0 + 18, Shade(cloth, 70));
  c.FillRect(x0 + 13, y0 + 14, x0 + 15, y0 + 18, Shade(cloth, 70));
}

// The selector sheet 1/21: hair colours (row 0), hair styles (row 1), the two genders, six
// skins and the "next" button (row 2).
TArtCanvas SelectorSheet(TFontFace& face) {
  TArtCanvas c(460, 57, kKeyGreen);
  auto cell = [&](int32_t x, int32_t y) {
    c.FillRect(x, y, x + 23, y + 19, kUiInset);
    c.Frame(x, y, x + 23, y + 19, Shade(kUiRim, 70));
  };
  for (int32_t v = 0; v < 10; ++v) {
    cell(23 * v, 0);
    c.FillEllipse(23 * v + 11, 9, 7, 6, kHair[v]);
    c.FillEllipse(23 * v + 9, 7, 2, 2, Shade(kHair[v], 140));
  }
  for (int32_t v = 0; v < 20; ++v) {
    cell(23 * v, 19);
    Head(c, 23 * v, 19, v, kSkins[1], kHair[1]);
  }
  cell(0, 38);
  Figure(c, 0, 38, {60, 70, 130});
  cell(23, 38);
  Figure(c, 23, 38, {150, 50, 60});
  for (int32_t v = 0; v < 6; ++v) {
    cell(46 + 23 * v, 38);
    c.FillEllipse(46 + 23 * v + 11, 47, 7, 7, kSkins[v]);
  }
  face.SetPixelSize(13);
  for (int32_t hover = 0; hover < 2; ++hover) {
    const int32_t x = 184 + 21 * hover;
    c.FillRect(x, 38, x + 21, 57, hover ? Rgb{130, 96, 52} : Rgb{84, 64, 48});
    c.Frame(x, 38, x + 21, 57, hover ? Rgb{240, 210, 120} : kUiRimDark);
    for (int32_t i = 0; i < 6; ++i) {
      c.FillRect(x + 7 + i, 41 + i, x + 8 + i, 54 - i, hover ? Rgb{255, 240, 170} : kUiCaption);
    }
  }
  return c;
}

// The back button sheet 1/23: a normal look at (2, 11)-(34, 32), a hover look at (2, 64)-(34,
// 85).
TArtCanvas BackButton(TFontFace& face) {
  TArtCanvas c(36, 96, kKeyGreen);
  face.SetPixelSize(9);
  for (int32_t hover = 0; hover < 2; ++hover) {
    const int32_t top = hover ? 64 : 11;
    c.FillRect(2, top, 34, top + 21, hover ? Rgb{130, 96, 52} : Rgb{84, 64, 48});
    c.Frame(2, top, 34, top + 21, hover ? Rgb{240, 210, 120} : kUiRimDark);
    for (int32_t i = 0; i < 4; ++i) {
      c.FillRect(4 + i, top + 10 - i, 5 + i, top + 11 + i, hover ? Rgb{255, 240, 170} : kUiCaption);
    }
    face.DrawText(c, 9, top + 15, "Back", hover ? Rgb{255, 240, 170} : kUiCaption);
  }
  return c;
}

}  // namespace

bool MakeScreenArt(const FontSources& sources, ArtItems& base) {
  std::unique_ptr<TFontFace> sans = TFontFace::Open(sources.Sans);
  if (sans == nullptr) return false;
  TFontFace& face = *sans;
  base.push_back(KeyedItem(LoginWindow(face), kGroup, 3, true, "login window, drawn opaque"));
  base.push_back(KeyedItem(CharacterSlot(face), kGroup, 12, true, "character slot, drawn opaque"));
  base.push_back(
      KeyedItem(AccountCaptions(face), kGroup, 13, false, "account form captions, 6 rows"));
  base.push_back(KeyedItem(LargeStrip(face), kGroup, 15, false, "large button strip, 4 rows"));
  base.push_back(KeyedItem(CreationWindow(face), kGroup, 19, true, "character creation window"));
  base.push_back(KeyedItem(SelectorSheet(face), kGroup, 21, false, "character creation selectors"));
  base.push_back(KeyedItem(BackButton(face), kGroup, 23, false, "back button"));
  base.push_back(
      KeyedItem(PadAccountWindow(face), kGroup, 45, true, "password pad account window"));
  return true;
}
