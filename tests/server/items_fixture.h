#pragma once

// The meadow of the living world with a wall at (0, 3), players who carry, drop, pick up,
// use and wear items, and the item types the tests name.

#include <algorithm>
#include <functional>

#include "data/item_classes.h"
#include "data/item_effects.h"
#include "data/item_table.h"
#include "protocol/item_messages.h"
#include "protocol/item_requests.h"
#include "protocol/player_requests.h"
#include "server/world/inventory.h"
#include "server/world/progression.h"
#include "tests/server/living_world_fixture.h"

inline constexpr uint16_t kGold = 0;
inline constexpr uint16_t kEventItem = 2;            // item class 0: never dropped
inline constexpr uint16_t kClothTunic = 5;           // armour of gender 0, 2 x 3, 120 tenths
inline constexpr uint16_t kSmallHealingPotion = 20;  // restores 30 HP
inline constexpr uint16_t kMediumHealingPotion = 21;
inline constexpr uint16_t kWoodenSword = 31;      // 1 x 3, 105 tenths
inline constexpr uint16_t kSmallManaPotion = 37;  // restores 15 TP
inline constexpr uint16_t kClothDress = 59;       // armour of gender 1
inline constexpr uint16_t kIronMace = 64;
inline constexpr uint16_t kBerserkerAxe = 68;     // +2 strength, +2 agility
inline constexpr uint16_t kLeatherGloves = 114;   // 1 x 1
inline constexpr uint16_t kScrollOfReturn = 322;  // usable, no effect yet

// Paperdoll slots.
inline constexpr uint8_t kWeaponSlot = 8;
inline constexpr uint8_t kHelmetSlot = 7;
inline constexpr uint8_t kArmourSlot = 13;
inline constexpr uint8_t kGlovesSlot = 14;

class ItemsTest : public LivingWorldTest {
 protected:
  void BuildField(const std::vector<MapSpawn>& spawns = {}, WorldOptions options = Calm(),
                  const std::vector<MapResident>& residents = {}) {
    std::vector<MapResident> all = fieldResidents;
    all.insert(all.end(), residents.begin(), residents.end());
    std::vector<ServerMap> maps = Meadow(spawns, all);
    MapPayload& tiles = maps[0].Tiles;
    tiles = MapPayload();
    tiles.Width = 40;
    tiles.Height = 12;
    for (uint16_t i = 0; i < 40 * 12; ++i) {
      const bool wall = i % 40 == 0 && i / 40 == 3;
      tiles.AddTile(1, wall ? std::vector<uint16_t>{kFirstWallCode} : std::vector<uint16_t>{},
                    !wall, false, wall);
    }
    maps[0].Packed = PackMapPayload(tiles);
    maps[0].Crc = CRC32(0, maps[0].Packed.data(), maps[0].Packed.size());
    MakeWorld(options, std::move(maps));
  }

  // Gold in the first two cells and a light 1 x 1 item in every other cell, the leather
  // gloves among them.
  static std::vector<InventoryEntry> FullGrid() {
    std::vector<InventoryEntry> items = {{kGold, 1, 1}, {kLeatherGloves, 1, 3}};
    for (int32_t type = 1; type < ZO_ItemCount && items.size() < 55; ++type) {
      const ZO_ItemData& item = ItemTable[static_cast<size_t>(type)];
      if (type == kNoneItem || type == kLeatherGloves || item.SlotWidth != 1 ||
          item.SlotHeight != 1 || item.Weight > 10) {
        continue;
      }
      items.push_back({static_cast<uint16_t>(type), 1, static_cast<uint8_t>(items.size() + 2)});
    }
    return items;
  }

  void PickUp(TServerConnection& c, uint16_t x, uint16_t y, uint16_t map = kMeadow) {
    c.SendMessage(client_kind::kPickUp, PickUpRequestPayload({map, x, y}));
  }
  void Drop(TServerConnection& c, uint16_t x, uint16_t y, uint16_t type, uint32_t amount) {
    c.SendMessage(client_kind::kDrop, DropRequestPayload({kMeadow, x, y, type, amount}));
  }
  void Move(TServerConnection& c, uint16_t type, uint8_t place) {
    c.SendMessage(client_kind::kMoveItem, MoveItemRequestPayload({type, place}));
  }
  void Equip(TServerConnection& c, uint16_t type, uint8_t slot) {
    c.SendMessage(client_kind::kEquip, WearRequestPayload({type, slot}));
  }
  void Unequip(TServerConnection& c, uint16_t type, uint8_t slot) {
    c.SendMessage(client_kind::kUnequip, WearRequestPayload({type, slot}));
  }

  const std::vector<InventoryEntry>& ItemsOf(std::string_view name) {
    return PlayerOf(name)->Character.Items;
  }
  uint32_t Held(std::string_view name, uint16_t type) { return AmountHeld(ItemsOf(name), type); }

  // Who stands on the field BuildField makes.
  std::vector<MapResident> fieldResidents;
};
