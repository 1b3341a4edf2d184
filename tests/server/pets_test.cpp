// Pets and the barber: the pet keeper gives at most three pets and asks each one's name; names
// are checked; a summoned pet stands beside its owner, follows it, goes with it to another map
// and leaves when dismissed or when its owner does; the barber sells a new look at the price
// the client shows, and everyone sees it.
#include <algorithm>

#include "protocol/barber_messages.h"
#include "protocol/pet_messages.h"
#include "server/world/inventory.h"
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// These values fill the third field of the two residents built in SetUp.
constexpr uint8_t kPetKeeper = 158, kBarber = 140;
constexpr uint32_t kFenna = 1, kSela = 2;
// Fenna and Sela hold ids 1 and 2, so the first pet summoned is expected to get id 3.
constexpr uint32_t kFirstPetId = 3;
constexpr uint8_t kFox = 21, kOwl = 126;

class PetsTest : public LivingWorldTest {
 protected:
  void SetUp() override {
    LivingWorldTest::SetUp();
    Build({}, {{3, 1, kPetKeeper, 0, "Fenna", "pets", "", 0, 0, ""},
               {1, 3, kBarber, 0, "Sela", "barber", "", 0, 0, ""}});
  }

  // At join, the character's pet list is replaced with exactly these pets.
  static std::function<void(CharacterRecord&)> Owning(std::vector<PetRecord> pets) {
    return [pets](CharacterRecord& c) { c.Pets = pets; };
  }

  void Talk(TServerConnection& c, uint32_t npc) {
    c.SendMessage(client_kind::kTalk, TalkRequestPayload(npc));
    Step(c);
  }
  void ListPets(TServerConnection& c) {
    // The pet list is asked for by this button message with no payload.
    c.SendMessage(client_kind::kPageButton8, nullptr);
    Step(c);
  }
  // With dismiss set, the request sends the named pet away instead of calling it.
  void Summon(TServerConnection& c, const std::string& name, bool dismiss = false) {
    now += 2000;  // past the pause between summons
    c.SendMessage(client_kind::kSummonPet, SummonPetPayload({dismiss, name}));
    Step(c);
  }
  void Rename(TServerConnection& c, const std::string& name) {
    c.SendMessage(client_kind::kRenamePet, RenamePetPayload(name));
    Step(c);
  }
  // Written by hand: the payload builder refuses values past the tables.
  void BuyLook(TServerConnection& c, HairChoice choice) {
    // Style takes 5 bits, colour 4 and skin 3, padded to a byte, so values past the tables, such
    // as style 20 or skin 6, can still be sent.
    auto p = std::make_unique<TBitStream>(0, 8, 8);
    p->WriteBits(static_cast<uint32_t>(choice.Style), 5);
    p->WriteBits(static_cast<uint32_t>(choice.Colour), 4);
    p->WriteBits(static_cast<uint32_t>(choice.Skin), 3);
    p->PadToByte();
    c.SendMessage(client_kind::kBuyHairStyle, std::move(p));
    Step(c);
  }
  // Returns the first NPC with a nonzero owner. The tests keep at most one pet out, so that NPC is
  // the pet.
  const WorldNpc* Pet() const {
    for (const auto& [id, npc] : world->AllNpcs()) {
      if (npc.Owner != 0) return &npc;
    }
    return nullptr;
  }
  // What the store holds of the character once every save is made.
  CharacterRecord Stored(int64_t character) {
    // Settling and waiting on the store first lets the load see every save the world has made.
    Settle();
    world->WaitForStore();
    return store->LoadCharacter(character).value_or(CharacterRecord());
  }
  int64_t IdOf(std::string_view character) { return PlayerOf(character)->Character.Id; }
  // Chebyshev distance: a diagonal neighbour counts as 1, the same as one directly beside.
  static int32_t Distance(const WorldNpc& pet, const CharacterRecord& c) {
    return std::max(std::abs(pet.X - c.X), std::abs(pet.Y - c.Y));
  }
};

