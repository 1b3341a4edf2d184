/*
 * Checks the object, chat and action messages against their writers and readers. Each case builds
 * a value, writes it with its Payload function, rewinds the stream with Seek(0) and reads it back
 * with the matching Read function. Object messages also take a ProtocolWidths, and writer and
 * reader are given the same widths. Values are tried on both sides of each escaped field; values
 * past a field must make the writer return nullptr, and empty or zero-kind streams must read as
 * nothing.
 */
#include "protocol/object_messages.h"

#include <gtest/gtest.h>

#include "protocol/action_requests.h"
#include "protocol/chat_messages.h"

namespace {

// Fills the widths the object messages depend on: the given object count, a 100 by 300 map and 12
// bits for NPC ids.
ProtocolWidths Widths(uint32_t objects) {
  ProtocolWidths w;
  w.ObjectCount = objects;
  w.MapWidth = 100;
  w.MapHeight = 300;
  w.CurrentNPCIDBits = 12;
  return w;
}

// The writer and the reader must agree on every field, including the escaped ones at their
// boundaries.
TEST(ObjectMessages, RoundTripsAtFieldBoundaries) {
  const ProtocolWidths w = Widths(5);
  for (const ObjectWalks& walk :
       {ObjectWalks{4, true, 0, 0, 3}, ObjectWalks{0, false, 99, 299, 2}}) {
    auto p = ObjectWalksPayload(walk, w);
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    auto back = ReadObjectWalks(*p, w);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Oid, walk.Oid);
    EXPECT_EQ(back->Relative, walk.Relative);
    EXPECT_EQ(back->X, walk.X);
    EXPECT_EQ(back->Y, walk.Y);
    EXPECT_EQ(back->Code, walk.Code);
  }
  struct HpCase {
    int32_t value, percent;
  };
  // The last value is -(127 + 16777214) = -16777341, the most negative one tried, and a percent of
  // -1 shows that the percent is signed.
  for (HpCase c : {HpCase{0, 15}, HpCase{127, 0}, HpCase{-126, -1}, HpCase{200000, 7},
                   HpCase{-(127 + 0xFFFFFE), 1}}) {
    auto p = HpChangePayload({2, c.value, c.percent}, w);
    ASSERT_NE(p, nullptr) << c.value;
    p->Seek(0);
    auto back = ReadHpChange(*p, w);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Value, c.value);
    EXPECT_EQ(back->Percent, c.percent);
  }
  // 254 and 255 lie on either side of the largest byte value, and 0xFFFFFF is the largest amount
  // tried.
  for (uint32_t amount : {0u, 254u, 255u, 0xFFFFFFu}) {
    auto p = ExperienceGainedPayload(amount);
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    EXPECT_EQ(ReadExperienceGained(*p), amount);
  }
  // Amounts of 30 and 31 are tried side by side, and 5000 goes well past both.
  for (uint32_t amount : {1u, 30u, 31u, 5000u}) {
    auto p = ObjectAppearsPayload(ItemAppears{614, amount, 3, 4}, w);
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    auto back = ReadObjectAppears(*p, w);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<ItemAppears>(*back).Amount, amount);
  }
}

TEST(ObjectMessages, PcAndNpcAppearWithEveryOptionalField) {
  const ProtocolWidths w = Widths(0);
  PcAppears pc;
  pc.Name = "Mary ann";
  pc.Tag = "ABC";
  pc.Look.Skin = 2;
  pc.X = 50;
  pc.Y = 250;
  pc.Direction = 3;
  pc.Pose = 2;
  pc.Shape = 189;
  auto p = ObjectAppearsPayload(pc, w);
  ASSERT_NE(p, nullptr);
  p->Seek(0);
  auto back = ReadObjectAppears(*p, w);
  ASSERT_TRUE(back);
  const auto& read = std::get<PcAppears>(*back);
  EXPECT_EQ(read.Name, "Mary ann");
  EXPECT_EQ(read.Tag, "ABC");
  EXPECT_EQ(read.Look.Skin, 2);
  EXPECT_EQ(read.Shape, 189);
  EXPECT_EQ(read.Pose, 2);

  // NPC id 4000 fits in the 12 bits Widths gives, whose largest value is 4095, and the empty name
  // must come back empty.
  NpcAppears npc{42, "", 1, 2, 4000, 1};
  p = ObjectAppearsPayload(npc, w);
  ASSERT_NE(p, nullptr);
  p->Seek(0);
  back = ReadObjectAppears(*p, w);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<NpcAppears>(*back).NpcId, 4000u);
  EXPECT_TRUE(std::get<NpcAppears>(*back).Name.empty());
}

