// Spells on the dev server: heals that stop at the maximum and cost TP, TP that come back,
// bolts that kill monsters for experience, casts refused for the spell bar, the delay, TP,
// target and reach, and the spells that last: a ward and mending, both ending on time.
#include <cstdio>

#include "server/world/spell_book.h"
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Builds a request that names only the spell and sets no target. The refused-cast cases use this
// to send a bolt with its target cut off.
std::unique_ptr<TBitStream> SelfCast(int32_t spell) {
  CastRequest request;
  request.Spell = static_cast<uint8_t>(spell);
  return CastRequestPayload(request);
}

class CastingTest : public LivingWorldTest {
 protected:
  // Sends the cast and then calls Step so the world handles it before the test looks. The spell id
  // is narrowed to uint8_t, so an id above 255 would wrap.
  void Cast(TServerConnection& c, int16_t spell) {
    c.SendMessage(client_kind::kCast, SelfCast(spell));
    Step(c);
  }
  // The third field is true here, which marks the id as an NPC target. CastAtPc clears that field
  // and names a player instead.
  void CastAtNpc(TServerConnection& c, int16_t spell, uint32_t npc) {
    c.SendMessage(client_kind::kCast,
                  CastRequestPayload({static_cast<uint8_t>(spell), true, true, npc, ""}));
    Step(c);
  }
  void CastAtPc(TServerConnection& c, int16_t spell, const std::string& name) {
    c.SendMessage(client_kind::kCast,
                  CastRequestPayload({static_cast<uint8_t>(spell), true, false, 0, name}));
    Step(c);
  }

  // The id of the NPC standing at the tile.
  uint32_t NpcAt(uint16_t x, uint16_t y) {
    // Tests find NPCs by the tile they were built on rather than by id. This returns the first NPC
    // standing on the tile.
    for (const auto& [id, npc] : world->AllNpcs()) {
      if (npc.X == x && npc.Y == y) return id;
    }
    // The failure is not fatal, so the test carries on with id 0.
    ADD_FAILURE() << "no NPC at " << x << "," << y;
    return 0;
  }

  // The amounts of "27 <who> loses N, P" lines.
  static std::vector<int32_t> Amounts(const Lines& lines, const std::string& who) {
    std::vector<int32_t> amounts;
    for (const std::string& line : Only(lines, "27 " + who + " loses ")) {
      // std::stoi stops at the comma, so "27 me loses -18, 9" yields -18. Heals show here as
      // negative losses.
      amounts.push_back(std::stoi(line.substr(("27 " + who + " loses ").size())));
    }
    return amounts;
  }

  // Returns a character customiser. The given spells fill the bar from slot 0, and every other
  // slot becomes kNoSpell. TpMax is only ever raised, so a caller that wants a lower maximum must
  // set it afterwards, as the refused-cast test does.
  static std::function<void(CharacterRecord&)> With(std::vector<int16_t> spells, uint16_t hp,
                                                    uint16_t tp, uint16_t x = 1) {
    return [=](CharacterRecord& c) {
      c.Spells.fill(kNoSpell);
      std::copy(spells.begin(), spells.end(), c.Spells.begin());
      c.Hp = hp;
      c.Tp = tp;
      c.TpMax = std::max(c.TpMax, tp);
      c.X = x;
      c.Y = 1;
    };
  }
};

