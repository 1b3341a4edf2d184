/*
 * Keeps the market's offers in an id-ordered map and each character's earnings in another, with no
 * expiry flag stored. Whether an offer is for sale is judged at the caller's `now` from ListedAt
 * plus the lifetime. Expired offers therefore stay in the map until Remove or ForgetCharacter
 * takes them out. Every lookup scans all offers in id order, which makes "oldest" mean lowest id.
 * New ids come from NextId, which Load raises past every loaded id.
 */
#include "server/world/market_book.h"

#include <algorithm>

bool IsMarketStack(uint32_t amount) {
  return std::find(std::begin(kMarketStacks), std::end(kMarketStacks), amount) !=
         std::end(kMarketStacks);
}

void TMarketBook::Load(const MarketContents& contents) {
  Offers.clear();
  for (const MarketOfferRecord& o : contents.Offers) {
    Offers[o.Id] = o;
    // Keeps new ids clear of loaded ones; for example, loaded ids 3 and 7 leave NextId at 8.
    NextId = std::max(NextId, o.Id + 1);
  }
  Earned = contents.Earnings;
}

std::vector<MarketItem> TMarketBook::TypesForSale(int64_t now) const {
  std::map<uint16_t, uint32_t> counts;
  for (const auto& [id, o] : Offers) {
    if (ForSale(o, now)) ++counts[o.Type];
  }
  std::vector<MarketItem> items;
  for (const auto& [type, count] : counts) items.push_back({type, count});
  // `counts` is ordered by type, so cutting the list to kMaxMarketEntries drops the highest type
  // numbers.
  if (items.size() > kMaxMarketEntries) items.resize(kMaxMarketEntries);
  return items;
}

std::vector<MarketOffer> TMarketBook::OffersOfType(uint16_t type, int64_t now) const {
  std::vector<MarketOffer> offers;
  for (const auto& [id, o] : Offers) {
    if (o.Type != type || !ForSale(o, now)) continue;
    offers.push_back({o.Type, o.Amount, o.Price});
    // The scan runs in id order, so the cut keeps the oldest offers.
    if (offers.size() == kMaxMarketEntries) break;
  }
  return offers;
}

std::vector<MarketOffer> TMarketBook::OwnOffers(int64_t seller) const {
  std::vector<MarketOffer> offers;
  for (const auto& [id, o] : Offers) {
    if (o.Seller == seller) offers.push_back({o.Type, o.Amount, o.Price});
  }
  return offers;
}

size_t TMarketBook::CountOf(int64_t seller) const {
  return static_cast<size_t>(std::count_if(
      Offers.begin(), Offers.end(), [&](const auto& e) { return e.second.Seller == seller; }));
}

int64_t TMarketBook::Earnings(int64_t character) const {
  auto it = Earned.find(character);
  return it == Earned.end() ? 0 : it->second;
}

const MarketOfferRecord* TMarketBook::ToBuy(uint16_t type, uint32_t amount, uint32_t price,
                                            int64_t buyer, int64_t now, MarketMiss& miss) const {
  // Starts as kNoOffer and becomes kOwnOnly only when the buyer's own offer matched. A later match
  // from another seller sets kNone and is returned.
  miss = MarketMiss::kNoOffer;
  for (const auto& [id, o] : Offers) {
    if (o.Type != type || o.Amount != amount || o.Price != price || !ForSale(o, now)) continue;
    if (o.Seller == buyer) {
      miss = MarketMiss::kOwnOnly;
      continue;
    }
    miss = MarketMiss::kNone;
    return &o;
  }
  return nullptr;
}

const MarketOfferRecord* TMarketBook::ToRetrieve(int64_t seller, uint16_t type, uint32_t amount,
                                                 int64_t now) const {
  const MarketOfferRecord* found = nullptr;
  for (const auto& [id, o] : Offers) {
    if (o.Seller != seller || o.Type != type || o.Amount != amount) continue;
    // An expired match is returned at once. Otherwise the first match seen, the oldest, is kept.
    if (!ForSale(o, now)) return &o;
    if (!found) found = &o;
  }
  return found;
}

const MarketOfferRecord& TMarketBook::Add(int64_t seller, uint16_t type, uint32_t amount,
                                          uint32_t price, int64_t now) {
  const int64_t id = NextId++;
  MarketOfferRecord& o = Offers[id];
  o = {id, seller, type, amount, price, now};
  return o;
}

void TMarketBook::Remove(int64_t id) {
  Offers.erase(id);
}

void TMarketBook::SetEarnings(int64_t character, int64_t gold) {
  // A balance of zero or less erases the entry, so Earnings reports 0 for it and the map holds
  // only positive balances.
  if (gold > 0) {
    Earned[character] = gold;
  } else {
    Earned.erase(character);
  }
}

std::vector<MarketOfferRecord> TMarketBook::ExpiredBetween(int64_t since, int64_t now) const {
  std::vector<MarketOfferRecord> expired;
  for (const auto& [id, o] : Offers) {
    // An offer ending exactly at `since` is excluded, and one ending exactly at `now` is included.
    const int64_t end = o.ListedAt + LifetimeS;
    if (end > since && end <= now) expired.push_back(o);
  }
  return expired;
}

void TMarketBook::ForgetCharacter(int64_t character) {
  std::erase_if(Offers, [&](const auto& e) { return e.second.Seller == character; });
  Earned.erase(character);
}