TEST(ObjectMessages, RefusesWhatTheWireCannotCarryAndShortPayloads) {
  const ProtocolWidths w = Widths(3);
  EXPECT_EQ(ObjectNumberPayload(4, w), nullptr);  // 3 objects: two bits
  // X of 128 is refused; the round trip above accepted 99 on a map 100 wide.
  EXPECT_EQ(ObjectWalksPayload({0, false, 128, 0, 0}, w), nullptr);
  // Percent 16 is refused, while 15 and -1 round-trip above.
  EXPECT_EQ(HpChangePayload({0, 1, 16}, w), nullptr);
  // A name containing digits is refused.
  EXPECT_EQ(ObjectAppearsPayload(PcAppears{.Name = "R2D2"}, w), nullptr);
  ProtocolWidths no_ids = w;
  no_ids.CurrentNPCIDBits = 0;
  // With no NPC id width an NPC cannot be written, and an NPC written with width cannot be read
  // back without it.
  EXPECT_EQ(ObjectAppearsPayload(NpcAppears{}, no_ids), nullptr);
  auto npc = ObjectAppearsPayload(NpcAppears{1, "Rat", 1, 1, 1, 0}, w);
  ASSERT_NE(npc, nullptr);
  npc->Seek(0);
  EXPECT_FALSE(ReadObjectAppears(*npc, no_ids)) << "an NPC id cannot be read before its width";

  TBitStream empty(0, 8, 8);
  EXPECT_FALSE(ReadObjectWalks(empty, w));
  // A stream whose first eight bits are zero gives no object.
  TBitStream zero_kind(0, 8, 8);
  zero_kind.WriteBits(0, 8);
  zero_kind.Seek(0);
  EXPECT_FALSE(ReadObjectAppears(zero_kind, w));
}

TEST(ChatMessages, ChatLineLengthsAndSenders) {
  for (size_t length : {size_t{1}, size_t{110}, kMaxChatRequestLength}) {
    auto p = ChatRequestPayload(std::string(length, 'a'));
    ASSERT_NE(p, nullptr);
    p->Seek(0);
    // The first seven bits hold the length minus one, so a line of 1 starts with 0. Seven bits
    // hold at most 127, which gives 128 characters; an empty line and one of 129 are refused
    // below.
    EXPECT_EQ(p->ReadBits(7), length - 1);
    p->Seek(0);
    EXPECT_EQ(ReadChatRequest(*p)->size(), length);
  }
  EXPECT_EQ(ChatRequestPayload(""), nullptr);
  EXPECT_EQ(ChatRequestPayload(std::string(129, 'a')), nullptr);

  auto p = ChannelMessagePayload({5, "", "Server restarts"});
  ASSERT_NE(p, nullptr);
  p->Seek(0);
  auto back = ReadChannelMessage(*p);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Channel, 5);
  EXPECT_EQ(back->Sender, "");
  EXPECT_EQ(back->Text, "Server restarts");
  // A sender name with an underscore is refused.
  EXPECT_EQ(PrivateMessagePayload({"No_name", "x"}), nullptr);
}

TEST(ActionRequests, CastCarriesItsTargetOnlyForTargetedSpells) {
  // The reader is told whether the spell is targeted, and an untargeted cast is read with false.
  auto self = CastRequestPayload({.Spell = 3});
  ASSERT_NE(self, nullptr);
  self->Seek(0);
  EXPECT_EQ(ReadCastRequest(*self, false)->Spell, 3);

  auto at_npc = CastRequestPayload({7, true, true, 123456, ""});
  ASSERT_NE(at_npc, nullptr);
  at_npc->Seek(0);
  auto npc = ReadCastRequest(*at_npc, true);
  ASSERT_TRUE(npc);
  EXPECT_TRUE(npc->TargetIsNpc);
  EXPECT_EQ(npc->NpcId, 123456u);

  auto at_pc = CastRequestPayload({7, true, false, 0, "Bob"});
  ASSERT_NE(at_pc, nullptr);
  at_pc->Seek(0);
  EXPECT_EQ(ReadCastRequest(*at_pc, true)->TargetName, "Bob");
  // Spell 32 and emote 16 are refused.
  EXPECT_EQ(CastRequestPayload({32}), nullptr);
  EXPECT_EQ(EmoteRequestPayload(16), nullptr);
  auto pick = PickUpRequestPayload({5, 10, 20});
  ASSERT_NE(pick, nullptr);
  pick->Seek(0);
  EXPECT_EQ(ReadPickUpRequest(*pick)->Y, 20);
}

}  // namespace
