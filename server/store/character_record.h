#pragma once

// A character as the store keeps it: the summary the selection screen lists and the state
// the world plays with.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/look_codec.h"
#include "protocol/welcome.h"

// Appearance ranges a character may have.
inline constexpr int32_t kSkinCount = 6;
inline constexpr int32_t kHairStyleCount = 20;
inline constexpr int32_t kHairColourCount = 10;

inline constexpr size_t kEquipmentSlots = kWelcomePaperdollSlots;
// Map numbers are 10 bits on the wire; this one means "not placed yet" (a character from
// before positions were kept), which the world answers with the start point.
inline constexpr uint16_t kNoMap = 0xFFFF;
inline constexpr int16_t kNoSpell = -1;
inline constexpr int16_t kNoHotkey = -1;
inline constexpr uint16_t kEmptySlotItem = kNoItem;
// The friend list (0) and the ignore list (1), each of at most kMaxListNames names.
inline constexpr size_t kNameLists = 2;
inline constexpr size_t kMaxListNames = 100;

struct InventoryEntry {
  uint16_t Type = 0;
  uint32_t Amount = 0;
  uint8_t Place = 0;  // 1..56 in the 14 x 4 grid

  bool operator==(const InventoryEntry&) const = default;
};

// A stack kept outside the inventory: in a locker or a chest.
struct StoredItem {
  uint16_t Type = 0;
  uint32_t Amount = 0;

  bool operator==(const StoredItem&) const = default;
};

// What the character's own services keep: marriage, approval, rename, reputation and the
// figures of the experience details.
struct CharacterServices {
  int64_t SpouseId = 0;  // 0: not married
  std::string Spouse;    // read with the character; the marriage row keeps only the id
  // The partner a marriage approval was bought for; empty: none.
  std::string Approval;
  // The operator asked for a new name.
  bool RenameAsked = false;
  int32_t Reputation = 0;
  uint64_t PlayedS = 0;
  // Days since 1970 that the "today" figures belong to.
  int64_t Day = 0;
  uint32_t ExpToday = 0;
  uint32_t PlayedTodayS = 0;
  uint32_t BestKill = 0;
  uint32_t LastKill = 0;
  // Whom the character rated, with the day of the rating; only today's matter.
  std::vector<std::pair<int64_t, int64_t>> Ratings;
};

// Where a character stands with one quest: taken and in progress, or finished; the monsters
// killed toward it so far.
inline constexpr uint8_t kQuestInProgress = 0;
inline constexpr uint8_t kQuestFinished = 1;
inline constexpr size_t kMaxCharacterQuests = 1000;
inline constexpr uint32_t kMaxQuestProgress = 1000000;
struct QuestState {
  uint16_t Quest = 0;
  uint8_t State = kQuestInProgress;
  uint32_t Progress = 0;

  bool operator==(const QuestState&) const = default;
};

// A pet a character owns: its NPC type, the name its owner gave it, its level and percentage.
inline constexpr size_t kMaxPets = 3;
struct PetRecord {
  uint8_t Kind = 0;
  std::string Name;
  uint8_t Level = 1;
  uint8_t Percent = 0;

  bool operator==(const PetRecord&) const = default;
};

struct CharacterRecord {
  int64_t Id = 0;
  std::string Name;
  uint32_t Level = 1;
  // WornItems mirror the look slots of Equipment.
  CharacterLook Look;

  uint16_t Map = kNoMap;
  uint16_t X = 0, Y = 0;
  uint8_t Direction = 0;  // 0..3 as the wire carries it
  uint16_t Hp = 100, HpMax = 100;
  uint16_t Tp = 50, TpMax = 50;
  uint32_t Experience = 0;
  uint16_t StatPoints = 0;
  std::array<uint8_t, kBaseStats> BaseStats = {5, 5, 5, 5, 5, 5};
  std::array<int16_t, kSpellSlots> Spells;
  std::vector<InventoryEntry> Items;  // at most one entry per item type
  std::array<uint16_t, kEquipmentSlots> Equipment;
  std::array<int16_t, kHotkeySlots> Hotkeys;
  // The locker's stacks in the order the client lists them, at most one per item type.
  std::vector<StoredItem> Locker;
  // The friend and ignore lists in the order the names were added, each name as the wire
  // reads it back (first letter upper case).
  std::array<std::vector<std::string>, kNameLists> Lists;
  CharacterServices Services;
  // The quests taken, in the order they were taken.
  std::vector<QuestState> Quests;
  // In the order they were given, at most kMaxPets.
  std::vector<PetRecord> Pets;

  CharacterRecord() {
    Spells.fill(kNoSpell);
    Equipment.fill(kEmptySlotItem);
    Hotkeys.fill(kNoHotkey);
  }

  // Copies the look slots of Equipment into Look.WornItems.
  void SyncLook() {
    for (size_t i = 0; i < kLookSlots.size(); ++i) {
      Look.WornItems[i] = Equipment[static_cast<size_t>(kLookSlots[i])];
    }
  }
};
