// Spell effects and emotes the server shows on objects, through the dispatcher of the headless
// client standing in the game.

#include <memory>
#include <vector>

#include "game/malformed_log.h"
#include "protocol/kinds.h"
#include "protocol/messages.h"
#include "protocol/status_messages.h"
#include "tests/game/screens_fixture.h"
#include "ui/toolkit.h"
#include "world/npc.h"
#include "world/world.h"

namespace {

// The headless client is treated as being in the game. Object 0 is the player's own character at
// level 7, with an NPC and another player added. Every sound the interface asks for is recorded in
// `sounds`.
class EffectRepliesTest : public ScreensTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartClient());
    flow = std::make_unique<GameVisibleFlow>(Screens());
    flow->Visible = true;
    client->Game->Screens = flow.get();
    client->Interface->SoundPlayer = [this](int32_t sound) { sounds.push_back(sound); };
    World& world = State();
    main = &world.CreateMainChar(0);
    // Level 7 is the starting point against which the level-up test counts one level.
    world.Player.Level = 7;
    npc = &static_cast<ZO_NPC&>(world.AddAware(std::make_unique<ZO_NPC>(0), 1, 1));
    other = &static_cast<ZO_PC&>(world.AddAware(std::make_unique<ZO_PC>(0, false), 2, 1));
  }
  void TearDown() override { client->Game->Screens = client->Screens.get(); }

  World& State() { return *client->State; }
  // The payload was just written, so it is rewound before the dispatcher reads it.
  void Dispatch(uint8_t kind, std::unique_ptr<TBitStream> payload) {
    ASSERT_NE(payload, nullptr);
    payload->Seek(0);
    ServerMessage message(kind, std::move(payload));
    client->Dispatcher->Dispatch(message);
  }
  void ShowEffect(uint32_t oid1, uint8_t effect, bool reversed) {
    // The payload is encoded with the client's current field widths, so it parses the way the
    // dispatcher expects.
    Dispatch(server_kind::kSpellEffect,
             SpellEffectShownPayload({oid1, effect, reversed}, State().Widths));
  }
  void ShowEmote(uint32_t oid1, uint8_t emote) {
    Dispatch(server_kind::kEmote, EmoteShownPayload({oid1, emote}, State().Widths));
  }

  std::unique_ptr<GameVisibleFlow> flow;
  std::vector<int32_t> sounds;
  ZO_PC* main = nullptr;
  ZO_NPC* npc = nullptr;   // object number 1 (0 is the player's own character)
  ZO_PC* other = nullptr;  // object number 2
};

TEST_F(EffectRepliesTest, EffectsAndEmotesReachTheirObjectsWithTheirSounds) {
  ShowEffect(2, 5, true);
  ASSERT_TRUE(other->SpellEffect);
  EXPECT_EQ(other->SpellEffect->Effect, 5);
  EXPECT_TRUE(other->SpellEffect->Reversed);
  ShowEffect(1, 12, false);
  ASSERT_TRUE(npc->SpellEffect);
  EXPECT_EQ(npc->SpellEffect->Effect, 12);
  ShowEffect(0, 14, false);  // no frames, no sound
  ASSERT_TRUE(main->SpellEffect);
  // Effects 5 and 12 each played a sound (32 and 42). Effect 14 played none, so the list has
  // exactly two entries.
  EXPECT_EQ(sounds, (std::vector<int32_t>{32, 42}));

  ShowEmote(2, 3);
  ASSERT_TRUE(other->Emote);
  EXPECT_EQ(other->Emote->Index, 3);
  // Emote 3 also sets the face: expression 4 and a face count of 1.
  EXPECT_EQ(other->Look.Expression, 4);
  EXPECT_EQ(other->FaceCount, 1);
  ShowEmote(1, 0);
  ASSERT_TRUE(npc->Emote);
  // None of these shows was counted as malformed.
  EXPECT_EQ(client->Malformed->Count, 0u);
}

TEST_F(EffectRepliesTest, NumbersPastTheTablesAndUnknownObjectsAreDropped) {
  struct Case {
    const char* what;
    uint8_t kind;
    uint32_t oid1;
    uint8_t number;
  };
  const Case cases[] = {
      {"effect 58", server_kind::kSpellEffect, 2, 58},
      {"effect 63", server_kind::kSpellEffect, 1, 63},
      {"an effect on no object", server_kind::kSpellEffect, 3, 1},
      {"emote 15", server_kind::kEmote, 2, 15},
      {"an emote on no object", server_kind::kEmote, 3, 1},
  };
  for (const Case& c : cases) {
    const uint32_t dropped = client->Malformed->Count;
    if (c.kind == server_kind::kSpellEffect) {
      ShowEffect(c.oid1, c.number, false);
    } else {
      ShowEmote(c.oid1, c.number);
    }
    // Each refused show adds exactly one to the malformed count.
    EXPECT_EQ(client->Malformed->Count, dropped + 1) << c.what;
  }
  // Ending early: the effect's flag is missing.
  const uint32_t dropped = client->Malformed->Count;
  // The object number and the 6-bit effect are written, but the reversed flag after them is not,
  // so the read runs out.
  auto cut = NewPayload();
  cut->WriteBits(2, State().Widths.OID1());
  cut->WriteBits(5, 6);
  Dispatch(server_kind::kSpellEffect, std::move(cut));
  EXPECT_EQ(client->Malformed->Count, dropped + 1);

  // The dropped messages left no effect, emote or sound behind on any object.
  EXPECT_FALSE(other->SpellEffect);
  EXPECT_FALSE(other->Emote);
  EXPECT_FALSE(npc->SpellEffect);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(EffectRepliesTest, TheLevelUpEmoteRaisesOnlyThePlayersOwnLevel) {
  ShowEmote(2, kLevelUpEmote);
  // On another player, the level-up emote gives sound 39 and the emote only; the player's level
  // and stat points stay at 7 and 0.
  EXPECT_EQ(sounds, std::vector<int32_t>{39});
  ASSERT_TRUE(other->Emote);
  EXPECT_EQ(other->Look.Expression, -1) << "the level-up emote has no face";
  EXPECT_EQ(State().Player.Level, 7u);
  EXPECT_EQ(State().Player.StatPoints, 0u);

  ShowEmote(0, kLevelUpEmote);
  ASSERT_TRUE(main->Emote);
  EXPECT_EQ(main->Emote->Index, kLevelUpEmote);
  // On the player's own character, the level goes from 7 to 8 and 3 stat points are granted.
  EXPECT_EQ(State().Player.Level, 8u);
  EXPECT_EQ(State().Player.StatPoints, 3u);
  EXPECT_EQ(sounds, (std::vector<int32_t>{39, 39}));

  // Outside the game the emote is not acted on.
  flow->Visible = false;
  // The level stays at 8.
  ShowEmote(0, kLevelUpEmote);
  EXPECT_EQ(State().Player.Level, 8u);
}

}  // namespace
