#pragma once

// The numbers rising over an object that is hit or healed, and its small HP bar. Hits queue
// as records; a scheduler turns them into numbers, pairing two of a kind into one, and lifts
// the numbers already shown when too many wait.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class TCanvasPort;
class TPictureTables;

struct ZO_DamageRecord {
  int32_t Value = 0;  // never negative
  bool Heal = false;
};

struct ZO_DamageNumber {
  int32_t Value = 0;
  int32_t Value2 = -1;     // -1: none
  int32_t DamageType = 0;  // glyph set: 0 damage, 1 heal
  int32_t Age = 0;         // updates
  int32_t Lifetime = 7;
};

struct ZO_HPBar {
  int32_t Percent = 15;  // sixteenths of full health, 0..15
  int32_t Age = 0;
};

struct ZO_DamageOverlays {
  std::deque<ZO_DamageRecord> Records;
  std::vector<ZO_DamageNumber> Numbers;
  std::optional<ZO_HPBar> HPBar;

  // Queues a hit (a negative amount is a heal) and shows it as soon as the scheduler lets it.
  // Percent -1 (killed) removes the bar; any other replaces it.
  void TakeDamage(int32_t amount, int32_t percent);
  // Every update: numbers age and expire, the bar expires after 9 updates, the queue moves on.
  void Age();
  // Turns queued records into numbers while the newest number is old enough.
  void Schedule();
};

// The characters of a damage string: the value, or ":" for a miss (value 0 of type 0), then
// " ; " and the second value the same way. Its width in pixels as drawn.
std::string DamageText(int32_t value, int32_t value2, int32_t type);
int32_t DamageTextWidth(int32_t value, int32_t value2, int32_t type);
// Draws it centred on x, top at y, with the glyphs of the type's set.
void DrawDamageText(TCanvasPort* port, const TPictureTables& pictures, int32_t x, int32_t y,
                    int32_t value, int32_t value2, int32_t type);
// The HP bar for the percent, 40 x 7, left-top at (x, y).
void DrawHPBar(TCanvasPort* port, const TPictureTables& pictures, int32_t x, int32_t y,
               int32_t percent);
