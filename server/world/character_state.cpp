/*
 * Turns a stored character into something the world may send. SanitiseCharacter replaces or drops
 * values that the spell, item and equipment tables or the wire cannot carry, using
 * SlotEquipmentList to match worn items to their slots, and reports whether anything changed.
 * BuildWelcome then copies the cleaned record into the welcome message: it shifts spell numbers,
 * weighs the placed inventory and caps the news. MaxWeightOf and CanCarry give the carrying limit,
 * and SameName compares names without regard to ASCII case.
 */
#include "server/world/character_state.h"

#include <algorithm>
#include <set>

#include "data/item_table.h"
#include "data/item_weight.h"
#include "data/spell_table.h"
#include "protocol/equipment_lists.h"
#include "protocol/field_codecs.h"
#include "server/world/gear.h"
#include "server/world/inventory.h"
#include "server/world/progression.h"

namespace {

// Caps on the welcome message's inventory entries, its news lines and the characters kept from
// each news line.
constexpr size_t kMaxWelcomeItems = 255;
constexpr size_t kMaxNewsLines = 255;
constexpr size_t kMaxNewsLength = 127;
// The locker's count is 8 bits on the wire.
constexpr size_t kMaxLockerEntries = 255;

}  // namespace

// Look slots are searched first, and their list depends on gender; the other slots map through a
// parallel table, and any remaining slot gives -1.
int32_t SlotEquipmentList(size_t slot, uint8_t gender) {
  for (size_t i = 0; i < kLookSlots.size(); ++i) {
    if (static_cast<size_t>(kLookSlots[i]) == slot) {
      return LookItemList(static_cast<int32_t>(i), gender);
    }
  }
  for (size_t i = 0; i < kFurtherEquipmentSlots.size(); ++i) {
    if (static_cast<size_t>(kFurtherEquipmentSlots[i]) == slot) return kFurtherEquipmentLists[i];
  }
  return -1;
}

bool SanitiseCharacter(CharacterRecord& c) {
  bool clean = true;
  // fix replaces a value only when it differs, and then marks the record as changed.
  auto fix = [&](auto& value, auto replacement) {
    if (value != replacement) {
      value = replacement;
      clean = false;
    }
  };
  for (int16_t& spell : c.Spells) {
    if (spell != kNoSpell && !IsSpellNumber(spell)) fix(spell, kNoSpell);
  }
  for (int16_t& hotkey : c.Hotkeys) {
    if (hotkey != kNoHotkey && !IsItemType(hotkey)) fix(hotkey, kNoHotkey);
  }
  for (size_t slot = 0; slot < kEquipmentSlots; ++slot) {
    uint16_t& item = c.Equipment[slot];
    // A worn item stays only if its equipment class is the list its slot holds for this gender;
    // for example, a dress in the body armour slot of a gender 0 character is removed.
    if (item != kEmptySlotItem &&
        EquipmentClassOf(item) != SlotEquipmentList(slot, c.Look.Gender)) {
      fix(item, kEmptySlotItem);
    }
  }
  // Runs after the equipment pass, so it works from the cleaned slots.
  c.SyncLook();
  std::vector<InventoryEntry> kept;
  std::set<uint16_t> types;
  for (const InventoryEntry& item : c.Items) {
    // Each stack is tried on a copy of what has been kept so far, and FitsTheGrid judges the whole
    // set with the new stack in it.
    std::vector<InventoryEntry> trial = kept;
    trial.push_back(item);
    // A type is marked as seen before the grid check, so when a type's first stack does not fit,
    // its later stacks are dropped too.
    if (item.Amount == 0 || item.Amount > kMaxStackAmount || kept.size() == kMaxWelcomeItems ||
        !types.insert(item.Type).second || !FitsTheGrid(trial)) {
      clean = false;
      continue;
    }
    kept = std::move(trial);
  }
  c.Items = std::move(kept);
  std::vector<StoredItem> locker;
  std::set<uint16_t> stored;
  for (const StoredItem& item : c.Locker) {
    // A locker entry needs a known item type, an amount from 1 to kMaxStackAmount, a type not seen
    // before and room under 255 entries.
    if (!FindItem(item.Type) || item.Amount == 0 || item.Amount > kMaxStackAmount ||
        locker.size() == kMaxLockerEntries || !stored.insert(item.Type).second) {
      clean = false;
      continue;
    }
    locker.push_back(item);
  }
  c.Locker = std::move(locker);
  // HpMax is fixed first, so the Hp clamp below never works against a zero maximum.
  if (c.HpMax == 0) fix(c.HpMax, uint16_t{1});
  if (c.Hp > c.HpMax) fix(c.Hp, c.HpMax);
  if (c.Tp > c.TpMax) fix(c.Tp, c.TpMax);
  // A level outside 1 to 127 resets to 1.
  if (c.Level < 1 || c.Level > 127) fix(c.Level, 1u);
  // Experience of 2^28 or more is cut to 2^28 - 1.
  if (c.Experience >= (1u << 28)) fix(c.Experience, (1u << 28) - 1);
  return clean;
}

