// The skill master: spells learnt into the first free slot of the spell bar for their price
// once level and base stats allow, forgotten, and the character reset; forgetting and
// resetting need the master within reach.
#include "server/world/character_state.h"
#include "tests/server/npc_services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Sends one raise-stat request for the given stat index. The server's answer, such as "56 raised
// 3", only shows up in the next Look, so callers look again afterwards.
void RaiseStat(TServerConnection& c, uint8_t stat) {
  c.SendMessage(client_kind::kRaiseStat, RaiseStatRequestPayload(stat));
}

TEST_F(ServicesTest, LearningPutsTheSpellInTheFirstFreeSlotForItsPrice) {
  BuildServices();
  Eyes eyes;
  // New characters know Small Thunder, Self Heal and Aura in slots 0..2 and have 5 of each stat.
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    // 150 gold pays for Fire Ball (50) and then spell 5 (30), leaving 70 for the dearer spell 6 to
    // fail on.
    c.Items = {{kGold, 150, 1}};
    // Two points allow exactly the agility raise and the constitution raise made by the cases
    // below.
    c.StatPoints = 2;
    // Emptying Self Heal's slot makes slot 1 the first free one, so Fire Ball lands there rather
    // than in slot 3.
    c.Spells[1] = kNoSpell;
  });
  Look(*client, eyes);
  struct Case {
    const char* What;
    std::function<void()> Before;
    uint32_t Npc;
    uint8_t Spell;
    Lines Mary;
    uint32_t Gold;  // after it
  };
  // The cases run in order on one character, so each sees the gold, stats and bar left by those
  // before it. After Fire Ball fills slot 1, slots 0..2 are taken and spell 5 goes into slot 3. In
  // every reply here the spell field reads one below the requested number (2 gives "learnt 1").
  // Codes seen: 0 learnt, 1 too little gold, 2 level or stats short, 3 already on the bar.
  const Case cases[] = {
      {"Fire Ball, into the gap in the bar",
       {},
       kAldric,
       2,
       {"89 learnt 1 in 1 for 50 code 0"},
       100},
      {"a spell of level 3", {}, kAldric, 4, {"89 learnt 3 in 0 for 0 code 2"}, 100},
      {"a spell needing 6 constitution, with 6 agility",
       [&] { RaiseStat(*client, kAgility); },
       kAldric,
       5,
       {"56 raised 3", "89 learnt 4 in 0 for 0 code 2"},
       100},
      {"the same with 6 constitution",
       [&] { RaiseStat(*client, kConstitution); },
       kAldric,
       5,
       {"56 raised 4", "94 hp 103/103", "89 learnt 4 in 3 for 30 code 0"},
       70},
      {"a spell dearer than the gold", {}, kAldric, 6, {"89 learnt 5 in 0 for 0 code 1"}, 70},
      {"a spell on the bar",
       {},
       kAldric,
       kSpellSmallThunder,
       {"89 learnt 0 in 0 for 0 code 3"},
       70},
      {"a spell the master does not teach", {}, kAldric, 7, {}, 70},
      {"from a shop keeper", {}, kTamsin, 2, {}, 70},
      {"from a monster", {}, kFieldRat, 2, {}, 70},
  };
  // Before runs first so the stat raise reaches the server ahead of the learn request, and its
  // reply comes first in the same Look.
  for (const Case& k : cases) {
    if (k.Before) k.Before();
    Learn(*client, k.Npc, k.Spell);
    // Requests to a non-master, a shop keeper or a monster get no reply at all, hence the empty
    // expected lines.
    EXPECT_EQ(Look(*client, eyes), k.Mary) << k.What;
    EXPECT_EQ(Held("Mary", kGold), k.Gold) << k.What;
  }
  const auto& spells = PlayerOf("Mary")->Character.Spells;
  EXPECT_EQ(spells[1], 2);
  EXPECT_EQ(spells[3], 5);
}

TEST_F(ServicesTest, AFullSpellBarLearnsNothing) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    // Every slot gets a value from 8 to 15, so none is free and spell 2 is not already known. The
    // code 3 then comes from the full bar alone.
    for (size_t i = 0; i < c.Spells.size(); ++i) c.Spells[i] = static_cast<int16_t>(8 + i % 8);
  });
  Look(*client, eyes);
  Learn(*client, kAldric, 2);
  EXPECT_EQ(Look(*client, eyes), (Lines{"89 learnt 1 in 0 for 0 code 3"}));
  // The default character's gold stays untouched because nothing was learnt.
  EXPECT_EQ(Held("Mary", kGold), 150u);
}

TEST_F(ServicesTest, ForgettingAndResettingNeedTheMasterInReach) {
  BuildServices();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas", [](CharacterRecord& c) {
    c.X = 10;
    c.Y = 8;
  });
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  // Mary joins at the default spot, within reach of Aldric.
  Forget(*client, kSpellSelfHeal);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"90 forgot 2 code 0"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Spells[1], kNoSpell);
  // Forgetting it a second time fails with code 1 because the slot is already empty, as does
  // asking for spell 0.
  Forget(*client, kSpellSelfHeal);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"90 forgot 2 code 1"}));
  Forget(*client, 0);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"90 forgot 0 code 1"}));
  // Far from Aldric.
  Forget(*tomas, kSpellAura);
  Reset(*tomas);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"90 forgot 8 code 1", "91 reset code 1"}));
  EXPECT_EQ(PlayerOf("Tomas")->Character.Spells[2], kSpellAura);
  EXPECT_EQ(PlayerOf("Tomas")->Character.BaseStats[0], 5);
}

TEST_F(ServicesTest, ResettingTakesBackEverySpellAndStatPoint) {
  BuildServices();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.Level = 5;
    // After the reset, constitution 10 at 3 HP a point takes 30 off: 160 becomes 130. Wisdom 9 at
    // 2 TP a point takes 18 off: 80 becomes 62.
    c.BaseStats = {8, 6, 9, 7, 10, 5};  // str, int, wis, agi, con, cha
    c.StatPoints = 2;
    c.HpMax = 160;
    c.Hp = 150;
    c.TpMax = 80;
    c.Tp = 75;
  });
  Look(*client, eyes);
  const uint32_t max_weight = MaxWeightOf(PlayerOf("Mary")->Character);
  Reset(*client);
  // Constitution gave 3 HP a point, wisdom 2 TP.
  EXPECT_EQ(Look(*client, eyes), (Lines{"91 reset code 0", "94 hp 130/130"}));
  const CharacterRecord& c = PlayerOf("Mary")->Character;
  for (int16_t spell : c.Spells) EXPECT_EQ(spell, kNoSpell);
  EXPECT_EQ(c.BaseStats, (std::array<uint8_t, kBaseStats>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(c.StatPoints, 15);
  EXPECT_EQ(c.HpMax, 130);
  EXPECT_EQ(c.TpMax, 62);
  EXPECT_EQ(c.Tp, 62);
  // Carrying capacity is computed from the character, so zeroed stats lower it.
  EXPECT_LT(MaxWeightOf(c), max_weight);
  // The points spent again bring the maxima back.
  for (int i = 0; i < 10; ++i) RaiseStat(*client, kConstitution);
  Look(*client, eyes);
  EXPECT_EQ(PlayerOf("Mary")->Character.HpMax, 160);
}

}  // namespace
