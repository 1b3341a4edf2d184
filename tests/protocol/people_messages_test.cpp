// What players exchange about each other on the wire: parties, the online list, the friend and
// ignore lists and trading. Every message round-trips, reads as nothing when cut short and is
// not written when a value does not fit.

#include <gtest/gtest.h>

#include <functional>

#include "protocol/list_messages.h"
#include "protocol/messages.h"
#include "protocol/online_list_messages.h"
#include "protocol/party_messages.h"
#include "protocol/player_requests.h"
#include "protocol/trade_messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// Takes name, HP share, level and id in the order PartyMemberInfo is brace-built, and the joined
// test reads them back through the matching fields.
PartyMemberInfo Member(const std::string& name, uint8_t share, uint8_t level, uint32_t id) {
  return {name, share, level, id};
}

TEST(PartyMessages, EveryMessageRoundTripsAndReadsNothingWhenCut) {
  // Worked out, 255 + 65535 + 1000 = 66790.
  const uint32_t big_id = 255 + 65535 + 1000;  // needs the third field of the escape
  {
    const auto payload = PartyRefusalPayload(7);
    EXPECT_EQ(RoundTrip<uint8_t>(payload, ReadPartyRefusal), 7);
    ExpectCutReadsNothing<uint8_t>(payload, ReadPartyRefusal);
  }
  {
    // The name is sent in lower case and comes back as Mary ann, with its first letter
    // capitalised.
    const auto payload = PartyQuestionPayload({true, "mary ann"});
    const auto back = RoundTrip<PartyQuestion>(payload, ReadPartyQuestion);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Invitation);
    EXPECT_EQ(back->Name, "Mary ann");
    ExpectCutReadsNothing<PartyQuestion>(payload, ReadPartyQuestion);
  }
  {
    // Level 127 is the largest accepted, since 128 is refused in the next test, and share 20 lies
    // under the refused 32.
    const auto payload = PartyMemberJoinedPayload(Member("Akra", 20, 127, big_id));
    const auto back = RoundTrip<PartyMemberInfo>(payload, ReadPartyMemberJoined);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "Akra");
    EXPECT_EQ(back->HpShare, 20);
    EXPECT_EQ(back->Level, 127);
    EXPECT_EQ(back->Id, big_id);
    ExpectCutReadsNothing<PartyMemberInfo>(payload, ReadPartyMemberJoined);
  }
  {
    const auto payload = PartyMemberLeftPayload(big_id);
    EXPECT_EQ(RoundTrip<uint32_t>(payload, ReadPartyMemberLeft), big_id);
    ExpectCutReadsNothing<uint32_t>(payload, ReadPartyMemberLeft);
  }
  {
    PartyJoined joined{3, {}};
    // Twenty members with ids 0 to 19; i % 21 leaves each share equal to i, so the last member
    // reads back share 19.
    for (uint32_t i = 0; i < 20; ++i) joined.Members.push_back(Member("Dunmo", i % 21, 5, i));
    const auto payload = PartyJoinedPayload(joined);
    const auto back = RoundTrip<PartyJoined>(payload, ReadPartyJoined);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OwnId, 3u);
    ASSERT_EQ(back->Members.size(), 20u);
    EXPECT_EQ(back->Members[19].Id, 19u);
    EXPECT_EQ(back->Members[19].HpShare, 19);
    ExpectCutReadsNothing<PartyJoined>(payload, ReadPartyJoined);
  }
  {
    // ReadPartyHp is told to expect three shares, matching the three written, because the reader
    // takes its count from the caller.
    const Reader<std::vector<uint8_t>> read = [](TBitStream& p) { return ReadPartyHp(p, 3); };
    const auto payload = PartyHpPayload({20, 0, 13});
    EXPECT_EQ(RoundTrip(payload, read), (std::vector<uint8_t>{20, 0, 13}));
    ExpectCutReadsNothing(payload, read);
  }
  {
    const auto payload = PartyAnswerPayload({false, true, "Dar"});
    const auto back = RoundTrip<PartyAnswer>(payload, ReadPartyAnswer);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->Invitation);
    EXPECT_TRUE(back->Accept);
    EXPECT_EQ(back->Name, "Dar");
    ExpectCutReadsNothing<PartyAnswer>(payload, ReadPartyAnswer);
  }
  {
    // Member number 254 round-trips, while too_big is refused for the same request at the end of
    // the next test.
    const auto payload = RemoveMemberRequestPayload(254);
    EXPECT_EQ(RoundTrip<uint32_t>(payload, ReadRemoveMemberRequest), 254u);
    ExpectCutReadsNothing<uint32_t>(payload, ReadRemoveMemberRequest);
  }
}

