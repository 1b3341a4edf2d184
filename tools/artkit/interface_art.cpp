/*
 * Draws the start-screen pictures of interface group 1 and returns them as ArtItems. Each picture
 * is painted on a TArtCanvas first filled with kKeyGreen, so unpainted areas such as plaque
 * corners stay in the key colour that Item passes to ToEntry. MakeInterfaceArt opens both
 * typefaces first and returns false before adding anything if either fails. Otherwise it appends
 * the buttons, backdrop, logo and vignettes to `base`, plus a second logo for id 33 to
 * `overrides`.
 */
#include "tools/artkit/interface_art.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/artkit/font_face.h"

namespace {

constexpr uint16_t kInterfaceGroup = 1;
constexpr int32_t kScreenWidth = 640, kScreenHeight = 480;
constexpr int32_t kButtonWidth = 180, kButtonHeight = 36;

// Owns both typefaces until MakeInterfaceArt returns.
struct Fonts {
  std::unique_ptr<TFontFace> sans, wide;
};

// An entry of group 1 with an empty name, keyed on `key`.
ArtItem Item(const TArtCanvas& canvas, uint16_t id, Rgb key, bool compress, std::string purpose) {
  ArtItem item;
  item.Entry = canvas.ToEntry(kInterfaceGroup, id, "", key);
  item.Compress = compress;
  item.Purpose = std::move(purpose);
  return item;
}

// Sky, two mountain ranges, a lake and a meadow: the start screen's backdrop, opaque.
TArtCanvas Backdrop() {
  // Every pixel is overwritten by the gradient below.
  TArtCanvas c(kScreenWidth, kScreenHeight, kBlack);
  const Rgb sky_top{22, 30, 70}, sky_low{200, 120, 90};
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) c.Set(x, y, Mix(sky_top, sky_low, y * 256 / 300));
  TArtRandom random(26);
  // Ninety stars in the top 150 rows, each mixed with a weight equal to its row, so their tone
  // changes with height.
  for (int32_t i = 0; i < 90; ++i) {
    const int32_t x = random.Below(kScreenWidth), y = random.Below(150);
    c.Set(x, y, Mix({255, 250, 220}, sky_top, y));
  }
  // A sun disc of radius 34, painted before the ranges so they can cover it.
  c.FillEllipse(500, 210, 34, 34, {250, 210, 150});
  // Each column's ridge lies `base` rows minus a coarse noise fraction of `amplitude` and a finer
  // one of a third of it. Every pixel from the ridge down is shaded with grain, and the shade
  // argument grows by 1 every 12 rows below the ridge.
  auto range = [&](int32_t base, int32_t amplitude, int32_t cell, uint32_t seed, Rgb colour) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const int32_t ridge = base - amplitude * ValueNoise(x, 0, cell, 64, seed) / 255 -
                            amplitude / 3 * ValueNoise(x, 7, cell / 4, 256, seed + 1) / 255;
      for (int32_t y = ridge; y < kScreenHeight; ++y) {
        const int32_t grain = ValueNoise(x, y, 6, 256, seed + 2) - 128;
        c.Set(x, y, Shade(colour, 90 + grain / 8 + (y - ridge) / 12));
      }
    }
  };
  // Far range first; the nearer one, based lower, overwrites its lower part.
  range(260, 120, 90, 1, {70, 70, 110});
  range(300, 70, 50, 5, {50, 70, 60});
  // The lake (rows 320–359) and meadow (360–479) overwrite whatever the ranges left there.
  for (int32_t y = 320; y < 360; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      // Sampling noise at y·4 squeezes it vertically into horizontal ripples.
      const int32_t ripple = ValueNoise(x, y * 4, 12, 256, 9) / 8;
      c.Set(x, y, Mix({40, 60, 110}, {150, 120, 120}, 60 + ripple + (360 - y)));
    }
  }
  for (int32_t y = 360; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      // Two noise scales, the finer at half weight.
      const int32_t grass = ValueNoise(x, y, 5, 512, 11) + ValueNoise(x, y, 2, 1024, 12) / 2;
      c.Set(x, y, Shade({60, 110, 45}, 50 + grass / 6 + (y - 360) / 8));
    }
  }
  return c;
}

