#pragma once

// What the shop keepers trade: content/shops.tsv (the keeper, the list "sell" or "buy", the
// item and its price for one piece) and content/recipes.tsv (the keeper, the item made, one
// ingredient and its amount; a recipe is every row of one keeper and item). A keeper is a
// resident of the maps with the role "shop", named as on the map. README.md has the limits.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/shop_messages.h"
#include "server/content/content_error.h"
#include "server/content/map_content.h"

// No one holds more gold than one stack: a price above it could never be paid.
inline constexpr uint32_t kMaxShopPrice = (1u << 24) - 1;
// The shop's lists count in 8 bits, a recipe's ingredients in 6.
inline constexpr size_t kMaxShopList = 255;
inline constexpr size_t kMaxIngredients = 63;
inline constexpr uint32_t kMaxIngredientAmount = (1u << 24) - 1;

struct ShopStock {
  std::string Keeper;
  std::vector<ShopItem> Selling;
  std::vector<ShopItem> Buying;
  std::vector<CraftItem> Craftable;
};

// One entry per keeper named in either file, in the order first named; or the first broken
// line's error (file, "line 7, price", what is wrong).
std::variant<std::vector<ShopStock>, ContentError> LoadShops(const std::string& shops_path,
                                                             const std::string& recipes_path,
                                                             const std::vector<ServerMap>& maps);