TEST_F(CastingTest, ASelfHealRestoresHpUpToTheMaximumCostsTpAndTpComeBack) {
  Build();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", With({kSpellSelfHeal}, 40, 50));
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);

  // 12 for the spell, 1 for the level, 5 for wisdom.
  Cast(*client, kSpellSelfHeal);
  // Hp goes from 40 to 58 (40 + 18) and Tp from 50 to 49. Tomas sees the same effect and heal
  // under Mary's name.
  EXPECT_EQ(Look(*client, mary_eyes),
            (Lines{"92 me spends 1", "31 me effect 13", "27 me loses -18, 9"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"31 Mary effect 13", "27 Mary loses -18, 9"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Hp, 58);
  EXPECT_EQ(PlayerOf("Mary")->Character.Tp, 49);

  // Before the spell's delay of 1.1 s: refused.
  now += 500;
  Cast(*client, kSpellSelfHeal);
  EXPECT_TRUE(Look(*client, mary_eyes).empty());

  // Up to the maximum and no further; at full health only the effect shows.
  Lines seen;
  for (int i = 0; i < 4; ++i) {
    // The first wait of 600 ms makes 1,100 ms since the accepted cast (500 + 600), which is
    // exactly the delay. Each later cast waits the full 1,100 ms.
    now += i == 0 ? 600 : 1100;
    Cast(*client, kSpellSelfHeal);
    for (const std::string& line : Look(*client, mary_eyes)) seen.push_back(line);
  }
  // Hp climbs 58 → 76 → 94 → 100, and the third heal shrinks to 6 at the maximum. The fourth cast
  // at full health gives no "27" line, yet it still shows the effect and costs 1 TP.
  EXPECT_EQ(Only(seen, "27 "),
            (Lines{"27 me loses -18, 12", "27 me loses -18, 15", "27 me loses -6, 15"}));
  EXPECT_EQ(Only(seen, "31 ").size(), 4u);
  EXPECT_EQ(Only(seen, "92 me spends ").size(), 4u);
  EXPECT_EQ(PlayerOf("Mary")->Character.Hp, 100);

  // TP come back a little every four seconds until full.
  Wait(*client, 12000);
  for (const std::string& line : Look(*client, mary_eyes)) seen.push_back(line);
  const Lines regained = Only(seen, "92 me regains ");
  ASSERT_FALSE(regained.empty());
  EXPECT_EQ(regained[0], "92 me regains 3");
  int32_t total = 0;
  // 14 is the length of "92 me regains ".
  for (const std::string& line : regained) total += std::stoi(line.substr(14));
  EXPECT_EQ(total, 5);
  EXPECT_EQ(PlayerOf("Mary")->Character.Tp, 50);
}

TEST_F(CastingTest, HealOtherAndGroupHealReachOnlyPlayersWithinReach) {
  // Nothing heals or comes back by itself here.
  WorldOptions options = Calm();
  // 1u << 30 ms pushes both regeneration timers past the end of the test, so HP and TP change only
  // through the casts.
  options.RegenerationMs = 1u << 30;
  options.TpRegenerationMs = 1u << 30;
  Build({}, {}, options);
  Eyes mary_eyes, tomas_eyes, paul_eyes;
  Join(*client, mary_eyes, "Alice", "Mary", With({kSpellHealOther, kSpellGroupHeal}, 100, 100));
  auto tomas = MakeClient();
  // Tomas stands at x 4, three tiles from Mary at x 1, which is within reach.
  Join(*tomas, tomas_eyes, "Bertram", "Tomas", With({}, 30, 50, 4));
  // Eight tiles away: in sight, out of reach.
  auto paul = MakeClient();
  Join(*paul, paul_eyes, "Carl", "Paul", With({}, 30, 50, 9));
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);

  CastAtPc(*client, kSpellHealOther, "Paul");
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"104 [Information] Paul is too far away."}));
  EXPECT_EQ(PlayerOf("Paul")->Character.Hp, 30);
  EXPECT_EQ(PlayerOf("Mary")->Character.Tp, 100);

  now += 1500;
  // The lower-case "tomas" still finds Tomas. The heal takes him from 30 to 56 and costs Mary 3
  // TP.
  CastAtPc(*client, kSpellHealOther, "tomas");
  EXPECT_EQ(Look(*client, mary_eyes),
            (Lines{"92 me spends 3", "31 Tomas effect 19", "27 Tomas loses -26, 8"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"31 me effect 19", "27 me loses -26, 8"}));

  // The caster (already whole: the effect only) and Tomas; Paul is too far.
  now += 4000;
  Cast(*client, kSpellGroupHeal);
  const Lines seen = Look(*client, mary_eyes);
  EXPECT_EQ(Only(seen, "92 "), (Lines{"92 me spends 12"}));
  EXPECT_EQ(Only(seen, "31 me effect 20").size(), 1u);
  EXPECT_EQ(Only(seen, "31 Tomas effect 20").size(), 1u);
  // Tomas goes from 56 to 87 (56 + 31). Mary is already at 100, so she gets the effect but no "27"
  // line.
  EXPECT_EQ(Only(seen, "27 "), (Lines{"27 Tomas loses -31, 13"}));
  EXPECT_EQ(PlayerOf("Tomas")->Character.Hp, 87);
  EXPECT_EQ(PlayerOf("Paul")->Character.Hp, 30);
  // Paul is out of reach, so even his own view shows no heal.
  EXPECT_TRUE(Only(Look(*paul, paul_eyes), "27 me").empty());
}

