#pragma once

// The welcome message (server kind 12): the chosen character's whole starting state. The
// client reads it when entering the game; the dev server writes it from the stored character.
// Values are kept as the wire carries them: item types, spell numbers and positions are
// checked by whoever uses them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"
#include "protocol/look_codec.h"

inline constexpr int32_t kNoItem = 52;  // the item type of an empty slot
inline constexpr size_t kWelcomePaperdollSlots = 15;
inline constexpr size_t kSpellSlots = 16;
inline constexpr size_t kHotkeySlots = 6;
inline constexpr size_t kBaseStats = 6;

// The paperdoll slots the ten further equipment items go to, in wire order, and the
// equipment list each is a position in.
inline constexpr std::array<int32_t, 10> kFurtherEquipmentSlots = {0, 1,  2,  3,  4,
                                                                   5, 12, 11, 14, 10};
inline constexpr std::array<int32_t, 10> kFurtherEquipmentLists = {10, 10, 11, 11, 12,
                                                                   12, 7,  5,  6,  8};

struct WelcomeItem {
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 24 bits
  uint8_t Place = 0;    // 6 bits; 0: not in the grid (skipped)
};

struct WelcomeNewsLine {
  bool Bullet = false;
  std::string Text;  // Str7: at most 127 characters
};

struct WelcomeMessage {
  std::string Name;
  std::string InfoText;                           // Str5
  uint32_t Level = 1;                             // 7 bits
  uint32_t Hp = 0, HpMax = 0, Tp = 0, TpMax = 0;  // 16 bits each
  uint32_t Experience = 0;                        // 28 bits
  // Gender, skin and hair; its worn items are the paperdoll's look slots.
  CharacterLook Look;
  // Item types of the 15 paperdoll slots; kNoItem for an empty one.
  std::array<int32_t, kWelcomePaperdollSlots> Paperdoll;
  uint32_t StatPoints = 0;  // 16 bits
  std::array<uint8_t, kBaseStats> BaseStats{};
  bool InGuild = false;
  std::string GuildName, RankName, GuildTag;  // Str5, Str5, Tag
  uint32_t GuildRank = 0;                     // 4 bits
  std::array<int32_t, kSpellSlots> Spells;    // spell number, or -1 for an empty slot
  uint16_t Map = 0, X = 0, Y = 0;             // 12 bits each
  uint8_t Direction = 0;                      // 0..3 on the wire
  uint8_t Pose = 0;                           // 0 standing, 1 floor, 2 and 3 chair
  int32_t Shape = -1;                         // NPC table number drawn instead, or -1
  std::vector<WelcomeItem> Items;             // at most 255
  uint32_t Weight = 0, MaxWeight = 0;         // 16 bits each
  uint8_t NpcIdBits = 0;                      // 5 bits
  bool Married = false;
  std::string Spouse;
  std::array<int32_t, kHotkeySlots> Hotkeys;  // item type, kNoItem for none
  std::vector<WelcomeNewsLine> News;          // at most 255

  WelcomeMessage() {
    Paperdoll.fill(kNoItem);
    Spells.fill(-1);
    Hotkeys.fill(kNoItem);
  }
};

// Reads the fields in wire order; none when the payload ends before the last field.
std::optional<WelcomeMessage> ReadWelcome(TBitStream& payload);
// Writes the fields in wire order (the look's worn items from the paperdoll); false, with the
// stream in an unspecified state, when a value does not fit its field.
bool WriteWelcome(TBitStream& payload, const WelcomeMessage& welcome);