TEST(PartyMessages, ValuesPastTheirFieldsAreNotWritten) {
  // Worked out, too_big = 255 + 65535 + 16777215 = 16843005, which is refused wherever an id is
  // written, while big_id 66790 fits.
  const uint32_t too_big = 255 + 65535 + (1u << 24) - 1;
  EXPECT_EQ(PartyRefusalPayload(16), nullptr);
  // Names with "!" or a digit, or as long as "A name far too long", are refused, while hyphens and
  // spaces pass in other tests.
  EXPECT_EQ(PartyQuestionPayload({false, "Not-a-name!"}), nullptr);
  EXPECT_EQ(PartyMemberJoinedPayload(Member("Akra", 32, 1, 1)), nullptr);
  EXPECT_EQ(PartyMemberJoinedPayload(Member("Akra", 1, 128, 1)), nullptr);
  EXPECT_EQ(PartyMemberJoinedPayload(Member("Akra", 1, 1, too_big)), nullptr);
  EXPECT_EQ(PartyMemberLeftPayload(too_big), nullptr);
  EXPECT_EQ(PartyJoinedPayload({1, {Member("A name far too long", 1, 1, 1)}}), nullptr);
  // A share of 32 is refused in the HP list just as in a joined member.
  EXPECT_EQ(PartyHpPayload({1, 32}), nullptr);
  EXPECT_EQ(PartyAnswerPayload({true, true, "x1"}), nullptr);
  EXPECT_EQ(RemoveMemberRequestPayload(too_big), nullptr);
}

TEST(PartyMessages, AHugeMemberCountKeepsNoMoreThanThePayloadHolds) {
  // The payload is built by hand: an own id of 1, then a member count of 15 + 255 + 1000000 =
  // 1000270 with nothing after it. The reader must fail rather than return any list of members.
  TBitStream p(0, 64, 64);
  p.WriteEscaped(1, 8, 16, 24);
  p.WriteEscaped(15 + 255 + 1000000, 4, 8, 24);
  p.PadToByte();
  p.Seek(0);
  EXPECT_FALSE(ReadPartyJoined(p));
}

// Builds an entry with only the name set, so every flag, icon, tag, info and standing keeps its
// default.
OnlineListEntry Entry(const std::string& name) {
  OnlineListEntry e;
  e.Name = name;
  return e;
}

