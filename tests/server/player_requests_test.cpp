// The player's smaller requests on the dev server: emotes relayed to whoever sees the player
// (never the level-up, never too many), stat points spent and kept, spells moved on the spell
// bar and kept, and a notice for the HUD buttons whose features come later.
#include "protocol/player_requests.h"
#include "data/spell_table.h"
#include "server/world/progression.h"
#include "server/world/spell_book.h"
#include "tests/server/living_world_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Each helper sends one well-formed request of its kind; the tests send malformed requests
// directly, as SendMessage with NewPayload() and no fields.
class PlayerRequestsTest : public LivingWorldTest {
 protected:
  void Emote(TServerConnection& c, uint8_t emote) {
    c.SendMessage(client_kind::kEmote, EmoteRequestPayload(emote));
  }
  void RaiseStat(TServerConnection& c, uint8_t stat) {
    c.SendMessage(client_kind::kRaiseStat, RaiseStatRequestPayload(stat));
  }
  void MoveSpell(TServerConnection& c, uint8_t from, uint8_t to) {
    c.SendMessage(client_kind::kMoveSpell, SpellBarMovePayload({from, to}));
  }
};

TEST_F(PlayerRequestsTest, EmotesAreShownToTheSenderAndItsViewersButNeverTheLevelUp) {
  Build();
  Eyes mary_eyes, tomas_eyes;
  Join(*client, mary_eyes, "Alice", "Mary");
  auto tomas = MakeClient();
  Join(*tomas, tomas_eyes, "Bertram", "Tomas");
  // Reads what Mary has seen so far, so the Looks that follow hold only what the emote caused.
  Look(*client, mary_eyes);

  Emote(*client, 3);
  // The sender sees her own emote as "me"; Tomas, who sees her, gets it under her name.
  EXPECT_EQ(Look(*client, mary_eyes), (Lines{"32 me emote 3"}));
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"32 Mary emote 3"}));

  // The level-up would raise the level on the client; 15 is past the emotes.
  now += 2000;
  Emote(*client, kLevelUpEmote);
  Emote(*client, 15);
  // A request with no fields is dropped like the two emotes above, so neither Mary nor Tomas sees
  // anything.
  client->SendMessage(client_kind::kEmote, NewPayload());
  EXPECT_TRUE(Look(*client, mary_eyes).empty());
  EXPECT_TRUE(Look(*tomas, tomas_eyes).empty());
  // Dropping the level-up emote also leaves the server's level untouched.
  EXPECT_EQ(PlayerOf("Mary")->Character.Level, 1u);

  // Four per two seconds; the rest are dropped.
  now += 2000;
  // All ten arrive at the same instant, so only the first four fit in the allowance.
  for (int i = 0; i < 10; ++i) Emote(*client, 13);
  // Only the "32 " lines are counted, so any other line Tomas sees does not change the count of 4.
  EXPECT_EQ(Only(Look(*tomas, tomas_eyes), "32 ").size(), 4u);
  // Another two seconds restore the allowance, so a single emote goes through again.
  now += 2000;
  Emote(*client, 0);
  EXPECT_EQ(Look(*tomas, tomas_eyes), (Lines{"32 Mary emote 0"}));
}

TEST_F(PlayerRequestsTest, AStatRaiseSpendsAPointRaisesItsMaximaAndIsKept) {
  Build();
  Eyes eyes;
  // Three points to spend, and agility already at kMaxStat, so raising agility is refused without
  // spending a point.
  Join(*client, eyes, "Alice", "Mary", [](CharacterRecord& c) {
    c.StatPoints = 3;
    c.BaseStats[kAgility] = kMaxStat;
  });
  Look(*client, eyes);

  struct Case {
    const char* What;
    std::unique_ptr<TBitStream> Request;
    Lines Answer;
  };
  // The cases run in order on one character and share its three points. Constitution, charisma and
  // intelligence each spend one, which leaves none for strength in the last case. The refusals in
  // between spend nothing. Only constitution adds an "94 hp" line, because its raise lifts the HP
  // maximum to 103.
  Case cases[] = {
      {"constitution", RaiseStatRequestPayload(kConstitution), {"56 raised 4", "94 hp 103/103"}},
      {"a stat at the top", RaiseStatRequestPayload(kAgility), {"56 refused 1"}},
      {"index 6", RaiseStatRequestPayload(6), {"56 refused 1"}},
      {"no fields", NewPayload(), {"56 refused 1"}},
      {"charisma", RaiseStatRequestPayload(kCharisma), {"56 raised 5"}},
      {"intelligence", RaiseStatRequestPayload(kIntelligence), {"56 raised 1"}},
      {"no points left", RaiseStatRequestPayload(kStrength), {"56 refused 1"}},
  };
  for (Case& k : cases) {
    // Each request is moved out of its case, so this array can be sent only once.
    client->SendMessage(client_kind::kRaiseStat, std::move(k.Request));
    EXPECT_EQ(Look(*client, eyes), k.Answer) << k.What;
  }
  const CharacterRecord& mary = PlayerOf("Mary")->Character;
  EXPECT_EQ(mary.StatPoints, 0);
  EXPECT_EQ(mary.BaseStats, (std::array<uint8_t, 6>{5, 6, 5, kMaxStat, 6, 6}));

  // After reconnecting, the welcome must carry the spent points, the raised stats and the HP
  // maximum of 103 from the constitution raise.
  const WelcomeMessage welcome = ComeBack(*client, "Alice");
  EXPECT_EQ(welcome.StatPoints, 0);
  EXPECT_EQ(welcome.BaseStats, (std::array<uint8_t, 6>{5, 6, 5, kMaxStat, 6, 6}));
  EXPECT_EQ(welcome.HpMax, 103u);
}

