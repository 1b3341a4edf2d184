/*
 * Keeps the market's type lists and offer buckets. All and each category list stay sorted by item
 * name: SetItems stable-sorts the whole set, and InsertByName places a new type after any type of
 * equal name, so equal names keep arrival order. Category 0 is never filled, since
 * MarketCategoryOf never returns 0, and ShownItems puts All in its place.
 */
#include "game/windows/market_model.h"

#include <algorithm>

#include "data/item_table.h"
#include "library/text_utils.h"

namespace {

bool ByName(const MarketItem& a, const MarketItem& b) {
  return Compare(ItemOrNone(a.ItemType).Name, ItemOrNone(b.ItemType).Name) == kCompareBefore;
}

void InsertByName(std::vector<MarketItem>& list, const MarketItem& item) {
  list.insert(std::upper_bound(list.begin(), list.end(), item, ByName), item);
}

// The entry of a type, or the list's end.
std::vector<MarketItem>::iterator Find(std::vector<MarketItem>& list, uint16_t type) {
  return std::find_if(list.begin(), list.end(),
                      [type](const MarketItem& item) { return item.ItemType == type; });
}

}  // namespace

// Any class not listed goes to 7, so the result always lies between 1 and 7.
size_t MarketCategoryOf(int32_t item_type) {
  switch (ItemOrNone(item_type).Class) {
    case 5:
    case 8:
      return 1;
    case 2:
    case 3:
      return 2;
    case 6:
    case 7:
      return 3;
    case 17:
      return 4;
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      return 5;
    case 11:
      return 6;
    default:
      return 7;
  }
}

// A stack of 25 gives 2. A stack of 30 is not in the table, so find returns the end and the result
// is 5, the table's size.
size_t MarketBucketOf(uint32_t stack) {
  const auto it = std::find(kMarketStackSizes.begin(), kMarketStackSizes.end(), stack);
  return static_cast<size_t>(it - kMarketStackSizes.begin());
}

// With count 12 and 5 rows, a first of 10 leaves only 2 entries below it and becomes 7. A first of
// 3 stays 3, a negative first becomes 0, and with count 3 the result is 0.
int32_t MarketFirstRow(int32_t first, size_t count, int32_t rows) {
  const auto n = static_cast<int32_t>(count);
  first = std::max(first, 0);
  if (n - first < rows) first = std::max(n - rows, 0);
  return first;
}

void MarketModel::SetItems(std::vector<MarketItem> items) {
  std::stable_sort(items.begin(), items.end(), ByName);
  All = std::move(items);
  for (auto& list : Categories) list.clear();
  // Filling the categories from the already sorted All keeps them in name order too.
  for (const MarketItem& item : All) Categories[MarketCategoryOf(item.ItemType)].push_back(item);
}

void MarketModel::OfferAdded(uint16_t type) {
  auto& category = Categories[MarketCategoryOf(type)];
  // Both lists are changed alike, so a type's amount is the same in All and in its category.
  for (auto* list : {&All, &category}) {
    auto it = Find(*list, type);
    if (it != list->end()) {
      ++it->Amount;
    } else {
      InsertByName(*list, {type, 1});
    }
  }
}

void MarketModel::OfferRemoved(uint16_t type) {
  auto& category = Categories[MarketCategoryOf(type)];
  for (auto* list : {&All, &category}) {
    auto it = Find(*list, type);
    if (it == list->end()) continue;
    if (it->Amount > 1) {
      --it->Amount;
    } else {
      list->erase(it);
    }
  }
}

void MarketModel::SetTypeOffers(uint16_t type, const std::vector<MarketOffer>& offers) {
  SelectedType = type;
  for (auto& bucket : Buckets) bucket.clear();
  for (const MarketOffer& offer : offers) {
    const size_t bucket = MarketBucketOf(offer.Amount);
    // Offers of a stack size outside the five buckets are dropped.
    if (bucket < Buckets.size()) Buckets[bucket].push_back(offer);
  }
  for (auto& bucket : Buckets) {
    std::stable_sort(bucket.begin(), bucket.end(),
                     [](const MarketOffer& a, const MarketOffer& b) { return a.Price < b.Price; });
  }
  // With bucket sizes 0, 3, 0, 1, 0 and bucket 0 chosen, bucket 1 becomes chosen; when every
  // bucket is empty the choice stays.
  if (!Buckets[SelectedBucket].empty()) return;
  for (size_t i = 0; i < Buckets.size(); ++i) {
    if (!Buckets[i].empty()) {
      SelectedBucket = i;
      return;
    }
  }
}

const std::vector<MarketItem>& MarketModel::ShownItems() const {
  return SelectedCategory == 0 ? All : Categories[SelectedCategory];
}