TEST(OnlineListMessages, EntriesRoundTripWithAndWithoutTagAndInfo) {
  OnlineListEntry full = Entry("Akra");
  full.FlagA = true;
  full.Icon = 7;
  full.GuildTag = "XYZ";
  // Info of 31 characters round-trips, while 32 characters are refused in the next test.
  full.Info = std::string(31, 'i');
  full.Standing = 5;
  // The bare entry has no tag and no info, and both come back empty, while its name comes back
  // capitalised as O-neil smith.
  OnlineListEntry bare = Entry("o-neil smith");
  bare.FlagB = true;
  const auto payload = OnlineListPayload({full, bare});
  const auto back = RoundTrip<std::vector<OnlineListEntry>>(payload, ReadOnlineList);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_TRUE((*back)[0].FlagA);
  EXPECT_FALSE((*back)[0].FlagB);
  EXPECT_EQ((*back)[0].Icon, 7);
  EXPECT_EQ((*back)[0].GuildTag, "XYZ");
  EXPECT_EQ((*back)[0].Info, full.Info);
  EXPECT_EQ((*back)[0].Standing, 5);
  EXPECT_EQ((*back)[1].Name, "O-neil smith");
  EXPECT_TRUE((*back)[1].FlagB);
  EXPECT_TRUE((*back)[1].GuildTag.empty());
  EXPECT_TRUE((*back)[1].Info.empty());
  ExpectCutReadsNothing<std::vector<OnlineListEntry>>(payload, ReadOnlineList);
  // An empty list still yields a payload and reads back as an empty vector rather than as nothing.
  const auto empty = RoundTrip<std::vector<OnlineListEntry>>(OnlineListPayload({}), ReadOnlineList);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(OnlineListMessages, EntriesThatDoNotFitAreNotWritten) {
  // Each entry breaks one rule: icon 8, standing 8, a two-letter tag, 32 characters of info, or a
  // name with a digit. Icon 7, standing 5 and a three-letter tag pass in the test above.
  std::vector<OnlineListEntry> bad(5, Entry("Akra"));
  bad[0].Icon = 8;
  bad[1].Standing = 8;
  bad[2].GuildTag = "ab";
  bad[3].Info = std::string(32, 'i');
  bad[4].Name = "Akra7";
  for (const OnlineListEntry& e : bad) EXPECT_EQ(OnlineListPayload({e}), nullptr);
}

TEST(ListMessages, ContentsStatesAndResultsRoundTrip) {
  {
    // Names are written in any case and read back capitalised, so dunmo becomes Dunmo.
    const auto payload = ListContentsPayload({list_kind::kIgnored, true, {"Akra", "dunmo"}});
    const auto back = RoundTrip<ListContents>(payload, ReadListContents);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->List, list_kind::kIgnored);
    EXPECT_TRUE(back->HasList);
    EXPECT_EQ(back->Names, (std::vector<std::string>{"Akra", "Dunmo"}));
    ExpectCutReadsNothing<ListContents>(payload, ReadListContents);
  }
  {
    // A current copy: no names travel even when some are given.
    const auto payload = ListContentsPayload({list_kind::kFriends, false, {"Akra"}});
    const auto back = RoundTrip<ListContents>(payload, ReadListContents);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->HasList);
    EXPECT_TRUE(back->Names.empty());
  }
  {
    // ReadListStates is told to expect nine flags, matching the nine written, since the count
    // comes from the caller.
    const Reader<std::pair<uint8_t, std::vector<bool>>> read = [](TBitStream& p) {
      return ReadListStates(p, 9);
    };
    const std::vector<bool> online{true, false, true, true, false, false, true, false, true};
    const auto payload = ListStatesPayload(list_kind::kFriends, online);
    const auto back = RoundTrip(payload, read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->first, list_kind::kFriends);
    EXPECT_EQ(back->second, online);
    ExpectCutReadsNothing(payload, read);
  }
  struct Case {
    ListChangeResult Result;
    size_t Bits;
  };
  // Only the first case, list 1, operation 1, result 0 and online, is expected to take 13 bits,
  // and the rest take 12. Both round up to 2 bytes, because (13 + 7) / 8 = 2 and (12 + 7) / 8 = 2.
  for (const Case& c : {Case{{1, 1, 0, true}, 13}, Case{{0, 1, 2, false}, 12},
                        Case{{0, 0, 0, false}, 12}, Case{{1, 0, 1, false}, 12}}) {
    const auto payload = ListChangeResultPayload(c.Result);
    const auto back = RoundTrip<ListChangeResult>(payload, ReadListChangeResult);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->List, c.Result.List);
    EXPECT_EQ(back->Operation, c.Result.Operation);
    EXPECT_EQ(back->Result, c.Result.Result);
    EXPECT_EQ(back->Online, c.Result.Online);
    EXPECT_EQ(payload->Length(), static_cast<int64_t>((c.Bits + 7) / 8));
    ExpectCutReadsNothing<ListChangeResult>(payload, ReadListChangeResult);
  }
  // List kind 16, operation 16 and a name with a digit are each refused.
  EXPECT_EQ(ListContentsPayload({16, true, {}}), nullptr);
  EXPECT_EQ(ListContentsPayload({0, true, {"Bad name 9"}}), nullptr);
  EXPECT_EQ(ListStatesPayload(16, {}), nullptr);
  EXPECT_EQ(ListChangeResultPayload({0, 16, 0, false}), nullptr);
}