TEST_F(CastingTest, BoltsKillAMonsterThatGivesItsExperience) {
  Build({{4, 1, kRat, 1, 0, 60000}});
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  Look(*client, mary_eyes);
  const uint32_t rat = NpcAt(4, 1);
  const std::string name = "npc " + std::to_string(rat);

  Lines seen;
  // Casts every 800 ms until the rat is no longer alive, at most ten times, so a run of low rolls
  // still ends the loop.
  for (int cast = 0; cast < 10 && world->FindNpc(rat)->State == NpcState::kAlive; ++cast) {
    now += 800;
    CastAtNpc(*client, kSpellSmallThunder, rat);
    for (const std::string& line : Look(*client, mary_eyes)) seen.push_back(line);
  }
  const std::vector<int32_t> hits = Amounts(seen, name);
  ASSERT_FALSE(hits.empty());
  // 6 for the spell, twice the level, 5 for intelligence: 7..13 against 12 HP.
  for (int32_t hit : hits) {
    EXPECT_GE(hit, 7);
    EXPECT_LE(hit, 13);
  }
  // The line for the killing hit ends with -1 as its second figure.
  EXPECT_TRUE(Only(seen, "27 " + name).back().ends_with(", -1"));
  EXPECT_EQ(Only(seen, "31 " + name + " effect 15").size(), hits.size());
  EXPECT_EQ(Only(seen, "92 me spends 1").size(), hits.size());
  // The kill gives exactly one experience line and one emote, and Mary reaches level 2.
  EXPECT_EQ(Only(seen, "28 "), (Lines{"28 900"}));
  EXPECT_EQ(Only(seen, "32 "), (Lines{"32 me emote 12"}));
  EXPECT_EQ(PlayerOf("Mary")->Character.Level, 2u);
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "31 " + name).size(), hits.size());
}

TEST_F(CastingTest, RefusedCastsChangeNothing) {
  WorldOptions options = Calm();
  options.NoticeRadius = 0;
  // The near rat stands three tiles from Mary and the far one nine tiles away. The mayor stands at
  // (3,2).
  Build({{4, 1, kRat, 1, 0, 60000}, {10, 1, kRat, 1, 0, 60000}},
        {{3, 2, kMayor, 0, "", "", "", 0, 0, ""}}, options);
  Eyes mary_eyes, tomas_eyes;
  // Doom costs 50; with her TP full, none come back.
  Join(*client, mary_eyes, "Alice", "Mary", [](CharacterRecord& c) {
    With({kSpellSmallThunder, kSpellSelfHeal, kSpellHealOther, 24}, 50, 49)(c);
    // TpMax is lowered to 49 after With has run, so Tp is already full. No regeneration can then
    // move the checked value of 49.
    c.TpMax = 49;
  });
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas", With({}, 100, 50, 2));
  Look(*client, mary_eyes);
  Look(*tomas, tomas_eyes);
  const uint32_t near = NpcAt(4, 1), far = NpcAt(10, 1), mayor = NpcAt(3, 2);
  ASSERT_TRUE(mary_eyes.List.size() >= 4u);

  struct Case {
    const char* What;
    std::unique_ptr<TBitStream> Payload;
    Lines Notice;
  };
  auto at_npc = [](uint8_t spell, uint32_t npc) {
    return CastRequestPayload({spell, true, true, npc, ""});
  };
  // Each case pairs a request with the single notice it should bring, and an empty Notice means
  // the cast is dropped silently. "no fields" sends an empty payload.
  Case cases[] = {
      {"a spell not on the bar", at_npc(2, near), {}},
      {"spell 0", SelfCast(0), {}},
      {"a spell past the table", SelfCast(30), {}},
      {"not enough TP",
       at_npc(24, near),
       {"104 [Warning] You're burned out (not enough TP points to cast spell)"}},
      {"a bolt at a player",
       CastRequestPayload({kSpellSmallThunder, true, false, 0, "Tomas"}),
       {"104 [Information] Players cannot harm each other here."}},
      {"a heal at a monster",
       at_npc(kSpellHealOther, near),
       {"104 [Information] Heal Other heals players only."}},
      {"a monster out of reach",
       at_npc(kSpellSmallThunder, far),
       {"104 [Information] Your target is too far away."}},
      {"a townsman",
       at_npc(kSpellSmallThunder, mayor),
       {"104 [Information] The townsfolk are not to be harmed."}},
      {"an NPC nobody knows", at_npc(kSpellSmallThunder, 999), {}},
      {"a player not in the game",
       CastRequestPayload({kSpellHealOther, true, false, 0, "Nobody"}),
       {}},
      {"the target cut off", SelfCast(kSpellSmallThunder), {}},
      {"no fields", NewPayload(), {}},
  };
  for (Case& k : cases) {
    // Cases are 11,000 ms apart, so the spell delay is never what refuses them.
    now += 11000;
    // The payload is moved out of the case, so the cases array can be run only once.
    client->SendMessage(client_kind::kCast, std::move(k.Payload));
    const Lines seen = Look(*client, mary_eyes);
    EXPECT_EQ(Only(seen, "104 "), k.Notice) << k.What;
    EXPECT_TRUE(Only(seen, "92 ").empty()) << k.What;
    EXPECT_TRUE(Only(seen, "31 ").empty()) << k.What;
    EXPECT_TRUE(Only(seen, "27 ").empty()) << k.What;
    EXPECT_TRUE(Only(Look(*tomas, tomas_eyes), "31 ").empty()) << k.What;
    EXPECT_EQ(PlayerOf("Mary")->Character.Tp, 49) << k.What;
    // The near rat keeps its 12 HP, so no case damaged it.
    EXPECT_EQ(world->FindNpc(near)->Hp, 12) << k.What;
  }
  // No refused or malformed request takes Mary out of play.
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
}