TEST_F(PetsTest, ThePetKeeperGivesThreePetsAndAsksEachName) {
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  ListPets(*client);
  // Before any pet is given, listing pets gets only this notice.
  EXPECT_EQ(Look(*client, eyes), Lines{"105 5"});
  // Three talks give a fox, an owl and a wolf, each followed by a request for its name. The
  // fourth, with every pet given, offers a new name for the first pet instead.
  const Lines given[] = {
      {"16 npc 1: Here is your new Fox. What will you call it?", "108 pet code 0"},
      {"16 npc 1: Here is your new Owl. What will you call it?", "108 pet code 0"},
      {"16 npc 1: Here is your new Wolf. What will you call it?", "108 pet code 0"},
      {"16 npc 1: You have all the pets I can give. A new name for Fox?", "108 pet code 0"},
  };
  for (const Lines& expected : given) {
    Talk(*client, kFenna);
    EXPECT_EQ(Look(*client, eyes), expected);
  }
  ListPets(*client);
  EXPECT_EQ(Look(*client, eyes), Lines{"117 pets Fox (21) Owl (126) Wolf (12)"});
  // The stored third pet is the wolf, type 12, under the name the keeper gave it, since no rename
  // was sent.
  const CharacterRecord stored = Stored(IdOf("Mary"));
  ASSERT_EQ(stored.Pets.size(), kMaxPets);
  EXPECT_EQ(stored.Pets[2], (PetRecord{12, "Wolf", 1, 100}));
}

TEST_F(PetsTest, ANameIsTakenOnlyWhenTheServerAskedAndItPassesTheRules) {
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", Owning({{kFox, "Rex", 1, 100}, {kOwl, "Hoot", 1, 100}}));
  Look(*client, eyes);
  // A rename with no question pending is refused with code 3.
  Rename(*client, "Unasked");
  EXPECT_EQ(Look(*client, eyes), Lines{"108 pet code 3"});
  Talk(*client, kFenna);  // a third pet, and its name asked for
  Look(*client, eyes);
  struct Case {
    const char* Name;
    uint8_t Code;
  };
  // The talk above asked for the third pet's name. Names too short, too long, with a digit, with a
  // double or leading space, or with the listed words are refused. "hoot" and "REX" clash with
  // owned pets whatever their case. "Sir Fluffy" is taken, and after that no name is pending, so
  // "Again" is refused.
  const Case cases[] = {
      {"Ab", rename_code::kNameRefused},      {"Twentyone letters abc", rename_code::kNameRefused},
      {"Rex2", rename_code::kNameRefused},    {"Two  Spaces", rename_code::kNameRefused},
      {" Lead", rename_code::kNameRefused},   {"Mr Admin", rename_code::kNameRefused},
      {"Ser Ver", rename_code::kNameRefused}, {"hoot", rename_code::kNameTaken},
      {"REX", rename_code::kNameTaken},       {"Sir Fluffy", rename_code::kRenamed},
      {"Again", rename_code::kCannotRename},
  };
  for (const Case& c : cases) {
    Rename(*client, c.Name);
    EXPECT_EQ(Look(*client, eyes), Lines{"108 pet code " + std::to_string(c.Code)}) << c.Name;
  }
  const CharacterRecord stored = Stored(IdOf("Mary"));
  ASSERT_EQ(stored.Pets.size(), 3u);
  // Rex keeps its name; only the new third pet is renamed.
  EXPECT_EQ(stored.Pets[0].Name, "Rex");
  EXPECT_EQ(stored.Pets[2].Name, "Sir Fluffy");
}

