// Players and NPCs in sight of each other: announced once, moved with the client's direction
// codes, removed when they leave sight, the map or the game, with every client's list and
// field widths kept as the client keeps them.
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(LivingWorldTest, TwoPlayersSeeEachOtherAndEachStepInOrder) {
  Build({}, {{5, 5, kMayor, 2, "Mayor", "", "", 0, 0, ""}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  // The NPC id width comes before the first NPC.
  EXPECT_EQ(mary_eyes.Lines, (Lines{"116 10", "14 npc 1 at 5,5"}));
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  // Players in sight first, then NPCs.
  EXPECT_EQ(tomas_eyes.Lines, (Lines{"116 10", "14 Mary at 1,1", "14 npc 1 at 5,5"}));
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"14 Tomas at 1,1"}));

  // +X, +Y, -Y, -X, then a turn to +Y on the spot.
  for (uint8_t direction : {1, 3, 2, 4}) StepOf(*client, "Mary", direction);
  Walk(*client, 3, false, 1, 1);
  EXPECT_EQ(Look(*tomas, tomas_eyes),
            (Lines{"13 Mary steps to 2,1 facing 1", "13 Mary steps to 2,2 facing 3",
                   "13 Mary steps to 2,1 facing 2", "13 Mary steps to 1,1 facing 4",
                   "13 Mary jumps to 1,1 facing 3"}));
  // Nothing of her own steps comes back to her.
  EXPECT_TRUE(Look(*client, mary_eyes).empty());
}

TEST_F(LivingWorldTest, AnNpcStepUsesTheNpcCodes) {
  WorldOptions options = Calm();
  options.WanderMs = 1000;
  Build({}, {{5, 5, kMayor, 2, "Mayor", "", "", 0, 0, ""}}, options);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Wait(*client, 20000);
  const Lines steps = Only(Look(*client, eyes), "13 ");
  ASSERT_FALSE(steps.empty());
  // The mirror moved the NPC by the client's NPC codes; it is where the server has it.
  const WorldNpc* mayor = world->FindNpc(1);
  ASSERT_NE(mayor, nullptr);
  EXPECT_EQ(eyes.List[0].X, mayor->X);
  EXPECT_EQ(eyes.List[0].Y, mayor->Y);
  // Townsfolk stay near home.
  EXPECT_LE(std::abs(mayor->X - 5), 2);
  EXPECT_LE(std::abs(mayor->Y - 5), 2);
}

TEST_F(LivingWorldTest, LeavingSightOrTheGameRemovesAndLaterEntriesMoveUp) {
  // Two townsfolk, so the third client's list grows to four entries (3-bit object numbers).
  Build({}, {{3, 3, kMayor, 0, "", "", "", 0, 0, ""}, {4, 3, kMayor, 0, "", "", "", 0, 0, ""}});
  Eyes mary_eyes, tomas_eyes, lena_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  auto lena = MakeClient();
  Join(*lena, lena_eyes, "Carla", "Lena");
  Look(*tomas, tomas_eyes);
  ASSERT_EQ(tomas_eyes.List.size(), 4u);
  EXPECT_EQ(tomas_eyes.List[0].Name, "Mary");
  EXPECT_EQ(tomas_eyes.List[3].Name, "Lena");

  // Thirteen steps east take Mary out of sight (twelve tiles) of the others.
  for (int i = 0; i < 13; ++i) StepOf(*client, "Mary", 1);
  const Lines seen = Look(*tomas, tomas_eyes);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "15 Mary");
  EXPECT_EQ(Only(seen, "13 ").size(), 12u);
  // Three entries left: each moved up a place, and the next message about her is
  // read with 2-bit object numbers.
  StepOf(*lena, "Lena", 3);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"13 Lena steps to 1,2 facing 3"}));
  // Mary saw both leave her sight; the townsfolk are still in it.
  Look(*client, mary_eyes);
  ASSERT_EQ(mary_eyes.List.size(), 2u);
  EXPECT_EQ(mary_eyes.List[0].Name, "npc 1");
  EXPECT_EQ(mary_eyes.List[1].Name, "npc 2");

  // Back into sight: announced again at the end of the list.
  now += 500;
  Walk(*client, 4, true, 13, 1);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"14 Mary at 13,1"}));
  EXPECT_EQ(tomas_eyes.List.back().Name, "Mary");
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"14 Tomas at 1,1", "14 Lena at 1,2"}));

  // Leaving the game removes Lena from both lists.
  Disconnect(*lena);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"15 Lena"}));
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"15 Lena"}));
  StepOf(*client, "Mary", 4);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"13 Mary steps to 12,1 facing 4"}));
}

TEST_F(LivingWorldTest, AMapChangeEmptiesTheListBeforeTheMapCheck) {
  Build({}, {{3, 3, kMayor, 0, "", "", "", 0, 0, ""}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  ASSERT_EQ(mary_eyes.List.size(), 2u);

  for (int i = 0; i < 5; ++i) StepOf(*client, "Mary", 3);
  StepOf(*client, "Mary", 4);  // onto the exit at (0, 6)
  const Lines left = Look(*client, mary_eyes);
  EXPECT_EQ(left, (Lines{"15 Tomas", "15 npc 1", "44"}));
  EXPECT_TRUE(mary_eyes.List.empty());
  const Lines seen = Look(*tomas, tomas_eyes);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "15 Mary");
}

TEST_F(LivingWorldTest, SittingShowsAndAStepStandsUpFirst) {
  Build();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);

  client->SendMessage(client_kind::kSitOrStand, SitRequestPayload());
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"29 me state 1"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"29 Mary state 1"}));
  StepOf(*client, "Mary", 1);
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"29 me state 0"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"29 Mary state 0", "13 Mary steps to 2,1 facing 1"}));
}

}  // namespace