// A plaque with rounded, transparent corners and a bevelled rim.
void Plaque(TArtCanvas& c, Rgb face, Rgb rim, int32_t radius, uint32_t seed) {
  const int32_t w = c.Width(), h = c.Height();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // dx and dy are the distances beyond the rectangle inset by `radius`, nonzero only in corner
      // regions. Pixels farther than `radius` from a corner centre are skipped and keep the canvas
      // colour.
      const int32_t dx = std::max({radius - x, x - (w - 1 - radius), 0});
      const int32_t dy = std::max({radius - y, y - (h - 1 - radius), 0});
      const int32_t d2 = dx * dx + dy * dy;
      if (d2 > radius * radius) continue;
      // The rim is the outer two pixels of the straight sides and a two-pixel ring inside each
      // rounded corner.
      const bool edge =
          d2 > (radius - 2) * (radius - 2) || x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      const int32_t grain = ValueNoise(x, y, 3, 256, seed) - 128;
      // Grain plus a top-to-bottom term (h/2 − y)·30/h. For h 36: row 0 adds 15 and row 35 adds
      // −14.
      Rgb p = edge ? rim : Shade(face, 100 + grain / 10 + (h / 2 - y) * 30 / h);
      // Bevel: the first inner row and column are lighter, and the last ones darker.
      if (!edge && (x == 2 || y == 2)) p = Shade(p, 130);
      if (!edge && (x == w - 3 || y == h - 3)) p = Shade(p, 70);
      c.Set(x, y, p);
    }
  }
}

TArtCanvas Logo(TFontFace& face, bool final_look) {
  TArtCanvas c(220, 64, kKeyGreen);
  // final_look chooses the purple plaque with gold title; otherwise grey on grey.
  Plaque(c, final_look ? Rgb{60, 40, 80} : Rgb{70, 70, 70}, {20, 15, 10}, 12, 33);
  face.SetPixelSize(40);
  const std::string title = "Morvane";
  // Centred horizontally; the dark copy two pixels down and right is drawn first, as a shadow.
  const int32_t x = (c.Width() - face.TextWidth(title)) / 2;
  face.DrawText(c, x + 2, 48, title, {10, 5, 5});
  face.DrawText(c, x, 46, title, final_look ? Rgb{240, 200, 90} : Rgb{220, 220, 220});
  return c;
}

TArtCanvas Button(TFontFace& face, const std::string& label, bool highlighted) {
  TArtCanvas c(kButtonWidth, kButtonHeight, kKeyGreen);
  Plaque(c, highlighted ? Rgb{120, 90, 50} : Rgb{75, 62, 50},
         highlighted ? Rgb{230, 190, 80} : Rgb{25, 20, 15}, 6, highlighted ? 8 : 4);
  face.SetPixelSize(17);
  const int32_t x = (kButtonWidth - face.TextWidth(label)) / 2;
  // Places the baseline so the ascent and descent are centred in the 36-pixel height.
  const int32_t baseline = (kButtonHeight + face.Ascent() - face.Descent()) / 2;
  face.DrawText(c, x + 1, baseline + 1, label, {15, 10, 5});
  face.DrawText(c, x, baseline, label, highlighted ? Rgb{255, 240, 160} : Rgb{225, 215, 190});
  return c;
}

