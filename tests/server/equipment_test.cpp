// What the players wear on the dev server: items held go into the paperdoll slot of their
// class (the body armour of the wearer's gender), one to a slot; they come back into the grid
// where the client puts them; whoever sees the player sees the new look; worn items count in
// a fight and in the carried maximum; the character information shows any player in the game;
// and everything worn and carried is there again after logging out.
#include "server/world/character_state.h"
#include "tests/server/items_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Item entries are type, amount and place. The gloves stack of 2 in place 8 loses one to the slot,
// while the sword and the dress leave places 1 and 3.
TEST_F(ItemsTest, EquippingTakesAHeldItemIntoAnEmptySlotOfItsClass) {
  BuildField();
  Eyes mary_eyes, tomas_eyes;
  // New characters here are of gender 1: dresses, not tunics.
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Items = {{kWoodenSword, 1, 1}, {kIronMace, 1, 2},           {kClothDress, 1, 3},
               {kClothTunic, 1, 5},  {kSmallHealingPotion, 1, 7}, {kLeatherGloves, 2, 8}};
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);

  struct Case {
    const char* What;
    uint16_t Type;
    uint8_t Slot;
    Lines Mary;
    Lines Tomas;  // who sees her learns her look again, for the look slots only
  };
  // Each refusal reason has its own number in Mary's line. A case refused for a different reason
  // than the one it describes therefore fails on its expected line.
  const Case cases[] = {
      {"a sword into the weapon slot",
       kWoodenSword,
       kWeaponSlot,
       {"34 equipped 31 in 8"},
       {"15 Mary", "14 Mary at 1,1"}},
      {"a mace into the taken weapon slot", kIronMace, kWeaponSlot, {"36 refused 0"}, {}},
      {"a mace into the helmet slot", kIronMace, kHelmetSlot, {"36 refused 4"}, {}},
      {"the other gender's armour", kClothTunic, kArmourSlot, {"36 refused 1"}, {}},
      {"her own gender's armour",
       kClothDress,
       kArmourSlot,
       {"34 equipped 59 in 13"},
       {"15 Mary", "14 Mary at 1,1"}},
      {"gloves, which the look does not show",
       kLeatherGloves,
       kGlovesSlot,
       {"34 equipped 114 in 14"},
       {}},
      {"a potion", kSmallHealingPotion, kWeaponSlot, {"36 refused 3"}, {}},
      {"the sword again, no longer held", kWoodenSword, kWeaponSlot, {"36 refused 3"}, {}},
  };
  // The cases run in order on one character. The mace finds the weapon slot taken only because the
  // sword went in first, and the last case fails because the sword has already left the grid.
  for (const Case& k : cases) {
    Equip(*client, k.Type, k.Slot);
    EXPECT_EQ(Look(*client, mary_eyes), k.Mary) << k.What;
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Tomas) << k.What;
  }
  // Tomas's client draws her with the sword and the dress.
  ASSERT_EQ(tomas_eyes.List.size(), 1u);
  // Index 0 of the look holds the body armour and index 3 the weapon.
  EXPECT_EQ(tomas_eyes.List[0].Look.WornItems[0], kClothDress);
  EXPECT_EQ(tomas_eyes.List[0].Look.WornItems[3], kWoodenSword);

  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  EXPECT_EQ(mary.Equipment[kWeaponSlot], kWoodenSword);
  EXPECT_EQ(mary.Equipment[kArmourSlot], kClothDress);
  EXPECT_EQ(mary.Equipment[kGlovesSlot], kLeatherGloves);
  EXPECT_EQ(mary.Equipment[kHelmetSlot], kNoneItem);
  // Only the items never equipped remain, and the gloves stay in place 8 with one fewer.
  EXPECT_EQ(mary.Items, (std::vector<InventoryEntry>{{kIronMace, 1, 2},
                                                     {kClothTunic, 1, 5},
                                                     {kSmallHealingPotion, 1, 7},
                                                     {kLeatherGloves, 1, 8}}));
}

// Both armours are in the starting items, yet a gender 1 character gets only the dress and a
// gender 0 character only the tunic, each after the gold.
TEST_F(ItemsTest, NewCharactersGetOnlyTheBodyArmourOfTheirGender) {
  WorldOptions options = Calm();
  options.StartingItems = {{kGold, 10}, {kClothTunic, 1}, {kClothDress, 1}};
  BuildField({}, options);
  struct Case {
    const char* Account;
    const char* Name;
    uint8_t Gender;
    uint16_t Armour;
  };
  const Case cases[] = {{"Alice", "Mary", 1, kClothDress}, {"Bertram", "Tomas", 0, kClothTunic}};
  for (const Case& k : cases) {
    auto c = MakeClient();
    AccountAndLogIn(*c, k.Account, "secret1");
    ASSERT_EQ(CreateCharacter(*c, {k.Name, k.Gender}).Type, server_kind::kCharacterCreated);
    // The account's first character is read back from the store, not from the live session.
    const std::optional<CharacterRecord> record =
        store->LoadCharacter(store->Characters(store->FindAccount(k.Account)->Id)[0].Id);
    ASSERT_TRUE(record);
    std::vector<uint16_t> types;
    for (const InventoryEntry& item : record->Items) types.push_back(item.Type);
    EXPECT_EQ(types, (std::vector<uint16_t>{kGold, k.Armour})) << k.Name;
    Disconnect(*c);
  }
}