TEST_F(PetsTest, ASummonedPetFollowsItsOwnerAndLeavesWhenDismissed) {
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", Owning({{kFox, "Rex", 1, 100}, {kOwl, "Hoot", 2, 50}}));
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);

  // Dismissing a pet that is not out, and summoning a name not owned, both leave no pet in the
  // world.
  Summon(*client, "Rex", true);  // not out: nothing to dismiss
  Summon(*client, "Nobody");
  EXPECT_EQ(Pet(), nullptr);
  Summon(*client, "Rex");
  const WorldNpc* pet = Pet();
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->Id, kFirstPetId);
  EXPECT_EQ(pet->Monster, nullptr);
  // The pet arrives in a tile next to Mary.
  EXPECT_EQ(Distance(*pet, PlayerOf("Mary")->Character), 1);
  const std::string appears = "14 npc " + std::to_string(kFirstPetId) + " at ";
  EXPECT_EQ(Only(Look(*client, mary_eyes), "14").size(), 1u);
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), appears).size(), 1u);
  ListPets(*client);
  EXPECT_EQ(Look(*client, mary_eyes), Lines{"117 pets *Rex (21) Hoot (126)"});

  // Ten steps along the meadow: the pet keeps up.
  StepOf(*client, "Mary", 3);
  // While Mary walks, the pet may trail by one tile, so the bound is 2. After a second's wait it
  // stands beside her again.
  for (int i = 0; i < 10; ++i) {
    StepOf(*client, "Mary", 1);
    Wait(*client, 100);
    EXPECT_LE(Distance(*Pet(), PlayerOf("Mary")->Character), 2) << i;
  }
  Wait(*client, 1000);
  EXPECT_EQ(Distance(*Pet(), PlayerOf("Mary")->Character), 1);
  EXPECT_FALSE(Only(Look(*tomas, tomas_eyes), "13 npc " + std::to_string(kFirstPetId)).empty());

  // Summoning the other one sends the first home.
  Summon(*client, "Hoot");
  ASSERT_NE(Pet(), nullptr);
  EXPECT_EQ(Pet()->Name, "Hoot");
  EXPECT_EQ(std::count_if(world->AllNpcs().begin(), world->AllNpcs().end(),
                          [](const auto& n) { return n.second.Owner != 0; }),
            1);
  Summon(*client, "Hoot", true);
  EXPECT_EQ(Pet(), nullptr);
  const Lines seen = Look(*tomas, tomas_eyes);
  // Tomas took no view since Rex came out, so he now sees two removals: Rex when Hoot was called,
  // and Hoot when it was dismissed.
  EXPECT_EQ(Only(seen, "15 npc").size(), 2u);
  EXPECT_EQ(std::count_if(tomas_eyes.List.begin(), tomas_eyes.List.end(),
                          [](const Eyes::Entry& e) { return e.Name == "npc 3"; }),
            0);
}

TEST_F(PetsTest, APetIsRenamedOutGoesToAnotherMapWithItsOwnerAndLeavesWithIt) {
  Eyes eyes, tomas_eyes;
  Join(*client, eyes, "Alice", "Mary",
       Owning({{kFox, "Rex", 1, 100}, {kOwl, "Hoot", 1, 100}, {kFox, "Red", 1, 100}}));
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Summon(*client, "Rex");
  ASSERT_NE(Pet(), nullptr);
  Look(*client, eyes);
  Look(*tomas, tomas_eyes);
  // With all three pets the keeper offers to rename the one that is out.
  Talk(*client, kFenna);
  EXPECT_EQ(
      Look(*client, eyes),
      (Lines{"16 npc 1: You have all the pets I can give. A new name for Rex?", "108 pet code 0"}));
  // The new name goes onto the NPC that is out in the world.
  Rename(*client, "Rusty");
  EXPECT_EQ(Pet()->Name, "Rusty");
  // Tomas hears the keeper's line too, then sees the pet removed and added again at its place,
  // which is how the new name reaches him.
  EXPECT_EQ(Look(*tomas, tomas_eyes),
            (Lines{"16 npc 1: You have all the pets I can give. A new "
                   "name for Rex?",
                   "15 npc 3",
                   "14 npc 3 at " + std::to_string(Pet()->X) + "," + std::to_string(Pet()->Y)}));

  // Down to (1, 6) and through the exit at (0, 6) into the cellar.
  for (int i = 0; i < 5; ++i) StepOf(*client, "Mary", 3);
  StepOf(*client, "Mary", 4);
  ASSERT_EQ(PlayerOf("Mary")->Character.Map, kCellar);
  // The map check is answered and the change acknowledged before waiting, and only then is the pet
  // looked for in the cellar.
  AnswerMapCheck(*client, kCellar, false);
  Acknowledge(*client);
  Wait(*client, 300);
  ASSERT_NE(Pet(), nullptr);
  EXPECT_EQ(Pet()->Map, kCellar);
  EXPECT_EQ(Pet()->State, NpcState::kAlive);
  EXPECT_EQ(Distance(*Pet(), PlayerOf("Mary")->Character), 1);
  // Tomas stays in the meadow and sees the pet leave it once.
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "15 npc 3").size(), 1u);

  // Mary's id is read before she leaves, because PlayerOf needs her in the game.
  const int64_t mary = IdOf("Mary");
  Disconnect(*client);
  Settle();
  EXPECT_EQ(Pet(), nullptr);
  EXPECT_EQ(Stored(mary).Pets[0].Name, "Rusty");
}

