#pragma once

// Shops on the wire: a shop keeper's offer (what it sells, buys and crafts, carried by the NPC
// interaction message), the buy, sell and craft requests (client kinds 31, 32, 33) and their
// results (server kinds 53, 54, 55). Readers are pure: none when the payload ends early;
// values are checked by their users.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/bit_stream.h"

inline constexpr int32_t kShopListCountBits = 8;
inline constexpr int32_t kIngredientCountBits = 6;
inline constexpr int32_t kShopNameWidth = 6;
inline constexpr int32_t kBuyAmountBits = 8;
inline constexpr int32_t kSellAmountBits = 24;

struct ShopItem {
  uint16_t Type = 0;
  uint32_t Price = 0;  // gold for one piece; Esc(16, 30)
};
// One ingredient of a recipe; also one stored stack of a locker or chest.
struct StoredStack {
  uint16_t Type = 0;
  uint32_t Amount = 0;
};
struct CraftItem {
  uint16_t Type = 0;                     // what is made
  std::vector<StoredStack> Ingredients;  // fewer than 64
};
struct ShopInfo {
  std::string Name;
  std::vector<ShopItem> Selling;  // each list fewer than 256
  std::vector<ShopItem> Buying;
  std::vector<CraftItem> Craftable;
};

// Client kinds 31, 32 and 33.
struct BuyRequest {
  uint32_t NpcRef = 0;
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 8 bits
};
struct SellRequest {
  uint32_t NpcRef = 0;
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 24 bits
};
struct CraftRequest {
  uint32_t NpcRef = 0;
  uint16_t Type = 0;
};

// Server kinds 53 and 54: every field travels whatever the code.
struct TradeResult {
  uint8_t Code = 0;  // 0 done; else why not
  uint16_t Type = 0;
  uint32_t Amount = 0;  // 8 bits for a purchase, 24 for a sale
  uint32_t Gold = 0;    // 24 bits for a purchase, 30 for a sale
};
// Server kind 55.
struct CraftResult {
  uint8_t Code = 0;
  uint16_t Type = 0;
};

// The offer as it follows the interaction kind and the NPC reference.
std::optional<ShopInfo> ReadShopInfo(TBitStream& payload);
bool WriteShopInfo(TBitStream& payload, const ShopInfo& info);

std::optional<BuyRequest> ReadBuyRequest(TBitStream& payload);
std::optional<SellRequest> ReadSellRequest(TBitStream& payload);
std::optional<CraftRequest> ReadCraftRequest(TBitStream& payload);
std::optional<TradeResult> ReadBuyResult(TBitStream& payload);
std::optional<TradeResult> ReadSellResult(TBitStream& payload);
std::optional<CraftResult> ReadCraftResult(TBitStream& payload);

// Padded, ready to queue; none when a value does not fit its field.
std::unique_ptr<TBitStream> BuyRequestPayload(const BuyRequest& request);
std::unique_ptr<TBitStream> SellRequestPayload(const SellRequest& request);
std::unique_ptr<TBitStream> CraftRequestPayload(const CraftRequest& request);
std::unique_ptr<TBitStream> BuyResultPayload(const TradeResult& result);
std::unique_ptr<TBitStream> SellResultPayload(const TradeResult& result);
std::unique_ptr<TBitStream> CraftResultPayload(const CraftResult& result);
