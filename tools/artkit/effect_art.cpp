/*
 * Draws the effect animation strips and the emote sheet and appends them as picture entries. Each
 * effect becomes one black-keyed strip of w-wide frames side by side, and DrawEffectFrame paints
 * each frame in a style chosen from the effect number. The emotes share one green-keyed sheet
 * drawn with the sans font. Effect entries are appended before the font is opened, so a false
 * return still leaves them in base.
 */
#include "tools/artkit/effect_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "data/effect_table.h"
#include "tools/artkit/character_art.h"
#include "tools/artkit/font_face.h"
#include "world/picture_numbers.h"

using namespace pictures;

namespace {

constexpr double kPi = 3.14159265358979;

// Cycles eight hues by effect number, except effect 12.
Rgb EffectColour(int32_t e) {
  static const Rgb kHues[] = {{255, 220, 90},  {120, 200, 255}, {120, 255, 140}, {255, 120, 60},
                              {200, 120, 255}, {255, 255, 255}, {255, 80, 120},  {90, 160, 255}};
  if (e == 12) return {140, 190, 255};  // water splash
  return kHues[e % 8];
}

// Frame f of n of effect e in a w x h cell: a growing ring, a burst of rays, rising sparks or
// a falling bolt, by effect.
void DrawEffectFrame(TArtCanvas& c, int32_t x0, int32_t w, int32_t h, int32_t e, int32_t f,
                     int32_t n) {
  const Rgb colour = EffectColour(e), core = Mix(colour, {255, 255, 255}, 140);
  const int32_t cx = x0 + w / 2, cy = h / 2;
  // With n 5, frames 0, 2 and 4 get t 0, 128 and 256; a single frame gets 256, avoiding division
  // by n - 1.
  const int32_t t = n > 1 ? f * 256 / (n - 1) : 256;  // progress 0..256
  if (EffectFallsOn(e)) {
    // A bolt or rock, its trail and the impact glow growing at the bottom.
    const int32_t y = 4 + (h - 14) * t / 256;
    // The head travels from row 4 to row h - 10. Eight trail blobs stack 3 rows apart above it,
    // narrowing and shading step by step.
    for (int32_t i = 0; i < 8; ++i)
      c.FillEllipse(cx, y - i * 3, std::max(1, 4 - i / 2), 2, Shade(colour, 100 - i * 10));
    c.FillEllipse(cx, y, 4, 4, core);
    if (f == n - 1) c.FillEllipse(cx, h - 6, w / 3, 4, colour);
    return;
  }
  switch (e % 4) {
    case 0: {  // expanding ring
      // Radius grows from 4 to min(w, h)/2 - 2. The dots are squashed vertically to 0.6 and
      // alternate colour by frame, while the centre shrinks to a floor of 1.
      const int32_t r = 4 + (std::min(w, h) / 2 - 6) * t / 256;
      for (int32_t a = 0; a < 360; a += 3) {
        const double rad = a * kPi / 180;
        c.FillEllipse(cx + static_cast<int32_t>(r * std::cos(rad)),
                      cy + static_cast<int32_t>(r * std::sin(rad) * 0.6), 1, 1,
                      f % 2 ? core : colour);
      }
      c.FillEllipse(cx, cy, std::max(1, 6 - f), std::max(1, 4 - f / 2), core);
      break;
    }
    case 1: {  // burst of rays turning each frame
      const int32_t r = 6 + (std::min(w, h) / 2 - 8) * t / 256;
      for (int32_t i = 0; i < 8; ++i) {
        // Eight rays 45 degrees apart, turned 15 more degrees each frame.
        const double rad = (i * 45 + f * 15) * kPi / 180;
        c.Line(cx, cy, cx + static_cast<int32_t>(r * std::cos(rad)),
               cy + static_cast<int32_t>(r * std::sin(rad)), colour);
      }
      c.FillEllipse(cx, cy, 3 + f % 3, 3 + f % 3, core);
      break;
    }
    case 2: {  // sparks rising
      // Seeded by the effect alone, not the frame, so the sparks keep their columns while t lifts
      // them by up to h/2, clamped at row 2.
      TArtRandom r(static_cast<uint64_t>(e) * 97);
      for (int32_t i = 0; i < 14; ++i) {
        const int32_t x = x0 + 4 + r.Below(std::max(w - 8, 1));
        const int32_t start = h - 4 - r.Below(h / 3 + 1);
        const int32_t y = start - (h / 2) * t / 256;
        c.FillEllipse(x, std::max(y, 2), 1, 2, i % 3 == 0 ? core : colour);
      }
      break;
    }
    default: {  // a swirl: a spiral arm turning
      for (int32_t i = 0; i < 40; ++i) {
        const double rad = i * 0.3 + f * 0.9;
        // Radius grows with the dot index to about 0.43 of min(w, h).
        const int32_t r = i * std::min(w, h) / 90;
        c.FillEllipse(cx + static_cast<int32_t>(r * std::cos(rad)),
                      cy + static_cast<int32_t>(r * std::sin(rad)), 1, 1, i % 4 ? colour : core);
      }
      break;
    }
  }
}

// Emote i, frame j: a small bubble with a symbol that moves from frame to frame.
void DrawEmote(TArtCanvas& c, TFontFace& face, int32_t x0, int32_t i, int32_t j) {
  static const char* const kSymbols[kEmotes] = {":)", ":D",  ":(", ">:(", "!",  ";)", "zz", "?",
                                                "<3", "T_T", "!!", "...", "UP", "^^", "#"};
  // Odd frames drop the bubble 2 rows. The darker ellipse, one pixel larger, forms the border, and
  // six narrowing lines form the tail.
  const int32_t bob = (j % 2) * 2;
  const Rgb fill{250, 248, 235}, ink{40, 30, 30};
  c.FillEllipse(x0 + 25, 20 + bob, 20, 15, {60, 50, 45});
  c.FillEllipse(x0 + 25, 20 + bob, 19, 14, fill);
  for (int32_t k = 0; k < 6; ++k)
    c.Line(x0 + 20 + k / 2, 34 + bob + k, x0 + 26 - k, 34 + bob + k,
           k == 5 ? Rgb{60, 50, 45} : fill);
  const std::string symbol = kSymbols[i];
  const Rgb colour = i == 8    ? Rgb{220, 40, 70}
                     : i == 12 ? Rgb{200, 150, 20}
                     : i == 3  ? Rgb{200, 40, 30}
                               : ink;
  // The size must be set before TextWidth centres the symbol; frame 3 draws it larger.
  face.SetPixelSize(j == 3 ? 16 : 14);
  face.DrawText(c, x0 + 25 - face.TextWidth(symbol) / 2, 26 + bob, symbol, colour);
  // The frame shows as a dot growing on the bubble's rim.
  c.FillEllipse(x0 + 40, 10 + bob, 1 + j, 1 + j, colour);
}

}  // namespace

