// The market on the wire: every request and answer round-trips at the limits of its escaped
// fields, reads as nothing when cut short, and is not written when a value does not fit.

#include <gtest/gtest.h>

#include "protocol/market_messages.h"
#include "protocol/messages.h"
#include "tests/protocol/round_trip.h"

namespace {

// The largest values the escaped fields carry.
constexpr uint32_t kMaxAmount = 511 - 1 + (1u << 31) - 1 - 1;
// kBigPrice works out to 65534 + 1000 = 66534, above 65535, and kMaxAmount above works out to 510
// + 2147483648 - 2 = 2147484156.
constexpr uint32_t kBigPrice = 65535 - 1 + 1000;

// Compares the three fields an offer carries, so a round trip that drops or changes any one of
// them fails. Each check is non-fatal, so every field that differs is reported.
void ExpectSame(const MarketOffer& a, const MarketOffer& b) {
  EXPECT_EQ(a.ItemType, b.ItemType);
  EXPECT_EQ(a.Amount, b.Amount);
  EXPECT_EQ(a.Price, b.Price);
}

TEST(MarketMessages, RequestsRoundTripAndReadNothingWhenCut) {
  {
    // Item type 715 is accepted here, while 1024 is refused in the last test.
    const auto payload = MarketOffersRequestPayload(715);
    EXPECT_EQ(RoundTrip<uint16_t>(payload, ReadMarketOffersRequest), 715);
    ExpectCutReadsNothing<uint16_t>(payload, ReadMarketOffersRequest);
  }
  // A price of ten million lies far past 65535, so the sale tries its price well beyond its first
  // escaped field.
  const MarketOffer sell{31, 500, 10000000};
  {
    const auto payload = MarketSellPayload(sell);
    const auto back = RoundTrip<MarketOffer>(payload, ReadMarketSell);
    ASSERT_TRUE(back);
    ExpectSame(*back, sell);
    ExpectCutReadsNothing<MarketOffer>(payload, ReadMarketSell);
  }
  {
    // Retrieving gold uses item type 0 and price 0 with the largest amount, so the amount is tried
    // at its top and the other fields at zero.
    const MarketOffer gold{0, kMaxAmount, 0};
    const auto payload = MarketRetrievePayload(gold);
    const auto back = RoundTrip<MarketOffer>(payload, ReadMarketRetrieve);
    ASSERT_TRUE(back);
    ExpectSame(*back, gold);
    ExpectCutReadsNothing<MarketOffer>(payload, ReadMarketRetrieve);
  }
  {
    const MarketOffer buy{20, 25, kBigPrice};
    const auto payload = MarketBuyPayload(buy);
    const auto back = RoundTrip<MarketOffer>(payload, ReadMarketBuy);
    ASSERT_TRUE(back);
    ExpectSame(*back, buy);
    ExpectCutReadsNothing<MarketOffer>(payload, ReadMarketBuy);
  }
}

TEST(MarketMessages, ListsAndResultsRoundTripAndReadNothingWhenCut) {
  {
    MarketItems whole;
    whole.Code = market_list::kWhole;
    // The third entry has item type 715 and amount 2000000, the largest of the three. Only that
    // entry is checked field by field after the size.
    whole.Items = {{31, 1}, {20, 62}, {715, 2000000}};
    const auto payload = MarketItemsPayload(whole);
    const auto back = RoundTrip<MarketItems>(payload, ReadMarketItems);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Items.size(), 3u);
    EXPECT_EQ(back->Items[2].ItemType, 715);
    EXPECT_EQ(back->Items[2].Amount, 2000000u);
    ExpectCutReadsNothing<MarketItems>(payload, ReadMarketItems);
  }
  // The added and removed forms carry one item type instead of a list, and each is read back only
  // for its code and that type.
  for (uint8_t code : {market_list::kAdded, market_list::kRemoved}) {
    MarketItems one;
    one.Code = code;
    one.ItemType = 64;
    const auto back = RoundTrip<MarketItems>(MarketItemsPayload(one), ReadMarketItems);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, code);
    EXPECT_EQ(back->ItemType, 64);
  }
  {
    // Gold of 2147483647, that is 2^31 - 1, is the largest tried; 1u << 31 is refused in the last
    // test.
    const auto payload = MarketOwnOffersPayload({(1u << 31) - 1, {{31, 1, 250}, {20, 500, 3}}});
    const auto back = RoundTrip<MarketOwnOffers>(payload, ReadMarketOwnOffers);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Gold, (1u << 31) - 1);
    ASSERT_EQ(back->Offers.size(), 2u);
    ExpectSame(back->Offers[1], {20, 500, 3});
    ExpectCutReadsNothing<MarketOwnOffers>(payload, ReadMarketOwnOffers);
  }
  {
    const auto payload = MarketTypeOffersPayload({31, {{31, 1, 250}, {31, 5, 240}}});
    const auto back = RoundTrip<MarketTypeOffers>(payload, ReadMarketTypeOffers);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ItemType, 31);
    EXPECT_EQ(back->Offers.size(), 2u);
    ExpectCutReadsNothing<MarketTypeOffers>(payload, ReadMarketTypeOffers);
  }
  {
    const auto payload = MarketBuyResultPayload({0, {31, 4, 250}});
    const auto back = RoundTrip<MarketResult>(payload, ReadMarketBuyResult);
    ASSERT_TRUE(back);
    ExpectSame(back->Offer, {31, 4, 250});
    ExpectCutReadsNothing<MarketResult>(payload, ReadMarketBuyResult);
    const auto retrieved = RoundTrip<MarketResult>(MarketRetrieveResultPayload({0, {0, 1000, 0}}),
                                                   ReadMarketRetrieveResult);
    ASSERT_TRUE(retrieved);
    EXPECT_EQ(retrieved->Offer.Amount, 1000u);
    // A refusal carries code 5 with an empty offer and still reads back, so a result is readable
    // whatever its offer holds.
    const auto refused =
        RoundTrip<MarketResult>(MarketBuyResultPayload({5, {}}), ReadMarketBuyResult);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, 5);
  }
  EXPECT_EQ(RoundTrip<uint8_t>(MarketSellRefusedPayload(2), ReadMarketSellRefused), 2);
}

TEST(MarketMessages, ValuesPastTheirFieldsAreNotWritten) {
  EXPECT_EQ(MarketOffersRequestPayload(1024), nullptr);
  // The sale's price has two fields only.
  EXPECT_EQ(MarketSellPayload({31, 1, 65535u + (1u << 31) - 1u}), nullptr);
  // One less than the refused price, 65535 + 2147483646 = 2147549181, is still written, so this
  // pair pins the sale price's exact upper limit.
  EXPECT_NE(MarketSellPayload({31, 1, 65535u + (1u << 31) - 2u}), nullptr);
  EXPECT_EQ(MarketBuyPayload({1024, 1, 1}), nullptr);
  EXPECT_EQ(MarketOwnOffersPayload({1u << 31, {}}), nullptr);
  // A refusal code of 16 is refused, while 2 round-trips in the test above.
  EXPECT_EQ(MarketSellRefusedPayload(16), nullptr);
}

}  // namespace
