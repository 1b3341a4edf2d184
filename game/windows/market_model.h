#pragma once

// What the market window shows, as the server sent it: the types on offer (all of them and by
// category, each sorted by item name), the player's own offers and earned gold, and the offers
// of the chosen type in five buckets by stack size (each by price, ties in arrival order).
// The window only mirrors this; every change comes from the server.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/market_messages.h"

inline constexpr int32_t kMarketNoType = 52;    // the empty marker: nothing chosen, a hidden slot
inline constexpr size_t kMarketCategories = 8;  // "All" and seven kinds
inline constexpr std::array<uint32_t, 5> kMarketStackSizes = {1, 5, 25, 100, 500};

// The category of an item type by its class: 1 weapons, 2 armours, 3 headwear and boots,
// 4 shields and wings, 5 accessories, 6 usables, 7 others.
size_t MarketCategoryOf(int32_t item_type);
// The bucket of a stack size, or kMarketStackSizes.size() for a size that is not shown.
size_t MarketBucketOf(uint32_t stack);
// The first row shown of a list of `count` entries in `rows` rows: where it was, unless fewer
// than `rows` entries would follow it.
int32_t MarketFirstRow(int32_t first, size_t count, int32_t rows);

struct MarketModel {
  void SetItems(std::vector<MarketItem> items);
  // One offer more of the type (a new type joins its lists in name order), or one less (at
  // none the type leaves them).
  void OfferAdded(uint16_t type);
  void OfferRemoved(uint16_t type);
  // The chosen type's offers; the chosen bucket stays unless it is empty, then the first
  // bucket with offers is chosen.
  void SetTypeOffers(uint16_t type, const std::vector<MarketOffer>& offers);
  const std::vector<MarketItem>& ShownItems() const;

  std::vector<MarketItem> All;
  std::array<std::vector<MarketItem>, kMarketCategories> Categories;  // [0] unused: All
  std::vector<MarketOffer> Own;
  uint32_t Gold = 0;
  std::array<std::vector<MarketOffer>, kMarketStackSizes.size()> Buckets;
  int32_t SelectedType = kMarketNoType;
  size_t SelectedCategory = 0;
  size_t SelectedBucket = 0;
};