bool MakeEffectArt(const FontSources& sources, ArtItems& base) {
  for (int32_t e = 0; e < kEffects; ++e) {
    const int32_t w = kEffectFrameWidth[static_cast<size_t>(e)];
    const int32_t n = EffectFrameCount[static_cast<size_t>(e)];
    // Falling effects are tall strips; the others about square.
    const int32_t h = n == 0             ? 1
                      : EffectFallsOn(e) ? std::max(w, 90)
                                         : std::clamp(w * 4 / 5, 28, 100);
    // An effect with no frames still gets a 1 x 1 entry. Otherwise w 60 gives h 48, w 20 is raised
    // to 28 and w 150 is capped at 100.
    TArtCanvas c(std::max(w * n, 1), h, kBlack);
    for (int32_t f = 0; f < n; ++f) DrawEffectFrame(c, w * f, w, h, e, f, n);
    ArtItem item;
    item.Entry = c.ToEntry(kEffectGroup, EffectNumber(e), "", kBlack);
    item.Compress = e % 2 == 0;
    item.Purpose = n == 0 ? "effect without frames"
                          : "effect, " + std::to_string(n) + " frames of " + std::to_string(w) +
                                " x " + std::to_string(h) + (EffectFallsOn(e) ? ", falling" : "");
    base.push_back(std::move(item));
  }
  std::unique_ptr<TFontFace> face = TFontFace::Open(sources.Sans);
  if (face == nullptr) return false;
  TArtCanvas emotes(kEmotes * kEmoteFrames * kEmoteSize, kEmoteSize, kKeyGreen);
  for (int32_t i = 0; i < kEmotes; ++i)
    for (int32_t j = 0; j < kEmoteFrames; ++j) DrawEmote(emotes, *face, 200 * i + 50 * j, i, j);
  ArtItem item;
  item.Entry = emotes.ToEntry(kInterfaceGroup, kEmoteSheet, "", kKeyGreen);
  item.Compress = true;
  item.Purpose = "emotes, 15 x 4 frames of 50 x 50";
  base.push_back(std::move(item));
  return true;
}
