/*
 * Checks that the spell, TP and stat messages read back what their writers produce at each field's
 * edges, that writers return null for values a field cannot hold, and that an empty payload reads
 * as nothing. Messages tied to objects take a ProtocolWidths set only for ObjectCount 6, and the
 * same widths go to both the writer and the reader.
 */
#include "protocol/spell_messages.h"

#include <gtest/gtest.h>

#include "protocol/messages.h"
#include "protocol/status_messages.h"

namespace {

ProtocolWidths Widths(uint32_t objects) {
  ProtocolWidths w;
  w.ObjectCount = objects;
  return w;
}

// Writers and readers agree at the edges of every field, and refuse what a field cannot hold.
TEST(SpellMessages, RoundTripAtFieldBoundaries) {
  const ProtocolWidths w = Widths(6);
  for (const SpellEffectShown& e : {SpellEffectShown{0, 0, false}, SpellEffectShown{7, 63, true}}) {
    auto p = SpellEffectShownPayload(e, w);
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    auto back = ReadSpellEffectShown(*p, w);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Oid1, e.Oid1);
    EXPECT_EQ(back->Effect, e.Effect);
    EXPECT_EQ(back->Reversed, e.Reversed);
  }
  // With ObjectCount 6, Oid1 7 is written and 8 is refused; Effect tops out at 63.
  EXPECT_EQ(SpellEffectShownPayload({8, 1, false}, w), nullptr);
  EXPECT_EQ(SpellEffectShownPayload({0, 64, false}, w), nullptr);

  constexpr int32_t kMost = 31 + 0xFFFFFE;
  // 30, 31 and 32 straddle 31. kMost = 31 + 0xFFFFFE is the largest magnitude either sign carries,
  // and one more either way is refused.
  for (int32_t value : {0, 30, 31, 32, -1, -31, kMost, -kMost}) {
    auto p = TpChangePayload({3, value}, w);
    ASSERT_NE(p, nullptr) << value;
    p->Seek(0);
    auto back = ReadTpChange(*p, w);
    ASSERT_TRUE(back) << value;
    EXPECT_EQ(back->Oid1, 3u);
    EXPECT_EQ(back->Value, value);
  }
  EXPECT_EQ(TpChangePayload({0, kMost + 1}, w), nullptr);
  EXPECT_EQ(TpChangePayload({0, -kMost - 1}, w), nullptr);
}

TEST(SpellMessages, AStatRaiseAnswerCarriesTheStatOnlyWhenRaised) {
  auto raised = StatRaiseResultPayload({kStatRaised, 5});
  ASSERT_NE(raised, nullptr);
  raised->Seek(0);
  auto back = ReadStatRaiseResult(*raised);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Code, kStatRaised);
  EXPECT_EQ(back->Stat, 5);
  // A refusal is the code alone: four bits, padded with ones.
  auto refused = StatRaiseResultPayload({kStatNotRaised, 5});
  ASSERT_NE(refused, nullptr);
  ASSERT_EQ(refused->Length(), 1);
  refused->Seek(0);
  EXPECT_EQ(refused->ReadBits(8), 0xF1u);
  // Code 16 and stat 8 are each one past their field.
  EXPECT_EQ(StatRaiseResultPayload({16, 0}), nullptr);
  EXPECT_EQ(StatRaiseResultPayload({kStatRaised, 8}), nullptr);
}

TEST(SpellMessages, RequestsRoundTripAndAnEmptyPayloadIsNone) {
  for (uint8_t stat = 0; stat < 8; ++stat) {
    auto p = RaiseStatRequestPayload(stat);
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    EXPECT_EQ(ReadRaiseStatRequest(*p), stat);
  }
  EXPECT_EQ(RaiseStatRequestPayload(8), nullptr);
  // A move from 15 to 0 fits both slots in one byte, and slot 16 is refused.
  auto move = SpellBarMovePayload({15, 0});
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->Length(), 1);
  move->Seek(0);
  auto back = ReadSpellBarMove(*move);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->From, 15);
  EXPECT_EQ(back->To, 0);
  EXPECT_EQ(SpellBarMovePayload({16, 0}), nullptr);
  auto empty = NewPayload();
  EXPECT_FALSE(ReadRaiseStatRequest(*empty));
  // Rewound so the second reader starts at bit 0, however far the first read moved.
  empty->Seek(0);
  EXPECT_FALSE(ReadSpellBarMove(*empty));
}

}  // namespace