// With a full grid, the worn gloves still come off onto the carried gloves stack, making 2. The
// sword needs a new stack and is refused. A type the slot does not hold and an empty slot share
// one refusal number.
TEST_F(ItemsTest, TakingOffPutsTheItemBackWhereTheClientWouldAndNeedsRoomForANewStack) {
  BuildField();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Items = FullGrid();
    c.Equipment[kWeaponSlot] = kWoodenSword;
    c.Equipment[kGlovesSlot] = kLeatherGloves;
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  ASSERT_EQ(tomas_eyes.List[0].Look.WornItems[3], kWoodenSword);

  struct Case {
    const char* What;
    uint16_t Type;
    uint8_t Slot;
    Lines Mary;
    Lines Tomas;
  };
  const Case cases[] = {
      {"gloves onto the gloves she carries",
       kLeatherGloves,
       kGlovesSlot,
       {"35 unequipped 114 from 14"},
       {}},
      {"the sword into a full grid", kWoodenSword, kWeaponSlot, {"37 refused 0"}, {}},
      {"a mace the slot does not hold", kIronMace, kWeaponSlot, {"37 refused 2"}, {}},
      {"an empty slot", kNoneItem, kHelmetSlot, {"37 refused 2"}, {}},
  };
  for (const Case& k : cases) {
    Unequip(*client, k.Type, k.Slot);
    EXPECT_EQ(Look(*client, mary_eyes), k.Mary) << k.What;
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Tomas) << k.What;
  }
  EXPECT_EQ(Held("Mary", kLeatherGloves), 2u);

  // Room made in the last column: the sword goes to its top, as the client would put it.
  for (uint8_t place : {14, 28, 42}) {
    const auto& items = ItemsOf("Mary");
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const InventoryEntry& e) { return e.Place == place; });
    ASSERT_NE(it, items.end());
    // Junks one of whatever lies at that place, and the Look that follows lets the server act on
    // it.
    client->SendMessage(client_kind::kJunk, JunkRequestPayload({it->Type, 1}));
    Look(*client, mary_eyes);
  }
  // The grid must be unchanged apart from the sword, which is appended at place 14.
  std::vector<InventoryEntry> expected = ItemsOf("Mary");
  Unequip(*client, kWoodenSword, kWeaponSlot);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"35 unequipped 31 from 8"}));
  // Tomas sees her look again, now with an empty weapon index.
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"15 Mary", "14 Mary at 1,1"}));
  EXPECT_EQ(tomas_eyes.List.back().Look.WornItems[3], kNoneItem);
  expected.push_back({kWoodenSword, 1, 14});
  EXPECT_EQ(ItemsOf("Mary"), expected);
  EXPECT_EQ(PlayerOf("Mary")->Character.Equipment[kWeaponSlot], kNoneItem);
}

TEST_F(ItemsTest, WornItemsAddAttackDefenceAndStrength) {
  WorldOptions options = Calm();
  // A rat that bites for 11 to 20, a dress that lets half of it through.
  options.Monsters[0].Damage = 20;
  // Equipment rows give the wooden sword 9 attack and the dress 50 defence.
  options.Equipment = {{kClothDress, 0, 50}, {kWoodenSword, 9, 0}};
  BuildField({{2, 1, kRat, 1, 0, 600000}}, options);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Items = {{kBerserkerAxe, 1, 1}, {kClothDress, 1, 2}, {kWoodenSword, 1, 5}};
  });
  Look(*client, eyes);
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  // Her maximum melee damage with nothing worn, which the sword must raise by exactly its 9.
  const uint32_t bare = MaxMeleeDamage(mary, TGear(options.Equipment));
  const uint32_t carried = MaxWeightOf(mary);

  // The axe's two points of strength raise what she may carry; the client is told.
  Equip(*client, kBerserkerAxe, kWeaponSlot);
  // Exactly one "94 " line tells the client of the change, and the axe's two strength points raise
  // her carrying maximum by 10.
  EXPECT_EQ(Only(Look(*client, eyes), "94 ").size(), 1u);
  EXPECT_EQ(MaxWeightOf(mary), carried + 10);
  Unequip(*client, kBerserkerAxe, kWeaponSlot);
  EXPECT_EQ(Only(Look(*client, eyes), "94 ").size(), 1u);
  EXPECT_EQ(MaxWeightOf(mary), carried);
  // The sword's attack comes from the content row.
  Equip(*client, kWoodenSword, kWeaponSlot);
  Look(*client, eyes);
  EXPECT_EQ(MaxMeleeDamage(mary, TGear(options.Equipment)), bare + 9);

  Equip(*client, kClothDress, kArmourSlot);
  Look(*client, eyes);
  // Let the rat bite a few times.
  Lines bites;
  // Six steps of 1500 ms on the test clock must give the rat at least three bites, and each of
  // them must fall between 6 and 10.
  for (int i = 0; i < 6; ++i) {
    now += 1500;
    for (const std::string& line : Only(Look(*client, eyes), "27 me loses ")) {
      bites.push_back(line);
    }
  }
  ASSERT_GE(bites.size(), 3u);
  for (const std::string& bite : bites) {
    // The number after the fixed prefix is the damage of the bite.
    const int value = std::stoi(bite.substr(std::string("27 me loses ").size()));
    EXPECT_GE(value, 6) << bite;
    EXPECT_LE(value, 10) << bite;
  }
}

