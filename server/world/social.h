#pragma once

// The numbers behind what players do together: the stamp of a friend or ignore list, a party
// member's hit points as the party page shows them, and experience shared in a party.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// CRC-32 continued over each name in lower case, from 0: what the client keeps with its copy
// of the list, so equal stamps mean the copy is current.
uint32_t ListStamp(const std::vector<std::string>& names);
// The name's position on the list without regard to case, or -1.
int32_t ListPosition(const std::vector<std::string>& names, std::string_view name);
// Hit points in twentieths of the maximum, rounded down, 0..20.
uint8_t HpShare(uint32_t hp, uint32_t hp_max);
// Each one's part of a kill's experience shared by `sharers` players: the whole amount plus a
// bonus of `bonus_percent` for every sharer after the first, split evenly, rounded down.
uint32_t SharedExperience(uint32_t amount, uint32_t sharers, uint32_t bonus_percent);
