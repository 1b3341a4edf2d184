/*
 * Encodes and decodes the shop messages as fixed sequences of bit fields. Readers pull every field
 * in wire order and pass the result through IfComplete, so a payload that ended early yields none.
 * Writers check every value against its field before writing any bit, so a refused value leaves
 * the stream untouched. The request and result builders start from NewPayload and return through
 * Padded, and share one helper per field layout so the buy and sell forms differ only in their
 * widths.
 */
#include "protocol/shop_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kBuyGoldBits = 24;
constexpr int32_t kSellGoldBits = 30;
// An 8-bit count holds at most 255 entries and a 6-bit one at most 63, matching the limits noted
// in the header.
constexpr uint32_t kMaxListEntries = (1u << kShopListCountBits) - 1;
constexpr uint32_t kMaxIngredients = (1u << kIngredientCountBits) - 1;

// These checks use the same escape widths as the matching ReadEscaped and WriteEscaped calls
// below; changing one means changing the others.
bool FitsPrice(uint32_t price) {
  return FitsEscaped(price, {16, 30});
}
bool FitsIngredientAmount(uint32_t amount) {
  return FitsEscaped(amount, {8, 16, 30});
}

std::vector<ShopItem> ReadShopItems(TBitStream& p) {
  // The vector is sized straight from the 8-bit count, so a list never holds more than 255 items.
  std::vector<ShopItem> items(p.ReadBits(kShopListCountBits));
  for (ShopItem& item : items) {
    item.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    item.Price = p.ReadEscaped(16, 30);
  }
  return items;
}

// Checks a whole list before any bit is written, so WriteShopInfo can refuse without leaving half
// a list in the stream.
bool Writable(const std::vector<ShopItem>& items) {
  if (items.size() > kMaxListEntries) return false;
  for (const ShopItem& item : items) {
    if (!FitsBits(item.Type, kItemTypeBits) || !FitsPrice(item.Price)) return false;
  }
  return true;
}

void WriteShopItems(TBitStream& p, const std::vector<ShopItem>& items) {
  p.WriteBits(static_cast<uint32_t>(items.size()), kShopListCountBits);
  for (const ShopItem& item : items) {
    p.WriteBits(item.Type, kItemTypeBits);
    p.WriteEscaped(item.Price, 16, 30);
  }
}

// T needs Code, Type, Amount and Gold; the fields are read in the same order TradeResultPayload
// writes them.
template <typename T>
T ReadCodeTypeAmountGold(TBitStream& p, int32_t amount_bits, int32_t gold_bits) {
  T result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  result.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  result.Amount = p.ReadBits(amount_bits);
  result.Gold = p.ReadBits(gold_bits);
  return result;
}