TEST_F(PlayerRequestsTest, SpellBarMovesAreKeptAndNoSpellGoesIntoSlotSeven) {
  Build();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  // The reference points into the live character, so these asserts read the bar a new character
  // starts with.
  const auto& bar = PlayerOf("Mary")->Character.Spells;
  // A new character's bar.
  ASSERT_EQ(bar[0], kSpellSmallThunder);
  ASSERT_EQ(bar[1], kSpellSelfHeal);
  ASSERT_EQ(bar[2], kSpellAura);

  // Trace: thunder moves from 0 to the empty 5. Self-heal cannot enter the closed slot 7 and stays
  // at 1. Aura cannot take 5 from thunder but then moves to 15. Slot 10 is empty, so nothing
  // moves. The request with no fields is refused.
  MoveSpell(*client, 0, 5);
  MoveSpell(*client, 1, 7);    // the closed slot
  MoveSpell(*client, 2, 5);    // taken
  MoveSpell(*client, 10, 11);  // nothing to move
  MoveSpell(*client, 2, 15);
  client->SendMessage(client_kind::kMoveSpell, NewPayload());
  Look(*client, eyes);
  // Every other slot, slot 0 included, must hold kNoSpell after the moves.
  std::array<int16_t, kSpellSlots> expected;
  expected.fill(kNoSpell);
  expected[5] = kSpellSmallThunder;
  expected[1] = kSpellSelfHeal;
  expected[15] = kSpellAura;
  EXPECT_EQ(PlayerOf("Mary")->Character.Spells, expected);

  // The wire counts spells from 0.
  const WelcomeMessage welcome = ComeBack(*client, "Alice");
  EXPECT_EQ(welcome.Spells[5], kSpellSmallThunder - 1);
  EXPECT_EQ(welcome.Spells[1], kSpellSelfHeal - 1);
  EXPECT_EQ(welcome.Spells[15], kSpellAura - 1);
  // An empty slot goes out as -1 on the wire, both the slot vacated by the move and the closed
  // slot 7.
  EXPECT_EQ(welcome.Spells[0], -1);
  EXPECT_EQ(welcome.Spells[7], -1);
}

TEST_F(PlayerRequestsTest, TheHudsEmptyRequestsWithFieldsAreRefused) {
  Build();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  Look(*client, eyes);
  for (uint8_t kind : {client_kind::kTopBarRightButton, client_kind::kTopBarLeftButton,
                       client_kind::kPageButton1, client_kind::kPageButton8}) {
    now += 2000;
    auto extra = NewPayload();
    // One 8-bit field that these requests do not carry.
    extra->WriteBits(1, 8);
    client->SendMessage(kind, std::move(extra));
    EXPECT_TRUE(Look(*client, eyes).empty()) << int(kind);
  }
  // The extra field does not end the session: the player stays in play.
  EXPECT_EQ(PlayerOf("Mary")->Phase, PlayerPhase::kPlaying);
}

TEST_F(PlayerRequestsTest, HotkeySlotsAreKeptAndItemsOutsideTheTableRefused) {
  Build();
  Eyes eyes;
  Join(*client, eyes, "Alice", "Mary");
  auto set = [&](uint8_t slot, std::optional<uint16_t> item) {
    client->SendMessage(client_kind::kSetHotkey, HotkeyChangePayload({slot, item}));
  };
  set(0, 20);
  set(1, 21);
  set(1, std::nullopt);
  set(2, 900);      // past the table
  set(3, kNoItem);  // the empty item is no item
  set(6, 20);       // past the slots
  // Trace: slot 0 keeps item 20. Slot 1 takes 21 and is then cleared by the empty item. Item 900
  // and kNoItem are refused for slots 2 and 3. Slot 6 is past the six slots and is refused.
  Look(*client, eyes);
  EXPECT_EQ(PlayerOf("Mary")->Character.Hotkeys,
            (std::array<int16_t, kHotkeySlots>{20, kNoHotkey, kNoHotkey, kNoHotkey, kNoHotkey,
                                               kNoHotkey}));
  const WelcomeMessage welcome = ComeBack(*client, "Alice");
  EXPECT_EQ(welcome.Hotkeys[0], 20);
  // The store marks an empty hotkey with kNoHotkey, but the welcome sends it as kNoItem.
  EXPECT_EQ(welcome.Hotkeys[1], kNoItem);
}

}  // namespace
