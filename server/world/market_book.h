#pragma once

// The market's offers and earnings as the world holds them between saves: which stacks are for
// sale, which a seller may take back, and the offer a purchase names. An offer is for sale
// until its lifetime runs out; after that it waits among its seller's own offers to be taken
// back, so nothing put on the market is ever lost.

#include <cstdint>
#include <map>
#include <vector>

#include "protocol/market_messages.h"
#include "server/store/market_record.h"

// The stack sizes the market sells in, and the prices it takes per item.
inline constexpr uint32_t kMarketStacks[] = {1, 5, 25, 100, 500};
inline constexpr uint32_t kMaxMarketPrice = 10000000;

bool IsMarketStack(uint32_t amount);

// Why a purchase found no offer to buy.
enum class MarketMiss {
  kNone,     // found
  kNoOffer,  // no offer for sale matches
  kOwnOnly,  // only the buyer's own offers match
};

class TMarketBook {
 public:
  explicit TMarketBook(int64_t lifetime_s) : LifetimeS(lifetime_s) {}

  void Load(const MarketContents& contents);
  bool ForSale(const MarketOfferRecord& offer, int64_t now) const {
    return now < offer.ListedAt + LifetimeS;
  }
  // Each type with offers for sale, with how many.
  std::vector<MarketItem> TypesForSale(int64_t now) const;
  // The type's offers for sale, oldest first (the client sorts by price and keeps this order
  // among equal prices), at most what one message carries.
  std::vector<MarketOffer> OffersOfType(uint16_t type, int64_t now) const;
  // Everything the seller put up and has not got back, oldest first, expired ones too.
  std::vector<MarketOffer> OwnOffers(int64_t seller) const;
  size_t CountOf(int64_t seller) const;
  int64_t Earnings(int64_t character) const;

  // The oldest offer for sale of that type, stack size and price that is not the buyer's.
  const MarketOfferRecord* ToBuy(uint16_t type, uint32_t amount, uint32_t price, int64_t buyer,
                                 int64_t now, MarketMiss& miss) const;
  // The seller's offer of that type and stack size to take back: an expired one first, else
  // the oldest.
  const MarketOfferRecord* ToRetrieve(int64_t seller, uint16_t type, uint32_t amount,
                                      int64_t now) const;

  // A new offer with the next id.
  const MarketOfferRecord& Add(int64_t seller, uint16_t type, uint32_t amount, uint32_t price,
                               int64_t now);
  void Remove(int64_t id);
  void SetEarnings(int64_t character, int64_t gold);
  // Offers whose lifetime ended after `since` and by `now`.
  std::vector<MarketOfferRecord> ExpiredBetween(int64_t since, int64_t now) const;
  // A deleted character's offers and earnings; the store drops its rows with it.
  void ForgetCharacter(int64_t character);

 private:
  int64_t LifetimeS;
  std::map<int64_t, MarketOfferRecord> Offers;  // by id, so the oldest first
  std::map<int64_t, int64_t> Earned;
  int64_t NextId = 1;
};