TEST(ListMessages, AFriendsPresenceRoundTrips) {
  using Presence = std::pair<bool, std::string>;
  // The name o-neil comes back capitalised as O-neil, while a name with digits is refused.
  const auto payload = FriendPresencePayload(true, "o-neil");
  EXPECT_EQ(RoundTrip<Presence>(payload, ReadFriendPresence), (Presence{true, "O-neil"}));
  ExpectCutReadsNothing<Presence>(payload, ReadFriendPresence);
  EXPECT_EQ(FriendPresencePayload(false, "No digits 1"), nullptr);
}

TEST(ListMessages, ARemovalCarriesTheNumberAndAnAddTheName) {
  // A removal sets the number 65535 and the stamp 0x12345678, and both come back unchanged.
  ListChange remove;
  remove.List = 1;
  remove.Stamp = 0x12345678;
  remove.Add = false;
  remove.Number = 65535;
  const auto back = RoundTrip<ListChange>(ListChangePayload(remove), ReadListChange);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->Add);
  EXPECT_EQ(back->Number, 65535);
  EXPECT_EQ(back->Stamp, 0x12345678u);
  ListChange add;
  // The add sets only the name, and its stamp comes back as ~0u, all ones.
  add.Name = "akra";
  const auto added = RoundTrip<ListChange>(ListChangePayload(add), ReadListChange);
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->Add);
  EXPECT_EQ(added->Name, "Akra");
  EXPECT_EQ(added->Stamp, ~0u);
  ExpectCutReadsNothing<ListChange>(ListChangePayload(remove), ReadListChange);
}

TEST(TradeMessages, RequestsRoundTripAndReadNothingWhenCut) {
  // Each of the three answer codes round-trips with a name, while code 4 is refused at the end of
  // the test.
  for (uint8_t code : {trade_answer::kAsk, trade_answer::kAccept, trade_answer::kDecline}) {
    const auto payload = TradeAnswerPayload({code, "Akra"});
    const auto back = RoundTrip<TradeAnswer>(payload, ReadTradeAnswer);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, code);
    EXPECT_EQ(back->Name, "Akra");
    ExpectCutReadsNothing<TradeAnswer>(payload, ReadTradeAnswer);
  }
  // The player menu's request is the ask form.
  const auto ask = RoundTrip<TradeAnswer>(TradeRequestPayload("Dar"), ReadTradeAnswer);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->Code, trade_answer::kAsk);
  struct Case {
    TradeAction Action;
    // Bytes is the expected payload length: an add or a remove takes 6 bytes, while agree and
    // abort take 1 and so carry little beyond their code.
    int64_t Bytes;
  };
  for (const Case& c :
       {Case{{trade_action::kAdd, 1023, (1u << 31) - 1}, 6}, Case{{trade_action::kRemove, 4, 0}, 6},
        Case{{trade_action::kAgree}, 1}, Case{{trade_action::kAbort}, 1}}) {
    const auto payload = TradeActionPayload(c.Action);
    const auto back = RoundTrip<TradeAction>(payload, ReadTradeAction);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, c.Action.Code);
    EXPECT_EQ(back->Type, c.Action.Type);
    EXPECT_EQ(back->Amount, c.Action.Amount);
    EXPECT_EQ(payload->Length(), c.Bytes);
    ExpectCutReadsNothing<TradeAction>(payload, ReadTradeAction);
  }
  EXPECT_EQ(TradeAnswerPayload({4, "Akra"}), nullptr);
  // Type 1024 and amount 1u << 31 lie one past the 1023 and 2^31 - 1 that round-trip above, and
  // action code 16 is refused too.
  EXPECT_EQ(TradeActionPayload({trade_action::kAdd, 1024, 1}), nullptr);
  EXPECT_EQ(TradeActionPayload({trade_action::kAdd, 1, 1u << 31}), nullptr);
  EXPECT_EQ(TradeActionPayload({16}), nullptr);
}

