/*
 * Gives the experience total where a level begins; level 1 gives 133.1, truncated to 133.
 */
#include "data/experience_curve.h"

#include <cmath>

uint32_t ExpForLevel(uint32_t level) {
  const double total = std::pow(static_cast<double>(level), 2.7) * 133.1;
  return total >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(total);
}