// Looking a player up by name ignores case, and a name not in the game gets the not-online notice
// instead.
TEST_F(ItemsTest, CharacterInformationShowsAnyPlayerInTheGameAndOnlySuch) {
  BuildField();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Level = 12;
    c.Equipment[kWeaponSlot] = kWoodenSword;
    c.Equipment[kGlovesSlot] = kLeatherGloves;
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*tomas, tomas_eyes);

  // Level 12, strength 5 and the sword (3 + 105 / 20): 2 + 12 + 2 + 8 = 24.
  const std::string mary =
      "51 Mary gender 1 | Adventurer | Level 12 | No guild |  | Damage 13-24 | Defence 1 |  | "
      "slot 8: 31 | slot 14: 114";
  struct Case {
    const char* Name;
    Lines Answer;
  };
  const Case cases[] = {
      {"Mary", {mary}},
      {"mary", {mary}},
      {"Nobody", {"104 [Information] That player is not online."}},
  };
  for (const Case& k : cases) {
    now += 2000;
    tomas->SendMessage(client_kind::kCharacterInfo, CharacterInfoRequestPayload(k.Name));
    EXPECT_EQ(Look(*tomas, tomas_eyes), k.Answer) << k.Name;
  }
  // Her own.
  client->SendMessage(client_kind::kCharacterInfo, CharacterInfoRequestPayload("Mary"));
  EXPECT_EQ(Only(Look(*client, mary_eyes), "51 "), (Lines{mary}));
}

TEST_F(ItemsTest, WhatIsWornAndCarriedIsThereAgainAfterLoggingOut) {
  BuildField();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    // After the changes, the gold drops from 150 to 120 and the gloves go from 3 to 2 once one
    // pair is worn, and the remaining stack moves to place 56.
    c.Items = {{kGold, 150, 1}, {kWoodenSword, 1, 3}, {kClothDress, 1, 4}, {kLeatherGloves, 3, 6}};
  });
  Equip(*client, kWoodenSword, kWeaponSlot);
  Equip(*client, kClothDress, kArmourSlot);
  Equip(*client, kLeatherGloves, kGlovesSlot);
  Drop(*client, 1, 1, kGold, 30);
  Move(*client, kLeatherGloves, 56);
  Look(*client, eyes);
  const CharacterRecord before = PlayerOf("Mary")->Character;
  ASSERT_EQ(before.Items, (std::vector<InventoryEntry>{{kGold, 120, 1}, {kLeatherGloves, 2, 56}}));

  // Logging back in must return the same paperdoll slot by slot, the same look, and the same items
  // in the same order, with matching type, amount and place.
  const WelcomeMessage welcome = ComeBack(*client, "Alice");
  for (size_t slot = 0; slot < kEquipmentSlots; ++slot) {
    EXPECT_EQ(welcome.Paperdoll[slot], before.Equipment[slot]) << slot;
  }
  EXPECT_EQ(welcome.Look.WornItems[0], kClothDress);
  EXPECT_EQ(welcome.Look.WornItems[3], kWoodenSword);
  ASSERT_EQ(welcome.Items.size(), before.Items.size());
  for (size_t i = 0; i < before.Items.size(); ++i) {
    EXPECT_EQ(welcome.Items[i].Type, before.Items[i].Type);
    EXPECT_EQ(welcome.Items[i].Amount, before.Items[i].Amount);
    EXPECT_EQ(welcome.Items[i].Place, before.Items[i].Place);
  }
}

}  // namespace