// One of the eight framed vignettes the start screen may show.
TArtCanvas Vignette(TFontFace& face, int32_t index) {
  // `index` must lie in 0..7: it indexes these eight-entry tables and also seeds the noise.
  static const Rgb kSky[8] = {{30, 40, 90},    {240, 150, 90}, {120, 180, 230}, {230, 200, 130},
                              {200, 210, 230}, {60, 120, 170}, {40, 30, 40},    {150, 90, 130}};
  static const Rgb kLand[8] = {{30, 60, 40},    {90, 80, 50},  {50, 120, 40}, {200, 160, 90},
                               {230, 235, 240}, {40, 70, 120}, {80, 70, 60},  {90, 60, 70}};
  static const char* const kTitles[8] = {"Night watch", "Dawn road", "Greenwood", "Dunes",
                                         "Snowfields",  "Harbour",   "Deep cave", "Old keep"};
  TArtCanvas c(200, 150, kKeyGreen);
  const uint32_t seed = 37 + static_cast<uint32_t>(index);
  for (int32_t y = 0; y < c.Height(); ++y) {
    for (int32_t x = 0; x < c.Width(); ++x) {
      // The horizon wavers around row 80 with coarse noise along x.
      const int32_t horizon = 80 + (ValueNoise(x, 0, 40, 64, seed) - 128) / 6;
      const int32_t grain = ValueNoise(x, y, 4, 256, seed + 1) - 128;
      // The sky is mixed toward white by weight 2y; the land brightens by 1 per 3 rows below the
      // horizon.
      c.Set(x, y,
            y < horizon ? Mix(kSky[index], {255, 255, 255}, y * 2)
                        : Shade(kLand[index], 80 + grain / 6 + (y - horizon) / 3));
    }
  }
  // A figure on the land, facing right, with a staff.
  const Rgb cloak = Shade(kLand[index], 40);
  // A head, a cloak body, two legs and a staff at x 112 reaching above the head.
  c.FillEllipse(100, 92, 5, 6, {220, 180, 150});
  c.FillRect(93, 98, 108, 125, cloak);
  c.FillRect(95, 125, 99, 136, cloak);
  c.FillRect(102, 125, 106, 136, cloak);
  c.Line(112, 88, 112, 136, {110, 80, 40});
  // A dark outer line with a gold line inside it; the title sits near the bottom left.
  c.Frame(0, 0, 200, 150, {30, 20, 10});
  c.Frame(1, 1, 199, 149, {200, 170, 100});
  face.SetPixelSize(13);
  face.DrawText(c, 8, 142, kTitles[index], {250, 245, 230});
  return c;
}

}  // namespace

bool MakeInterfaceArt(const FontSources& sources, ArtItems& base, ArtItems& overrides) {
  // Both typefaces are opened before the check, so a failure appends nothing to either list.
  Fonts fonts{TFontFace::Open(sources.Sans), TFontFace::Open(sources.Wide)};
  if (fonts.sans == nullptr || fonts.wide == nullptr) return false;
  static const char* const kLabels[4] = {"Create account", "Play", "Credits", "Exit"};
  // Ids 4–7 are normal and 8–11 highlighted, in the same label order.
  for (int32_t i = 0; i < 4; ++i) {
    base.push_back(Item(Button(*fonts.sans, kLabels[i], false), static_cast<uint16_t>(4 + i),
                        kKeyGreen, false, std::string("start button \"") + kLabels[i] + "\""));
  }
  for (int32_t i = 0; i < 4; ++i) {
    base.push_back(Item(Button(*fonts.sans, kLabels[i], true), static_cast<uint16_t>(8 + i),
                        kKeyGreen, false,
                        std::string("start button \"") + kLabels[i] + "\" highlighted"));
  }
  base.push_back(Item(Backdrop(), 26, kKeyGreen, true, "start screen background, drawn opaque"));
  base.push_back(Item(Logo(*fonts.wide, false), 33, kKeyGreen, false, "logo (first edition)"));
  for (int32_t i = 0; i < 8; ++i) {
    // Odd indices are compressed, even ones stored uncompressed.
    base.push_back(Item(Vignette(*fonts.sans, i), static_cast<uint16_t>(37 + i), kKeyGreen,
                        i % 2 == 1, "start screen picture"));
  }
  // Same id 33 as the grey logo in `base`, but gold on purple and compressed.
  overrides.push_back(Item(Logo(*fonts.wide, true), 33, kKeyGreen, true, "logo"));
  return true;
}