TEST_F(PetsTest, TheBarberSellsANewLookThatEveryoneSees) {
  Eyes mary_eyes, tomas_eyes;
  // Mary starts at level 12 with 500 of item type 0, and with style 3, colour 4 and skin 2.
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Level = 12;
    c.Items = {{0, 500, 1}};
    c.Look.HairStyle = 3;
    c.Look.HairColour = 4;
    c.Look.Skin = 2;
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  Talk(*client, kSela);
  EXPECT_EQ(Look(*client, mary_eyes), Lines{"52 service 3"});

  struct Case {
    const char* What;
    HairChoice Choice;
    Lines Mary;
    int32_t Style, Gold;
  };
  // A choice equal to the current look, one past a table, or one costing more than the 500 held
  // buys nothing. The last row changes only the style, for 200, leaving 300.
  const Case cases[] = {
      {"nothing changed", {3, 4, 2}, {}, 3, 500},
      {"a style past the table", {20, 4, 2}, {}, 3, 500},
      {"a skin past the table", {3, 4, 6}, {}, 3, 500},
      {"all three, 610 gold", {4, 5, 3}, {}, 3, 500},
      {"the style alone",
       {9, 4, 2},
       {"42 removed 0 x200", "93 look skin 2 style 9 colour 4",
        "104 [Information] Your new look cost 200 gold."},
       9,
       300},
  };
  for (const Case& c : cases) {
    now += 2000;
    BuyLook(*client, c.Choice);
    const Lines seen = Look(*client, mary_eyes);
    // Refused cases are compared only by their item and look lines, so other notices they may get
    // do not matter. A sale is compared in full below.
    EXPECT_EQ(Only(seen, "42").size() + Only(seen, "93").size(),
              Only(c.Mary, "42").size() + Only(c.Mary, "93").size())
        << c.What;
    if (!c.Mary.empty()) {
      EXPECT_EQ(seen, c.Mary) << c.What;
    }
    EXPECT_EQ(PlayerOf("Mary")->Character.Look.HairStyle, c.Style) << c.What;
    EXPECT_EQ(AmountHeld(PlayerOf("Mary")->Character.Items, 0), uint32_t(c.Gold)) << c.What;
  }
  // Tomas saw Mary go and come back with the new hair.
  Look(*tomas, tomas_eyes);
  // Tomas's view holds Mary's new style 9, and so does the stored character.
  const auto mary = std::find_if(tomas_eyes.List.begin(), tomas_eyes.List.end(),
                                 [](const Eyes::Entry& e) { return e.Name == "Mary"; });
  ASSERT_NE(mary, tomas_eyes.List.end());
  EXPECT_EQ(mary->Look.HairStyle, 9);
  EXPECT_EQ(Stored(IdOf("Mary")).Look.HairStyle, 9);

  // Away from the barber nothing is sold.
  for (int i = 0; i < 6; ++i) StepOf(*client, "Mary", 1);
  // After six steps in direction 1, the sale is refused as too far away, and the colour stays 4.
  now += 2000;
  BuyLook(*client, {9, 5, 2});
  EXPECT_EQ(Only(Look(*client, mary_eyes), "104"),
            Lines{"104 [Information] You are too far away."});
  EXPECT_EQ(PlayerOf("Mary")->Character.Look.HairColour, 4);
}

}  // namespace
