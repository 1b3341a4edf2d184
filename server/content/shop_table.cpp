/*
 * Builds each shop keeper's sell list, buy list and recipes from two tables. shops.tsv is read
 * completely before recipes.tsv, so an error in the first means the second is never read. Both row
 * readers first require a map resident named as the keeper with the role "shop". They then find or
 * create that keeper's ShopStock in one shared vector, so a keeper's entry sits at the point where
 * they were first named in either file. Rows add to lists and recipes one at a time, refusing
 * duplicates and counts beyond the caps.
 */
#include "server/content/shop_table.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "data/item_classes.h"
#include "data/item_table.h"
#include "server/content/table_fields.h"
#include "server/content/table_file.h"

namespace {

// Item type 0 is gold. Gold is refused as a traded item or a crafted product but is allowed as an
// ingredient.
constexpr uint16_t kGold = 0;
constexpr const char* kShopColumns[] = {"shop", "list", "item", "price"};
constexpr const char* kRecipeColumns[] = {"shop", "item", "ingredient", "amount"};

// Only the role "shop" counts; a resident with the same name and another role is refused.
bool IsShopKeeper(const std::vector<ServerMap>& maps, std::string_view name) {
  for (const ServerMap& map : maps) {
    for (const MapResident& r : map.Residents) {
      if (r.Role == "shop" && r.Name == name) return true;
    }
  }
  return false;
}

// Returns a reference into `stocks` and may push_back, so the reference is good only until the
// next call; each row reader uses it within one row.
ShopStock& StockOf(std::vector<ShopStock>& stocks, std::string_view keeper) {
  for (ShopStock& stock : stocks) {
    if (stock.Keeper == keeper) return stock;
  }
  stocks.push_back({std::string(keeper), {}, {}, {}});
  return stocks.back();
}

// An item that may change hands: in the table, not the empty slot, not a quest item.
std::optional<uint16_t> TradedItem(std::string_view text) {
  const std::optional<uint16_t> item = ItemNamed(text);
  // kClassOther items (quest items) and the empty slot can never be sold, bought, made or used as
  // ingredients.
  if (!item || *item == kNoneItem || ItemTable[*item].Class == kClassOther) return {};
  return item;
}

std::optional<uint64_t> NumberIn(std::string_view text, uint64_t low, uint64_t high) {
  const std::optional<uint64_t> value = WholeNumber(text);
  if (!value || *value < low || *value > high) return {};
  return value;
}

std::string NotANumber(std::string_view text, uint64_t low, uint64_t high) {
  return "\"" + std::string(text) + "\" is not a number from " + std::to_string(low) + " to " +
         std::to_string(high);
}

}  // namespace

