#pragma once

// The player's own values: what the welcome message sets and later messages change.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/welcome.h"
#include "world/character_look.h"

struct PlayerValues {
  std::string Name;
  std::string InfoText;  // the second line of the player's own character-info window
  uint32_t Level = 0;
  uint32_t Hp = 0, HpMax = 0, Tp = 0, TpMax = 0, Sp = 40, SpMax = 40;
  uint32_t Experience = 0;
  uint32_t StatPoints = 0;
  std::array<uint8_t, kBaseStats> BaseStats{};
  bool InGuild = false;
  std::string GuildName, GuildRankName, OwnGuildTag;
  uint32_t GuildRank = 0;
  std::array<int32_t, kSpellSlots> Spells{};  // spell number or -1
  std::string SpouseName;
  std::array<int32_t, kHotkeySlots> Hotkeys{};  // item type or kNoItem
  std::vector<WelcomeNewsLine> News;
  uint32_t EnteredAt = 0;  // UTC seconds since 1990 when the game was entered
};
