/*
 * Checks how ZO_DamageOverlays turns hits and heals into floating numbers and an HP bar.
 * TakeDamage shows a number at once and sets the bar. Schedule moves queued records into shown
 * numbers, pairing two hits in one number and leaving the rest queued. Age advances what is shown
 * and lets queued records out. DamageText and DamageTextWidth give the text and pixel width drawn
 * for a number.
 */
#include "world/damage_overlays.h"

#include <gtest/gtest.h>

namespace {

TEST(DamageOverlays, ThreeHitsShowAsAPairThenTheThirdAlone) {
  ZO_DamageOverlays overlays;
  overlays.TakeDamage(7, 12);
  ASSERT_EQ(overlays.Numbers.size(), 1u);
  EXPECT_EQ(overlays.Numbers[0].Value, 7);
  EXPECT_EQ(overlays.Numbers[0].Value2, -1);

  ZO_DamageOverlays queued;
  // Three queued hits: Schedule shows the first two as one pair (3 and 4) and leaves the 5 in
  // Records.
  queued.Records = {{3, false}, {4, false}, {5, false}};
  queued.Schedule();
  ASSERT_EQ(queued.Numbers.size(), 1u);
  EXPECT_EQ(queued.Numbers[0].Value, 3);
  EXPECT_EQ(queued.Numbers[0].Value2, 4);
  // The third waits until the pair is five updates old (one record queued).
  for (int update = 1; update < 5; ++update) {
    queued.Age();
    EXPECT_EQ(queued.Numbers.size(), 1u) << update;
  }
  // On the fifth Age the queued record comes out alone; Value2 of -1 marks a number with no second
  // value.
  queued.Age();
  ASSERT_EQ(queued.Numbers.size(), 2u);
  EXPECT_EQ(queued.Numbers[1].Value, 5);
  EXPECT_EQ(queued.Numbers[1].Value2, -1);
}

TEST(DamageOverlays, HealsPairOnlyWithHealsAndManyQueuedLiftTheShownNumbers) {
  ZO_DamageOverlays mixed;
  // The heal between the two hits stays queued, so the 3 pairs with the 4 and one record is left.
  mixed.Records = {{3, false}, {9, true}, {4, false}};
  mixed.Schedule();
  EXPECT_EQ(mixed.Numbers[0].Value2, 4) << "the hit pairs with the next hit, not the heal";
  EXPECT_EQ(mixed.Records.size(), 1u);

  ZO_DamageOverlays crowded;
  // One number already shown, with 1 and 7 in the fields the test later expects as Age 4 and
  // Lifetime 10, so both are raised by the same 3.
  crowded.Numbers = {{1, -1, 0, 1, 7}};
  crowded.Records.assign(6, {2, false});
  crowded.Schedule();
  // Lifted by 3 updates at once; then one pair is shown and the other four wait.
  EXPECT_EQ(crowded.Numbers[0].Age, 4);
  EXPECT_EQ(crowded.Numbers[0].Lifetime, 10);
  EXPECT_EQ(crowded.Numbers.size(), 2u);
}

TEST(DamageOverlays, TheBarFollowsEachHitAndGoesWhenKilledOrOld) {
  ZO_DamageOverlays overlays;
  overlays.TakeDamage(5, 9);
  ASSERT_TRUE(overlays.HPBar);
  EXPECT_EQ(overlays.HPBar->Percent, 9);
  // Eight updates keep the bar; the ninth removes it.
  for (int update = 0; update < 8; ++update) overlays.Age();
  EXPECT_TRUE(overlays.HPBar);
  overlays.Age();
  EXPECT_FALSE(overlays.HPBar) << "gone after nine updates";
  overlays.TakeDamage(5, 3);
  // A percent of -1 after a hit removes the bar rather than setting it.
  overlays.TakeDamage(5, -1);
  EXPECT_FALSE(overlays.HPBar) << "killed: no bar";
}

TEST(DamageOverlays, TextOfHitsMissesAndHeals) {
  struct Case {
    int32_t value, value2, type;
    const char* text;
    int32_t width;
  };
  // Each case is value, second value (-1 for none), type (1 for a heal), then the expected text
  // and its width in pixels.
  const Case cases[] = {
      {12, -1, 0, "12", 16},  {0, -1, 0, ":", 30},  // a miss shows the miss mark
      {0, -1, 1, "0", 8},                           // a heal of 0 shows "0"
      {3, 4, 0, "3 ; 4", 28},                       // 5 characters, blanks advance 2
      {0, 0, 0, ": ; :", 72},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DamageText(c.value, c.value2, c.type), c.text);
    EXPECT_EQ(DamageTextWidth(c.value, c.value2, c.type), c.width) << c.text;
  }
}

}  // namespace
