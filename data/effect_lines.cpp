/*
 * Turns buff effects into short display lines: each effect kind picks a format, stat and element
 * names come from fixed tables, and multipliers become signed percentages. An effect that changes
 * nothing or carries an index outside its table yields an empty string, which EffectLines leaves
 * out of its list.
 */
#include <array>
#include <cmath>

#include "data/item_effects.h"
#include "library/number_utils.h"

namespace {

constexpr std::array<const char*, 6> kStatNames = {"STR", "INT", "WIS", "AGI", "CON", "CHA"};
constexpr std::array<const char*, 7> kElementNames = {"light", "shadow", "evil", "air",
                                                      "earth", "water",  "fire"};

// Percentages beyond this are not game values; the bound keeps the rounding defined.
constexpr double kPercentLimit = 1e12;

int64_t RoundToWhole(double value) {
  if (std::isnan(value)) return 0;
  // NaN is caught first because fmin and fmax return their other argument for a NaN, so it would
  // otherwise come out as 1e12.
  return std::llround(std::fmax(-kPercentLimit, std::fmin(kPercentLimit, value)));
}

// "+N" or "-N" for a multiplier f, N its distance from 1 in percent; "" for exactly 1.
std::string SignedPercent(double f) {
  // For f = 1.25 this gives "+25"; for f = 0.8 it gives "-20".
  if (f > 1) return "+" + GroupDigits(RoundToWhole((f - 1) * 100));
  if (f < 1) return "-" + GroupDigits(RoundToWhole(std::fabs(f - 1) * 100));
  return "";
}

std::string SignedAmount(int32_t value, const char* unit) {
  if (value > 0) return "+" + std::to_string(value) + unit;
  // For example, 5 with " HP" gives "+5 HP".
  if (value < 0) return "-" + std::to_string(-value) + unit;
  return "";
}

}  // namespace

std::string FormatRate(double m) {
  std::string text = m >= 1 ? "+" : "";
  const double percent = (m - 1) * 100;
  const double scaled = std::fabs(m * 100);
  // One decimal is shown only when m * 100 has a fraction of at least 0.1: m = 0.875 gives scaled
  // 87.5, tenths -125, so "-12.5%"; m = 1.5 gives "+50%".
  if (scaled - std::floor(scaled) >= 0.1) {
    const int64_t tenths = RoundToWhole(percent * 10);
    const int64_t magnitude = tenths < 0 ? -tenths : tenths;
    if (tenths < 0) text += "-";
    text += GroupDigits(magnitude / 10) + "." + std::to_string(magnitude % 10);
  } else {
    text += GroupDigits(RoundToWhole(percent));
  }
  return text + "%";
}

std::string EffectLine(const ZO_BuffEffect& effect) {
  switch (effect.Kind) {
    case 1: {
      // Stat indices come from our own content; one outside the table gets no line.
      if (effect.Param < 0 || effect.Param >= static_cast<int32_t>(kStatNames.size())) return "";
      const char* stat = kStatNames[static_cast<size_t>(effect.Param)];
      if (effect.Amount > 0) return "+" + std::to_string(effect.Amount) + " " + stat;
      if (effect.Amount < 0) return std::to_string(effect.Amount) + " " + stat;
      return "";
    }
    case 2:
      return SignedAmount(effect.Param, " HP");
    case 3:
      return SignedAmount(effect.Param, " TP");
    case 10: {
      const std::string n = SignedPercent(effect.Factor);
      return n.empty() ? n : n + "% damage";
    }
    case 11: {
      const std::string n = SignedPercent(effect.Factor);
      return n.empty() ? n : n + "% magic damage";
    }
    case 12:
      // Param is the chance and Factor the multiplier: Param 25, Factor 1.3 gives "25% chance of
      // reducing damage by 30%".
      return std::to_string(effect.Param) + "% chance of reducing damage by " +
             GroupDigits(RoundToWhole((effect.Factor - 1) * 100)) + "%";
    case 13:
    case 14:
      if (effect.Factor == 0) return "";
      // Factor is held as an offset from 1, so 0.05 becomes 1.05 and reads "+5% evasion rate".
      return FormatRate(effect.Factor + 1) +
             (effect.Kind == 13 ? " evasion rate" : " critical hit rate");
    case 15: {
      if (effect.Param < 0 || effect.Param >= static_cast<int32_t>(kElementNames.size())) {
        return "";
      }
      const std::string n = SignedPercent(effect.Factor);
      if (n.empty()) return n;
      return n + "% " + kElementNames[static_cast<size_t>(effect.Param)] + " damage";
    }
    default:
      return "";
  }
}

std::unique_ptr<LinkedList<std::string>> EffectLines(LinkedList<ZO_BuffEffect>& effects,
                                                     bool free_effects) {
  auto lines = std::make_unique<LinkedList<std::string>>(true);
  // Stops at the first node without data as well as at the list's end.
  for (auto* node = effects.First; node && node->Data; node = node->Next) {
    std::string line = EffectLine(*node->Data);
    if (!line.empty()) lines->Append(new std::string(std::move(line)));
  }
  // Effects are cleared only after every line has been built from them.
  if (free_effects) effects.Clear(kRemoveDelete);
  return lines;
}
