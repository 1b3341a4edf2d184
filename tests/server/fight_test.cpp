// Fighting on the dev server: swings checked for pace and target, monsters that die, drop,
// vanish and give experience, monsters that chase and hit, and players that die and return
// to the start.
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(LivingWorldTest, AMonsterStruckUntilItDiesGivesExperienceAndLeavesItsDrop) {
  // A rat right in front of the start (the new character faces +X); it fights back.
  Build({{2, 1, kRat, 1, 0, 60000}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  ASSERT_EQ(mary_eyes.List[0].Name, "npc 1");

  // Swings at half-second intervals until the rat is dead.
  Lines mary_saw, tomas_saw;
  for (int swing = 0; swing < 20; ++swing) {
    now += 500;
    Swing(*client);
    for (const std::string& line : Look(*client, mary_eyes)) mary_saw.push_back(line);
    for (const std::string& line : Look(*tomas, tomas_eyes)) tomas_saw.push_back(line);
    if (!Only(mary_saw, "27 npc 1 loses").empty() &&
        Only(mary_saw, "27 npc 1 loses").back().ends_with(", -1")) {
      break;
    }
  }
  const Lines hits = Only(mary_saw, "27 npc 1 loses");
  ASSERT_GE(hits.size(), 2u);
  EXPECT_TRUE(hits.back().ends_with(", -1"));
  for (size_t i = 0; i + 1 < hits.size(); ++i) EXPECT_FALSE(hits[i].ends_with(", -1"));
  // The viewer sees each swing and each hit.
  EXPECT_EQ(Only(tomas_saw, "26 Mary attacks").size(), hits.size());
  EXPECT_EQ(Only(tomas_saw, "27 npc 1 loses"), hits);
  // The kill: the drop lies there, the experience is the killer's, and 900 reach level 2.
  const Lines after_kill(std::find(mary_saw.begin(), mary_saw.end(), hits.back()) + 1,
                         mary_saw.end());
  EXPECT_EQ(Only(after_kill, "14 ").size(), 1u);
  EXPECT_EQ(Only(after_kill, "14 item 0 at 2,1").size(), 1u);
  EXPECT_EQ(Only(after_kill, "28 "), (Lines{"28 900"}));
  EXPECT_EQ(Only(after_kill, "32 "), (Lines{"32 me emote 12"}));
  EXPECT_EQ(Only(after_kill, "94 "), (Lines{"94 hp 108/108"}));
  EXPECT_TRUE(Only(tomas_saw, "28 ").empty());
  const Lines tomas_after = Look(*tomas, tomas_eyes);
  EXPECT_EQ(Only(tomas_saw, "32 ").size() + Only(tomas_after, "32 ").size(), 1u);
  EXPECT_EQ(PlayerOf("Mary")->Character.Level, 2u);
  EXPECT_EQ(PlayerOf("Mary")->Character.Experience, 900u);

  // After the death is shown the rat goes; the item stays.
  Wait(*client, 1300);
  EXPECT_EQ(Only(Look(*client, mary_eyes), "15 "), (Lines{"15 npc 1"}));
  ASSERT_EQ(mary_eyes.List.size(), 2u);
  EXPECT_EQ(mary_eyes.List[0].Name, "Tomas");
  EXPECT_EQ(mary_eyes.List[1].Name, "item 0");
  // Striking the empty tile does nothing.
  now += 500;
  Swing(*client);
  EXPECT_TRUE(Only(Look(*tomas, tomas_eyes), "26 ").empty());

  // The rat comes back after its spawn's respawn time; the item goes after its lifetime.
  now += 60000;
  EXPECT_EQ(Only(Look(*client, mary_eyes), "14 "), (Lines{"14 npc 1 at 2,1"}));
  now += 120000;
  EXPECT_EQ(Only(Look(*client, mary_eyes), "15 "), (Lines{"15 item 0"}));

  // Kept in the store when the player leaves.
  const int64_t id = PlayerOf("Mary")->Character.Id;
  Disconnect(*client);
  Settle();
  const std::optional<CharacterRecord> stored = store->LoadCharacter(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Level, 2u);
  EXPECT_EQ(stored->Experience, 900u);
}

TEST_F(LivingWorldTest, SwingsTooFastOrAtNothingDoNothing) {
  Build({{2, 1, kRat, 1, 0, 60000}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");

  now += 500;
  for (int i = 0; i < 3; ++i) Swing(*client);
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "26 Mary").size(), 1u);
  // Facing -Y: nothing in front.
  Walk(*client, 2, false, 1, 1);
  now += 500;
  Swing(*client);
  const Lines seen = Look(*tomas, tomas_eyes);
  EXPECT_TRUE(Only(seen, "26 ").empty());
  EXPECT_TRUE(Only(seen, "27 ").empty());
  // A malformed request is refused and the player stays.
  client->SendMessage(client_kind::kAttack, NewPayload());
  Look(*client, mary_eyes);
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
}

TEST_F(LivingWorldTest, AMonsterChasesHitsAndAKilledPlayerReturnsToTheStart) {
  // A wolf five tiles away: it does not notice the player at the start.
  Build({{6, 1, kWolf, 1, 0, 60000}});
  Eyes eyes, tomas_eyes;
  Join(*client, eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, eyes);
  Wait(*client, 2000);
  EXPECT_TRUE(Look(*client, eyes).empty());

  // One step closer: it comes at walking pace and strikes when next to her.
  StepOf(*client, "Mary", 1);
  Wait(*client, 3000);
  const Lines seen = Look(*client, eyes);
  const Lines steps = Only(seen, "13 ");
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(Lines(steps.begin(), steps.begin() + 3),
            (Lines{"13 npc 1 steps to 5,1 facing 1", "13 npc 1 steps to 4,1 facing 1",
                   "13 npc 1 steps to 3,1 facing 1"}));
  // Its blow kills her (the wolf hits for 501..1000): back at the start with full health; it
  // goes home.
  const auto hit = std::find(seen.begin(), seen.end(), "26 npc 1 attacks");
  ASSERT_NE(hit, seen.end());
  ASSERT_GE(seen.end() - hit, 4);
  EXPECT_TRUE(hit[1].starts_with("27 me loses ") && hit[1].ends_with(", -1")) << hit[1];
  EXPECT_EQ(Lines(hit + 2, hit + 4), (Lines{"94 hp 100/100", "30 1 at 1,1"}));
  // Who watched saw her fall and vanish, and appear at the start.
  const Lines watched = Look(*tomas, tomas_eyes);
  const auto fell = std::find_if(watched.begin(), watched.end(), [](const std::string& line) {
    return line.starts_with("27 Mary loses ") && line.ends_with(", -1");
  });
  ASSERT_NE(fell, watched.end());
  ASSERT_GE(watched.end() - fell, 3);
  EXPECT_EQ(Lines(fell + 1, fell + 3), (Lines{"15 Mary", "14 Mary at 1,1"}));
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  EXPECT_EQ(mary.Hp, mary.HpMax);
  EXPECT_EQ(mary.X, 1);
  EXPECT_EQ(mary.Y, 1);
}

TEST_F(LivingWorldTest, AWoundedPlayerHealsSlowlyAndFasterSeated) {
  // A rat that bites hard and gives nothing, so no level-up heals her.
  WorldOptions options = Calm();
  options.Monsters[0].Damage = 20;
  options.Monsters[0].Experience = 0;
  options.Monsters[0].Drop = kNoDrop;
  Build({{2, 1, kRat, 1, 0, 60000}}, {}, options);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  for (int swing = 0; swing < 20 && world->FindNpc(1)->State == NpcState::kAlive; ++swing) {
    now += 500;
    Swing(*client);
  }
  Look(*client, eyes);
  const uint16_t bitten = PlayerOf("Mary")->Character.Hp;
  ASSERT_LT(bitten, 90);

  Wait(*client, 3000);
  EXPECT_EQ(Only(Look(*client, eyes), "94 "),
            (Lines{"94 hp " + std::to_string(bitten + 3) + "/100"}));
  client->SendMessage(client_kind::kSitOrStand, SitRequestPayload());
  Wait(*client, 3000);
  EXPECT_EQ(Only(Look(*client, eyes), "94 "),
            (Lines{"94 hp " + std::to_string(std::min(100, bitten + 12)) + "/100"}));
}

}  // namespace