std::variant<std::vector<ShopStock>, ContentError> LoadShops(const std::string& shops_path,
                                                             const std::string& recipes_path,
                                                             const std::vector<ServerMap>& maps) {
  std::vector<ShopStock> stocks;
  auto keeper = [&](const TableRow& r) -> std::optional<ContentError> {
    if (IsShopKeeper(maps, r.Fields[0])) return std::nullopt;
    return ContentError{std::string(r.File), r.Where + ", shop",
                        "no resident \"" + std::string(r.Fields[0]) + "\" with the role shop"};
  };
  auto read_offer = [&](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string file(r.File);
    if (auto error = keeper(r)) return error;
    if (f[1] != "sell" && f[1] != "buy")
      return ContentError{file, r.Where + ", list", "the list is \"sell\" or \"buy\""};
    const std::optional<uint16_t> item = TradedItem(f[2]);
    // TradedItem does not exclude gold, so the offer check adds that itself.
    if (!item || *item == kGold)
      return ContentError{file, r.Where + ", item",
                          "\"" + std::string(f[2]) + "\" is no item a shop may trade"};
    const std::optional<uint64_t> price = NumberIn(f[3], 1, kMaxShopPrice);
    if (!price) return ContentError{file, r.Where + ", price", NotANumber(f[3], 1, kMaxShopPrice)};
    // The stock is created only after the row's fields are valid. A keeper whose every row fails
    // never gets an entry, although the first failure ends loading anyway.
    ShopStock& stock = StockOf(stocks, f[0]);
    // After the check above, f[1] is "sell" or "buy", so anything that is not "sell" goes to
    // Buying.
    std::vector<ShopItem>& list = f[1] == "sell" ? stock.Selling : stock.Buying;
    // Duplicates count per list: the same item may have one sell price and one buy price.
    if (std::any_of(list.begin(), list.end(), [&](const ShopItem& i) { return i.Type == *item; }))
      return ContentError{file, r.Where + ", item",
                          "a second price for " + std::string(f[2]) + " in this list"};
    // The 256th row for one list is refused; the other list of the same keeper has its own count.
    if (list.size() == kMaxShopList)
      return ContentError{file, r.Where, "more than " + std::to_string(kMaxShopList) + " items"};
    list.push_back({*item, static_cast<uint32_t>(*price)});
    return std::nullopt;
  };
  if (auto error = ReadTable(shops_path, kShopColumns, read_offer)) return *error;

  auto read_recipe = [&](const TableRow& r) -> std::optional<ContentError> {
    const auto f = r.Fields;
    const std::string file(r.File);
    if (auto error = keeper(r)) return error;
    const std::optional<uint16_t> item = TradedItem(f[1]);
    if (!item || *item == kGold)
      return ContentError{file, r.Where + ", item",
                          "\"" + std::string(f[1]) + "\" is no item that can be made"};
    // Unlike the product, the ingredient is not checked against gold, so gold may be an
    // ingredient.
    const std::optional<uint16_t> ingredient = TradedItem(f[2]);
    if (!ingredient)
      return ContentError{file, r.Where + ", ingredient",
                          "\"" + std::string(f[2]) + "\" is no item a recipe may take"};
    const std::optional<uint64_t> amount = NumberIn(f[3], 1, kMaxIngredientAmount);
    if (!amount)
      return ContentError{file, r.Where + ", amount", NotANumber(f[3], 1, kMaxIngredientAmount)};
    ShopStock& stock = StockOf(stocks, f[0]);
    auto recipe = std::find_if(stock.Craftable.begin(), stock.Craftable.end(),
                               [&](const CraftItem& c) { return c.Type == *item; });
    // Rows with the same keeper and item gather into one recipe. For example, two rows (smith,
    // sword, iron, 3) and (smith, sword, wood, 1) make one sword recipe with two ingredients.
    if (recipe == stock.Craftable.end()) {
      // The recipe cap is checked only when a new product is added; more ingredient rows for an
      // existing recipe do not count against it.
      if (stock.Craftable.size() == kMaxShopList)
        return ContentError{file, r.Where,
                            "more than " + std::to_string(kMaxShopList) + " recipes"};
      stock.Craftable.push_back({*item, {}});
      recipe = stock.Craftable.end() - 1;
    }
    std::vector<StoredStack>& ingredients = recipe->Ingredients;
    // Within one recipe, an ingredient may appear in only one row, so amounts are never summed
    // across rows.
    if (std::any_of(ingredients.begin(), ingredients.end(),
                    [&](const StoredStack& s) { return s.Type == *ingredient; }))
      return ContentError{file, r.Where + ", ingredient",
                          "a second row for " + std::string(f[2]) + " in this recipe"};
    if (ingredients.size() == kMaxIngredients)
      return ContentError{file, r.Where,
                          "more than " + std::to_string(kMaxIngredients) + " ingredients"};
    ingredients.push_back({*ingredient, static_cast<uint32_t>(*amount)});
    return std::nullopt;
  };
  // The recipe reader appends to the same `stocks` as the offer reader, so a keeper already named
  // in shops.tsv gets the recipes in that keeper's existing entry.
  if (auto error = ReadTable(recipes_path, kRecipeColumns, read_recipe)) return *error;
  return stocks;
}
