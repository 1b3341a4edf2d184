/*
 * Computes the numbers players share: a case-insensitive CRC stamp for a name list, a name's
 * position on it, party HP in twentieths and the split of shared experience.
 */
#include "server/world/social.h"

#include <algorithm>
#include <cctype>

#include "library/crc32.h"
#include "server/world/character_state.h"

uint32_t ListStamp(const std::vector<std::string>& names) {
  uint32_t stamp = 0;
  for (const std::string& name : names) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    stamp = CRC32(stamp, lower.data(), lower.size());
  }
  return stamp;
}

int32_t ListPosition(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (SameName(names[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}

uint8_t HpShare(uint32_t hp, uint32_t hp_max) {
  if (hp_max == 0) return 0;
  // HP above the maximum still gives 20; 37 of 50 gives 740 / 50 = 14.
  return static_cast<uint8_t>(std::min<uint64_t>(20, uint64_t{hp} * 20 / hp_max));
}

uint32_t SharedExperience(uint32_t amount, uint32_t sharers, uint32_t bonus_percent) {
  if (sharers <= 1) return amount;
  // With amount 100, 3 sharers and a 10% bonus: 100 × 120 / 100 = 120, so each sharer gets 40.
  const uint64_t total = uint64_t{amount} * (100 + uint64_t{bonus_percent} * (sharers - 1)) / 100;
  return static_cast<uint32_t>(std::min<uint64_t>(total / sharers, UINT32_MAX));
}