uint32_t MaxWeightOf(const CharacterRecord& c) {
  // Strength 10 at level 5 gives 100 + 5 * 10 + 2 * 5 = 160.
  return 100 + 5 * EffectiveStats(c)[kStrength] + 2 * c.Level;
}

bool CanCarry(const CharacterRecord& c, std::span<const InventoryEntry> items) {
  const uint64_t weight = CarriedWeight(items);
  // With a limit of 160 and 200 carried now, a set weighing 190 is allowed because it is lighter,
  // while 210 is not.
  return weight <= MaxWeightOf(c) || weight <= CarriedWeight(c.Items);
}

WelcomeMessage BuildWelcome(const CharacterRecord& c, const std::vector<WelcomeNewsLine>& news,
                            uint8_t npc_id_bits) {
  WelcomeMessage w;
  w.Name = c.Name;
  w.InfoText = LevelTitle(c.Level);
  w.Level = c.Level;
  w.Hp = c.Hp;
  w.HpMax = c.HpMax;
  w.Tp = c.Tp;
  w.TpMax = c.TpMax;
  w.Experience = c.Experience;
  w.Look = c.Look;
  // A spouse's name the wire cannot carry (a database edited by hand) is left out.
  w.Married = c.Services.SpouseId != 0 && IsNameEncodable(c.Services.Spouse);
  if (w.Married) w.Spouse = c.Services.Spouse;
  std::copy(c.Equipment.begin(), c.Equipment.end(), w.Paperdoll.begin());
  w.StatPoints = c.StatPoints;
  w.BaseStats = c.BaseStats;
  // The wire counts spells from 0; the spell table's row 0 is no spell.
  for (size_t slot = 0; slot < c.Spells.size(); ++slot) {
    // Table row 5 goes out as 4, and 0 or negative entries go out as -1.
    w.Spells[slot] = c.Spells[slot] > 0 ? c.Spells[slot] - 1 : -1;
  }
  w.Map = c.Map;
  w.X = c.X;
  w.Y = c.Y;
  w.Direction = c.Direction;
  std::vector<ItemStack> stacks;
  for (const InventoryEntry& item : c.Items) {
    w.Items.push_back({item.Type, item.Amount, item.Place});
    // The client adds only what it places, so only placed stacks weigh.
    if (item.Place > 0) stacks.push_back({item.Type, item.Amount});
  }
  // The weight is summed in tenths over the placed stacks, turned into whole units and capped at
  // 65535, as is the maximum.
  w.Weight = static_cast<uint32_t>(std::min<uint64_t>(IntWeight(WeightTenths(stacks)), 65535));
  w.MaxWeight = std::min<uint32_t>(MaxWeightOf(c), 65535);
  w.NpcIdBits = npc_id_bits;
  for (size_t i = 0; i < kHotkeySlots; ++i) {
    // Empty hotkeys go out as kNoItem.
    w.Hotkeys[i] = c.Hotkeys[i] == kNoHotkey ? kNoItem : c.Hotkeys[i];
  }
  for (const WelcomeNewsLine& line : news) {
    if (w.News.size() == kMaxNewsLines) break;
    // At most 255 lines are sent, each cut to 127 characters.
    w.News.push_back({line.Bullet, line.Text.substr(0, kMaxNewsLength)});
  }
  return w;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only ASCII A to Z are folded; other bytes must match exactly, and names of different lengths
  // never match.
  const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
