/*
 * Turns hits on one object into rising numbers and a short-lived HP bar, and draws both.
 * TakeDamage queues a record and schedules at once. Age runs every update: it ages the numbers and
 * the bar, then schedules again, so records held back wait for a later update. DrawDamageText
 * centres the string from DamageText using DamageTextWidth, whose pixel count matches the advances
 * it draws with.
 */
#include "world/damage_overlays.h"

#include <algorithm>

#include "library/sprite.h"
#include "library/sprite_bitmap.h"
#include "world/picture_tables.h"

namespace {

constexpr int32_t kBarAgeLimit = 8;
constexpr int32_t kMaxShownNumbers = 9;
// Lifting starts only once at least this many records wait and no more than kMaxShownNumbers
// numbers are shown.
constexpr int32_t kQueueToLift = 6;
constexpr int32_t kBarWidth = 40, kBarHeight = 7;
constexpr uint32_t kBarKey = 0x00FF00;  // pure green, stored blue-green-red

std::string Part(int32_t value, int32_t type) {
  return value == 0 && type == 0 ? ":" : std::to_string(value);
}

}  // namespace

void ZO_DamageOverlays::TakeDamage(int32_t amount, int32_t percent) {
  Records.push_back({amount < 0 ? -amount : amount, amount < 0});
  Schedule();
  HPBar.reset();
  // Any negative percent leaves no bar, not only -1; a larger one is capped at 15.
  if (percent >= 0) HPBar = ZO_HPBar{std::min(percent, 15), 0};
}

void ZO_DamageOverlays::Age() {
  for (ZO_DamageNumber& number : Numbers) ++number.Age;
  // A number is erased on its seventh Age call with the default Lifetime of 7; scheduling after
  // the erase lets waiting records through on the same update.
  std::erase_if(Numbers, [](const ZO_DamageNumber& n) { return n.Age >= n.Lifetime; });
  if (HPBar && ++HPBar->Age > kBarAgeLimit) HPBar.reset();
  Schedule();
}

void ZO_DamageOverlays::Schedule() {
  // Each round shows one record or lifts the shown numbers; a bounded number of rounds, as
  // each takes a record or makes room for one.
  for (int32_t round = 0; round < 64 && !Records.empty(); ++round) {
    if (!Numbers.empty()) {
      const int32_t newest = Numbers.back().Age;
      const int32_t wait = Records.size() == 1 ? 5 : 4;
      if (newest < wait) {
        if (Records.size() < kQueueToLift ||
            static_cast<int32_t>(Numbers.size()) > kMaxShownNumbers) {
          return;
        }
        // Every number gains the same age and lifetime, so the newest reaches age 4 with its time
        // left unchanged. With the newest at age 1, the lift is 3, and since at least 6 records
        // wait, the next round takes one.
        const int32_t lift = 4 - newest;
        for (ZO_DamageNumber& number : Numbers) {
          number.Age += lift;
          number.Lifetime += lift;
        }
        continue;
      }
    }
    const ZO_DamageRecord first = Records.front();
    Records.pop_front();
    ZO_DamageNumber number;
    number.Value = first.Value;
    number.DamageType = first.Heal ? 1 : 0;
    // The first later record of the same kind joins it as Value2, taken from anywhere in the
    // queue: [hit 5, heal 3, hit 7] gives the number 5 ; 7 and leaves the heal queued.
    const auto pair = std::find_if(Records.begin(), Records.end(),
                                   [&](const ZO_DamageRecord& r) { return r.Heal == first.Heal; });
    if (pair != Records.end()) {
      number.Value2 = pair->Value;
      Records.erase(pair);
    }
    Numbers.push_back(number);
  }
}

std::string DamageText(int32_t value, int32_t value2, int32_t type) {
  std::string text = Part(value, type);
  if (value2 != -1) text += " ; " + Part(value2, type);
  return text;
}

int32_t DamageTextWidth(int32_t value, int32_t value2, int32_t type) {
  const std::string text = DamageText(value, value2, type);
  // Each character counts 8 pixels, but a miss mark is drawn 30 wide (22 more) and the two spaces
  // of " ; " 2 wide each (12 less): "12 ; :" gives 48 + 22 - 12 = 58.
  int32_t width = 8 * static_cast<int32_t>(text.size());
  if (value == 0 && type == 0) width += 22;
  if (value2 != -1) {
    if (value2 == 0 && type == 0) width += 22;
    width -= 12;
  }
  return width;
}

void DrawDamageText(TCanvasPort* port, const TPictureTables& pictures, int32_t x, int32_t y,
                    int32_t value, int32_t value2, int32_t type) {
  const std::string text = DamageText(value, value2, type);
  int32_t at = x - DamageTextWidth(value, value2, type) / 2;
  TSprite glyph(port);
  for (char c : text) {
    if (c == ' ') {
      at += 2;
      continue;
    }
    // Digits, ':' (the miss mark) and ';' (the separator) are cells 0..11 of the set.
    if (TSpriteBitmap* cell = pictures.DigitCells(type, c - '0')) {
      glyph.SetBitmap(cell, false);
      glyph.Draw(at, y);
    }
    // The pen moves on even when the tables lack the cell.
    at += c == ':' ? 30 : 8;
  }
}

void DrawHPBar(TCanvasPort* port, const TPictureTables& pictures, int32_t x, int32_t y,
               int32_t percent) {
  percent = std::clamp(percent, 0, 15);
  TSpriteBitmap* strip = pictures.HPBarImages(percent >= 9 ? 0 : percent >= 5 ? 1 : 2);
  if (strip == nullptr) return;
  TSprite bar(port);
  bar.SetBitmap(strip, true);  // a private copy: the empty part is painted into it
  if (bar.Width < kBarWidth || bar.Height < kBarHeight) return;
  if (percent < 15) {
    // Columns from here to 37, rows 2 to 4, are painted near-black as the lost part: percent 10
    // gives 26, and percent 0 gives 2, the whole inner bar.
    const int32_t from = static_cast<int32_t>(percent * 2.4 + 2);
    for (int32_t column = 37; column >= from; --column) {
      for (int32_t row = 2; row <= 4; ++row) bar.SetPixelRGB(column, row, 10, 10, 10);
    }
  }
  bar.SetColourKey(kBarKey);
  // The key colour goes into the four corner pixels too, so they are not drawn.
  for (auto [cx, cy] : {std::pair{0, 0}, {0, 6}, {39, 0}, {39, 6}}) bar.SetPixel(cx, cy, kBarKey);
  bar.Draw(x, y);
}