TEST_F(CastingTest, AWardKeepsOffDamageUntilItWearsOff) {
  WorldOptions options = Calm();
  // The rat is given 1,000 HP, no experience and no drop, and it attacks every 4,000 ms, so it
  // keeps biting throughout the test.
  options.Monsters[0].Hp = 1000;
  options.Monsters[0].Damage = 20;  // bites of 11..20
  options.Monsters[0].Experience = 0;
  options.Monsters[0].Drop = kNoDrop;
  options.NpcAttackMs = 4000;
  Build({{3, 1, kRat, 1, 0, 60000}}, {}, options);
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary", With({kSpellStoneSkin}, 100, 50));
  Cast(*client, kSpellStoneSkin);
  Lines seen = Look(*client, eyes);
  const auto cast = std::find(seen.begin(), seen.end(), "31 me effect 25");
  ASSERT_NE(cast, seen.end());
  // Drops the lines before the ward's effect, so only bites after the cast are counted.
  seen.erase(seen.begin(), cast);

  const uint32_t lasts = SpellRuleOf(kSpellStoneSkin).DurationMs;
  // Waiting 6,000 ms past the duration leaves room for at least one bite after the ward wears off.
  Wait(*client, lasts + 6000);
  for (const std::string& line : Look(*client, eyes)) seen.push_back(line);
  const auto ends = std::find(seen.begin(), seen.end(), "104 [Information] Stone Skin wears off.");
  ASSERT_NE(ends, seen.end());
  // Half of each bite is kept off while it lasts.
  const std::vector<int32_t> warded = Amounts(Lines(seen.begin(), ends), "me");
  const std::vector<int32_t> bare = Amounts(Lines(ends, seen.end()), "me");
  ASSERT_GE(warded.size(), 3u);
  ASSERT_GE(bare.size(), 1u);
  // The 5..10 bounds are the halves of 11..20, rounded down at 11.
  for (int32_t bite : warded) {
    EXPECT_GE(bite, 5);
    EXPECT_LE(bite, 10);
  }
  for (int32_t bite : bare) EXPECT_GE(bite, 11);
}

TEST_F(CastingTest, RegenerationMendsEveryTwoSecondsWhileItLasts) {
  Build();
  Eyes eyes;
  // Starting at Hp 20 leaves room for ten pulses of 4 (20 + 40 = 60) without reaching the maximum.
  Join(*client, eyes, "Alice", "Mary", With({kSpellRegeneration}, 20, 50));
  Cast(*client, kSpellRegeneration);
  EXPECT_EQ(Only(Look(*client, eyes), "31 "), (Lines{"31 me effect 34"}));
  Wait(*client, SpellRuleOf(kSpellRegeneration).DurationMs + 4000);
  const Lines seen = Look(*client, eyes);
  // 3 for the spell, a fifth of level and wisdom.
  const std::vector<int32_t> pulses = Amounts(seen, "me");
  EXPECT_EQ(pulses, std::vector<int32_t>(10, -4));
  EXPECT_EQ(Only(seen, "104 "), (Lines{"104 [Information] Regeneration wears off."}));
}

}  // namespace
