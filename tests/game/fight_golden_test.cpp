// A fight as the game screen draws it, pixel for pixel (MORVANE_UPDATE_GOLDEN=1 rewrites the
// picture): a rat hit three times shows its HP bar and the numbers rising, a bolt strikes it,
// the player is healed under its heal's light, and a bystander speaks and waves.

#include <gtest/gtest.h>

#include "library/frame_buffer.h"
#include "protocol/object_messages.h"
#include "protocol/status_messages.h"
#include "tests/game/in_world_fixture.h"
#include "tests/ui/golden_image.h"

namespace {

constexpr uint8_t kRat = 0;
constexpr uint8_t kHealEffect = 13, kBoltEffect = 15, kWaveEmote = 2;

class FightGolden : public InWorldTest {};

TEST_F(FightGolden, HitsHealsSpeechAndAnEmote) {
  Send(server_kind::kObjectAppears,
       ObjectAppearsPayload(NpcAppears{kRat, "", 6, 5, 77, 1}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 1; }));
  PcAppears bob;
  bob.Name = "Bob";
  bob.X = 7;
  bob.Y = 3;
  bob.Direction = 2;
  Send(server_kind::kObjectAppears, ObjectAppearsPayload(bob, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().AwarenessList.size() == 2; }));

  // Object numbers where 0 is the player: the rat is 1, Bob 2.
  Send(server_kind::kSpellEffect, SpellEffectShownPayload({1, kBoltEffect, false}, Widths()));
  for (int32_t hit : {7, 0, 5}) {
    Send(server_kind::kHpChanges, HpChangePayload({1, hit, 9}, Widths()));
  }
  Send(server_kind::kSpellEffect, SpellEffectShownPayload({0, kHealEffect, false}, Widths()));
  Send(server_kind::kHpChanges, HpChangePayload({0, -12, 14}, Widths()));
  Send(server_kind::kObjectSpeaks, ObjectSpeaksPayload({1, "Well met! Mind the rats."}, Widths()));
  Send(server_kind::kEmote, EmoteShownPayload({2, kWaveEmote}, Widths()));
  ASSERT_TRUE(PassUntil([&] { return State().MainChar->SpellEffect.has_value(); }));
  for (int i = 0; i < 5; ++i) Pass();  // one update: the numbers rise a step
  Draw();
  EXPECT_EQ(
      CompareWithGolden(CaptureFrame(*client->Screen->Surface, 0, 0, 640, 315), "fight_overlays"),
      "");
}

}  // namespace
