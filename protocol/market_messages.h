#pragma once

// The market on the wire. Client kinds: 64 ask for a type's offers, 65 leave the market, 66 put
// a stack up for sale, 67 take back an own offer (type 0: the earned gold), 68 buy an offer.
// Server kinds: 98 the list of types on offer (code 0 opens the window, 1 the whole list, 2 one
// more offer of a type, 3 one less, 4 closes), 99 the player's own offers and earned gold, 100
// a type's offers, 101 a retrieval's result, 102 a purchase's, 103 a sale refused.
// Readers are pure: none when the payload ends early.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "library/bit_stream.h"

namespace market_list {
inline constexpr uint8_t kOpen = 0;
inline constexpr uint8_t kWhole = 1;
inline constexpr uint8_t kAdded = 2;
inline constexpr uint8_t kRemoved = 3;
inline constexpr uint8_t kClose = 4;
}  // namespace market_list

// What lists can hold: counts are Esc(8, 16).
inline constexpr size_t kMaxMarketEntries = 255 + 65535 - 1;

// One type on offer and how many offers it has.
struct MarketItem {
  uint16_t ItemType = 0;
  uint32_t Amount = 0;  // Esc(6, 10, 31)
};
// One offer: a stack of a type at a price per item (for the gold slot: the gold to retrieve).
struct MarketOffer {
  uint16_t ItemType = 0;
  uint32_t Amount = 0;  // Esc(9, 31)
  uint32_t Price = 0;   // Esc(16, 24, 31)
};

// Server kind 98.
struct MarketItems {
  uint8_t Code = 0;               // U4
  std::vector<MarketItem> Items;  // code 1
  uint16_t ItemType = 0;          // codes 2 and 3
};
// Server kind 99.
struct MarketOwnOffers {
  uint32_t Gold = 0;  // U31
  std::vector<MarketOffer> Offers;
};
// Server kind 100.
struct MarketTypeOffers {
  uint16_t ItemType = 0;
  std::vector<MarketOffer> Offers;
};
// Server kinds 101 (no price) and 102; only code 0 carries the stack.
struct MarketResult {
  uint8_t Code = 0;
  MarketOffer Offer;
};

// Client kind 64: a type (10 bits).
std::optional<uint16_t> ReadMarketOffersRequest(TBitStream& payload);
// Client kind 66: type, amount Esc(9, 31), price Esc(16, 31).
std::optional<MarketOffer> ReadMarketSell(TBitStream& payload);
// Client kind 67: type, amount Esc(9, 31).
std::optional<MarketOffer> ReadMarketRetrieve(TBitStream& payload);
// Client kind 68: type, amount Esc(9, 31), price Esc(16, 24, 31).
std::optional<MarketOffer> ReadMarketBuy(TBitStream& payload);

// The code of kind 98 is read from the start of its payload; the list reader takes it too.
std::optional<MarketItems> ReadMarketItems(TBitStream& payload);
std::optional<MarketOwnOffers> ReadMarketOwnOffers(TBitStream& payload);
std::optional<MarketTypeOffers> ReadMarketTypeOffers(TBitStream& payload);
std::optional<MarketResult> ReadMarketRetrieveResult(TBitStream& payload);
std::optional<MarketResult> ReadMarketBuyResult(TBitStream& payload);
std::optional<uint8_t> ReadMarketSellRefused(TBitStream& payload);

// Padded, ready to queue; none for a value its field cannot carry.
std::unique_ptr<TBitStream> MarketOffersRequestPayload(uint16_t type);
std::unique_ptr<TBitStream> MarketSellPayload(const MarketOffer& offer);
std::unique_ptr<TBitStream> MarketRetrievePayload(const MarketOffer& offer);
std::unique_ptr<TBitStream> MarketBuyPayload(const MarketOffer& offer);

std::unique_ptr<TBitStream> MarketItemsPayload(const MarketItems& items);
std::unique_ptr<TBitStream> MarketOwnOffersPayload(const MarketOwnOffers& own);
std::unique_ptr<TBitStream> MarketTypeOffersPayload(const MarketTypeOffers& offers);
std::unique_ptr<TBitStream> MarketRetrieveResultPayload(const MarketResult& result);
std::unique_ptr<TBitStream> MarketBuyResultPayload(const MarketResult& result);
std::unique_ptr<TBitStream> MarketSellRefusedPayload(uint8_t code);