std::unique_ptr<TBitStream> TradeResultPayload(const TradeResult& r, int32_t amount_bits,
                                               int32_t gold_bits) {
  // All four fields are checked before NewPayload is called, so a refusal builds no payload at
  // all.
  if (!FitsBits(r.Code, kCodeBits) || !FitsBits(r.Type, kItemTypeBits) ||
      !FitsBits(r.Amount, amount_bits) || !FitsBits(r.Gold, gold_bits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(r.Code, kCodeBits);
  p->WriteBits(r.Type, kItemTypeBits);
  p->WriteBits(r.Amount, amount_bits);
  p->WriteBits(r.Gold, gold_bits);
  return Padded(std::move(p));
}

// Serves both BuyRequest and SellRequest, which differ only in the width of Amount: 8 bits for a
// purchase, 24 for a sale.
template <typename Request>
std::unique_ptr<TBitStream> NpcItemPayload(const Request& r, int32_t amount_bits) {
  if (!FitsBits(r.NpcRef, kNpcRefBits) || !FitsBits(r.Type, kItemTypeBits) ||
      !FitsBits(r.Amount, amount_bits)) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(r.NpcRef, kNpcRefBits);
  p->WriteBits(r.Type, kItemTypeBits);
  p->WriteBits(r.Amount, amount_bits);
  return Padded(std::move(p));
}

}  // namespace

std::optional<ShopInfo> ReadShopInfo(TBitStream& p) {
  ShopInfo info;
  // Fields follow in wire order: name, the selling list, the buying list, then the recipes.
  info.Name = ReadStr(p, kShopNameWidth);
  info.Selling = ReadShopItems(p);
  info.Buying = ReadShopItems(p);
  // A cut payload reads counts of 0 from here on, so nothing below grows unbounded.
  info.Craftable.resize(p.ReadBits(kShopListCountBits));
  for (CraftItem& item : info.Craftable) {
    item.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    // Each recipe carries its own 6-bit ingredient count, so at most 63 ingredients.
    item.Ingredients.resize(p.ReadBits(kIngredientCountBits));
    for (StoredStack& ingredient : item.Ingredients) {
      ingredient.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
      ingredient.Amount = p.ReadEscaped(8, 16, 30);
    }
  }
  return IfComplete(p, std::move(info));
}

bool WriteShopInfo(TBitStream& p, const ShopInfo& info) {
  // A name of 1 << kShopNameWidth (64) bytes or more is refused, as is any list over 255 entries.
  if (info.Name.size() >= (1u << kShopNameWidth) || !Writable(info.Selling) ||
      !Writable(info.Buying) || info.Craftable.size() > kMaxListEntries) {
    return false;
  }
  // Every recipe and ingredient is checked in this first pass; writing starts only once the whole
  // offer fits.
  for (const CraftItem& item : info.Craftable) {
    if (!FitsBits(item.Type, kItemTypeBits) || item.Ingredients.size() > kMaxIngredients) {
      return false;
    }
    for (const StoredStack& ingredient : item.Ingredients) {
      if (!FitsBits(ingredient.Type, kItemTypeBits) || !FitsIngredientAmount(ingredient.Amount)) {
        return false;
      }
    }
  }
  WriteStr(p, info.Name, kShopNameWidth);
  WriteShopItems(p, info.Selling);
  WriteShopItems(p, info.Buying);
  // The recipe count is written here rather than through WriteShopItems because each entry carries
  // a nested ingredient list instead of a price.
  p.WriteBits(static_cast<uint32_t>(info.Craftable.size()), kShopListCountBits);
  for (const CraftItem& item : info.Craftable) {
    p.WriteBits(item.Type, kItemTypeBits);
    p.WriteBits(static_cast<uint32_t>(item.Ingredients.size()), kIngredientCountBits);
    for (const StoredStack& ingredient : item.Ingredients) {
      p.WriteBits(ingredient.Type, kItemTypeBits);
      p.WriteEscaped(ingredient.Amount, 8, 16, 30);
    }
  }
  return true;
}

// Amount is 8 bits here against 24 in ReadSellRequest; the two readers differ only in that width.
std::optional<BuyRequest> ReadBuyRequest(TBitStream& p) {
  BuyRequest request;
  request.NpcRef = p.ReadBits(kNpcRefBits);
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  request.Amount = p.ReadBits(kBuyAmountBits);
  return IfComplete(p, request);
}

std::optional<SellRequest> ReadSellRequest(TBitStream& p) {
  SellRequest request;
  request.NpcRef = p.ReadBits(kNpcRefBits);
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  request.Amount = p.ReadBits(kSellAmountBits);
  return IfComplete(p, request);
}

// A craft request names only the NPC and the item to make; no amount travels.
std::optional<CraftRequest> ReadCraftRequest(TBitStream& p) {
  CraftRequest request;
  request.NpcRef = p.ReadBits(kNpcRefBits);
  request.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  return IfComplete(p, request);
}

std::optional<TradeResult> ReadBuyResult(TBitStream& p) {
  // Purchase results read an 8-bit amount and 24-bit gold; sale results below read 24 and 30.
  return IfComplete(p, ReadCodeTypeAmountGold<TradeResult>(p, kBuyAmountBits, kBuyGoldBits));
}

std::optional<TradeResult> ReadSellResult(TBitStream& p) {
  return IfComplete(p, ReadCodeTypeAmountGold<TradeResult>(p, kSellAmountBits, kSellGoldBits));
}

// The craft result carries only the code and the item type, with no amount or gold.
std::optional<CraftResult> ReadCraftResult(TBitStream& p) {
  CraftResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  result.Type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  return IfComplete(p, result);
}

std::unique_ptr<TBitStream> BuyRequestPayload(const BuyRequest& r) {
  return NpcItemPayload(r, kBuyAmountBits);
}

std::unique_ptr<TBitStream> SellRequestPayload(const SellRequest& r) {
  return NpcItemPayload(r, kSellAmountBits);
}

std::unique_ptr<TBitStream> CraftRequestPayload(const CraftRequest& r) {
  if (!FitsBits(r.NpcRef, kNpcRefBits) || !FitsBits(r.Type, kItemTypeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.NpcRef, kNpcRefBits);
  p->WriteBits(r.Type, kItemTypeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> BuyResultPayload(const TradeResult& r) {
  return TradeResultPayload(r, kBuyAmountBits, kBuyGoldBits);
}

std::unique_ptr<TBitStream> SellResultPayload(const TradeResult& r) {
  return TradeResultPayload(r, kSellAmountBits, kSellGoldBits);
}

std::unique_ptr<TBitStream> CraftResultPayload(const CraftResult& r) {
  // The code must fit its 4 bits, 0 to 15, or no payload is built.
  if (!FitsBits(r.Code, kCodeBits) || !FitsBits(r.Type, kItemTypeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(r.Code, kCodeBits);
  p->WriteBits(r.Type, kItemTypeBits);
  return Padded(std::move(p));
}