TEST(TradeMessages, ServerMessagesRoundTripAndReadNothingWhenCut) {
  {
    const auto payload = TradeQuestionPayload({1, "Dunmo"});
    const auto back = RoundTrip<TradeQuestion>(payload, ReadTradeQuestion);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, 1);
    EXPECT_EQ(back->Name, "Dunmo");
    ExpectCutReadsNothing<TradeQuestion>(payload, ReadTradeQuestion);
  }
  {
    const auto payload = TradeRefusalPayload(4);
    EXPECT_EQ(RoundTrip<uint8_t>(payload, ReadTradeRefusal), 4);
    ExpectCutReadsNothing<uint8_t>(payload, ReadTradeRefusal);
  }
  TradeUpdate offers;
  offers.Code = trade_update::kOffers;
  // The partner side holds the largest type and amount tried, and the own side holds 255 stacks;
  // one more own stack is refused below.
  offers.Partner = {{31, 1}, {1023, (1u << 31) - 1}};
  offers.Own = std::vector<StoredStack>(255, {4, 7});
  TradeUpdate agreed;
  // An agreement sets which side agreed and whether trading goes on, while done sets only its code
  // and is compared against the same defaults.
  agreed.Code = trade_update::kAgreement;
  agreed.OwnSide = true;
  agreed.Trading = false;
  TradeUpdate done;
  done.Code = trade_update::kDone;
  for (const TradeUpdate& update : {offers, agreed, done}) {
    const auto payload = TradeUpdatePayload(update);
    const auto back = RoundTrip<TradeUpdate>(payload, ReadTradeUpdate);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, update.Code);
    ASSERT_EQ(back->Partner.size(), update.Partner.size());
    ASSERT_EQ(back->Own.size(), update.Own.size());
    // Only the partner's stacks are compared one by one, while the own side is checked by count
    // alone.
    for (size_t i = 0; i < update.Partner.size(); ++i) {
      EXPECT_EQ(back->Partner[i].Type, update.Partner[i].Type);
      EXPECT_EQ(back->Partner[i].Amount, update.Partner[i].Amount);
    }
    EXPECT_EQ(back->OwnSide, update.OwnSide);
    EXPECT_EQ(back->Trading, update.Trading);
    ExpectCutReadsNothing<TradeUpdate>(payload, ReadTradeUpdate);
  }
  TradeUpdate too_many = offers;
  too_many.Own.push_back({1, 1});
  EXPECT_EQ(TradeUpdatePayload(too_many), nullptr);
  TradeUpdate bad_amount = offers;
  // An amount of 1u << 31 is refused on the partner side, one past the 2^31 - 1 that round-trips.
  bad_amount.Partner[0].Amount = 1u << 31;
  EXPECT_EQ(TradeUpdatePayload(bad_amount), nullptr);
  // Question code 4 and refusal code 16 are refused, while 1 and 4 round-trip above.
  EXPECT_EQ(TradeQuestionPayload({4, "Akra"}), nullptr);
  EXPECT_EQ(TradeRefusalPayload(16), nullptr);
}

}  // namespace
