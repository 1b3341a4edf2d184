#pragma once

// The meadow with residents who serve, players joining at (1, 1):
//   npc 1 Tamsin, a shop, at (3, 1)        npc 5 Hollis, who only talks, at (0, 1)
//   npc 2 Aldric, the skill master (1, 3)  npc 6 Pip, who says nothing, at (0, 0)
//   npc 3 Orla, the locker, at (3, 3)      npc 7 Brom, a shop far off, at (30, 1)
//   npc 4 the Town Chest (chest 1) (4, 1)  npc 8 a rat at (35, 10); npc 9 a chest (2) in the
//                                          cellar
// and the requests a client sends to them.

#include "protocol/action_requests.h"
#include "protocol/container_messages.h"
#include "protocol/npc_interaction.h"
#include "protocol/shop_messages.h"
#include "protocol/skill_messages.h"
#include "protocol/spell_messages.h"
#include "server/world/spell_book.h"
#include "tests/server/items_fixture.h"

inline constexpr uint16_t kFoxPelt = 14;  // 1 x 2
inline constexpr uint16_t kFoxBone = 18;  // 1 x 1
inline constexpr uint16_t kHideBoots = 63;
inline constexpr uint16_t kBread = 487;

inline constexpr uint32_t kTamsin = 1, kAldric = 2, kOrla = 3, kTownChestNpc = 4, kHollis = 5,
                          kPip = 6, kBrom = 7, kFieldRat = 8, kCellarChestNpc = 9;
inline constexpr uint16_t kTownChest = 1, kCellarChest = 2;

class ServicesTest : public ItemsTest {
 protected:
  static WorldOptions Services() {
    WorldOptions options = Calm();
    ShopStock tamsin;
    tamsin.Keeper = "Tamsin";
    tamsin.Selling = {{kBread, 4}, {kSmallHealingPotion, 10}, {kIronMace, 1}};
    tamsin.Buying = {{kFoxPelt, 6}, {kBread, 2}};
    tamsin.Craftable = {{kLeatherGloves, {{kFoxPelt, 3}, {kFoxBone, 1}}},
                        {kHideBoots, {{kFoxBone, 1}}}};
    ShopStock brom;
    brom.Keeper = "Brom";
    brom.Selling = {{kWoodenSword, 40}};
    options.Shops = {tamsin, brom};
    SkillMasterOffer aldric;
    aldric.Master = "Aldric";
    // spell, cost, level, strength, intelligence, wisdom, constitution, agility, charisma
    aldric.Spells = {{2, 50, 1, {}},
                     {4, 20, 3, {}},
                     {5, 30, 1, {0, 0, 0, 6, 0, 0}},
                     {6, 200, 1, {}},
                     {kSpellSmallThunder, 10, 1, {}}};
    options.SkillMasters = {aldric};
    options.ChestContents = {{kTownChest, kBread, 2}, {kTownChest, kSmallHealingPotion, 1}};
    return options;
  }

  void BuildServices(WorldOptions options = Services()) {
    std::vector<ServerMap> maps =
        Meadow({{35, 10, kRat, 1, 0, 30000}},
               {{3, 1, 146, 0, "Tamsin", "shop", "", 0, 0, ""},
                {1, 3, 139, 0, "Aldric", "skills", "", 0, 0, ""},
                {3, 3, 135, 0, "Orla", "locker", "", 0, 0, ""},
                {4, 1, 111, 0, "Town Chest", "chest", "", kTownChest, 0, ""},
                {0, 1, 141, 0, "Hollis", "", "Lovely weather.", 0, 0, ""},
                {0, 0, 142, 0, "Pip", "", "", 0, 0, ""},
                {30, 1, 127, 0, "Brom", "shop", "", 0, 0, ""}});
    maps[1].Residents = {{3, 3, 111, 0, "Cellar Chest", "chest", "", kCellarChest, 0, ""}};
    MakeWorld(options, std::move(maps));
  }

  void Talk(TServerConnection& c, uint32_t npc) {
    c.SendMessage(client_kind::kTalk, TalkRequestPayload(npc));
  }
  void Buy(TServerConnection& c, uint32_t npc, uint16_t type, uint32_t amount) {
    c.SendMessage(client_kind::kShopBuy, BuyRequestPayload({npc, type, amount}));
  }
  void Sell(TServerConnection& c, uint32_t npc, uint16_t type, uint32_t amount) {
    c.SendMessage(client_kind::kShopSell, SellRequestPayload({npc, type, amount}));
  }
  void Craft(TServerConnection& c, uint32_t npc, uint16_t type) {
    c.SendMessage(client_kind::kCraft, CraftRequestPayload({npc, type}));
  }
  void Learn(TServerConnection& c, uint32_t npc, uint8_t spell) {
    c.SendMessage(client_kind::kLearnSkill, LearnRequestPayload({npc, spell}));
  }
  void Forget(TServerConnection& c, uint8_t spell) {
    c.SendMessage(client_kind::kForgetSkill, ForgetRequestPayload(spell));
  }
  void Reset(TServerConnection& c) {
    c.SendMessage(client_kind::kResetCharacter, ResetRequestPayload());
  }
  void LockerStore(TServerConnection& c, uint16_t type, uint32_t amount) {
    LockerTransfer t;
    t.Store = true;
    t.Stack = {type, amount};
    c.SendMessage(client_kind::kLockerTransfer, LockerTransferPayload(t));
  }
  void LockerRetrieve(TServerConnection& c, uint32_t position) {
    LockerTransfer t;
    t.Position = position;
    c.SendMessage(client_kind::kLockerTransfer, LockerTransferPayload(t));
  }
  void ChestStore(TServerConnection& c, uint16_t chest, uint16_t type, uint32_t amount) {
    ChestTransfer t;
    t.Store = true;
    t.Container = chest;
    t.Stack = {type, amount};
    c.SendMessage(client_kind::kChestTransfer, ChestTransferPayload(t));
  }
  void ChestTake(TServerConnection& c, uint16_t chest, uint8_t row) {
    ChestTransfer t;
    t.Container = chest;
    t.Row = row;
    c.SendMessage(client_kind::kChestTransfer, ChestTransferPayload(t));
  }
  void ChestClose(TServerConnection& c, uint16_t chest) {
    c.SendMessage(client_kind::kChestClosed, ContainerIdPayload(chest));
  }

  // A character with exactly these items and nothing else of its start.
  static std::function<void(CharacterRecord&)> Carrying(std::vector<InventoryEntry> items) {
    return [items](CharacterRecord& c) { c.Items = items; };
  }

  // What the store holds of the character now that every save is made.
  CharacterRecord Stored(std::string_view character) {
    Settle();
    std::optional<CharacterRecord> record = store->LoadCharacter(PlayerOf(character)->Character.Id);
    EXPECT_TRUE(record);
    return record.value_or(CharacterRecord());
  }
};
