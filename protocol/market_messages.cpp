/*
 * Encodes and decodes the market messages listed in the header. Each reader pulls fields in wire
 * order and passes the result to IfComplete, so a payload that ends early gives nothing. Each
 * builder checks values with FitsBits or FitsEscaped and returns null as soon as one does not fit,
 * then pads the payload. Offers share one layout (type, amount Esc(9, 31), price Esc(16, 24, 31))
 * through ReadOffer, WriteOffer and OfferFits; the sale uses a narrower price, and the retrieval
 * carries none. Lists of offers share an Esc(8, 16) count through ReadOffers, OffersFit and
 * WriteOffers.
 */
#include "protocol/market_messages.h"

#include "protocol/field_codecs.h"
#include "protocol/messages.h"

namespace {

constexpr int32_t kCodeBits = 4;
constexpr int32_t kGoldBits = 31;

// Per FitsEscaped this count carries values below 255 + 65535, which is why kMaxMarketEntries is
// 65789.
uint32_t ReadCount(TBitStream& p) {
  return p.ReadEscaped(8, 16);
}

// Reads without a completeness check; every caller checks the stream afterwards.
MarketOffer ReadOffer(TBitStream& p) {
  MarketOffer offer;
  offer.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  offer.Amount = p.ReadEscaped(9, 31);
  offer.Price = p.ReadEscaped(16, 24, 31);
  return offer;
}

// Mirrors the widths of WriteOffer and ReadOffer; the three define one layout and must change
// together.
bool OfferFits(const MarketOffer& offer) {
  return FitsBits(offer.ItemType, kItemTypeBits) && FitsEscaped(offer.Amount, {9, 31}) &&
         FitsEscaped(offer.Price, {16, 24, 31});
}

void WriteOffer(TBitStream& p, const MarketOffer& offer) {
  p.WriteBits(offer.ItemType, kItemTypeBits);
  p.WriteEscaped(offer.Amount, 9, 31);
  p.WriteEscaped(offer.Price, 16, 24, 31);
}

// The loop also stops once the stream is exhausted, so a large count in a short payload adds at
// most one partly read offer, and the caller's IfComplete then rejects the whole message.
std::vector<MarketOffer> ReadOffers(TBitStream& p) {
  std::vector<MarketOffer> offers;
  const uint32_t count = ReadCount(p);
  for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) offers.push_back(ReadOffer(p));
  return offers;
}

bool OffersFit(const std::vector<MarketOffer>& offers) {
  // The count is checked first, so a list too long for Esc(8, 16) is refused before any offer is
  // examined.
  if (!FitsEscaped(offers.size(), {8, 16})) return false;
  for (const MarketOffer& offer : offers) {
    if (!OfferFits(offer)) return false;
  }
  return true;
}

void WriteOffers(TBitStream& p, const std::vector<MarketOffer>& offers) {
  p.WriteEscaped(static_cast<uint32_t>(offers.size()), 8, 16);
  for (const MarketOffer& offer : offers) WriteOffer(p, offer);
}

// Only code 0 carries the stack, and any other code is the whole message; with_price tells the buy
// result, which has a price, from the retrieval result, which has none.
std::optional<MarketResult> ReadResult(TBitStream& p, bool with_price) {
  MarketResult result;
  result.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  if (result.Code == 0) {
    result.Offer.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
    result.Offer.Amount = p.ReadEscaped(9, 31);
    if (with_price) result.Offer.Price = p.ReadEscaped(16, 24, 31);
  }
  return IfComplete(p, result);
}

std::unique_ptr<TBitStream> ResultPayload(const MarketResult& result, bool with_price) {
  // The code width is checked first; the offer is checked only for code 0, the one case where it
  // is written.
  if (!FitsBits(result.Code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(result.Code, kCodeBits);
  if (result.Code == 0) {
    if (!OfferFits(result.Offer)) return nullptr;
    p->WriteBits(result.Offer.ItemType, kItemTypeBits);
    p->WriteEscaped(result.Offer.Amount, 9, 31);
    if (with_price) p->WriteEscaped(result.Offer.Price, 16, 24, 31);
  }
  return Padded(std::move(p));
}

}  // namespace

std::optional<uint16_t> ReadMarketOffersRequest(TBitStream& p) {
  const auto type = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  return IfComplete(p, type);
}

std::optional<MarketOffer> ReadMarketSell(TBitStream& p) {
  MarketOffer offer;
  offer.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  offer.Amount = p.ReadEscaped(9, 31);
  // The sale's price is Esc(16, 31), narrower than ReadOffer's Esc(16, 24, 31), so this reader
  // cannot share ReadOffer.
  offer.Price = p.ReadEscaped(16, 31);
  return IfComplete(p, offer);
}

std::optional<MarketOffer> ReadMarketRetrieve(TBitStream& p) {
  MarketOffer offer;
  offer.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  offer.Amount = p.ReadEscaped(9, 31);
  return IfComplete(p, offer);
}

std::optional<MarketOffer> ReadMarketBuy(TBitStream& p) {
  const MarketOffer offer = ReadOffer(p);
  return IfComplete(p, offer);
}

std::optional<MarketItems> ReadMarketItems(TBitStream& p) {
  MarketItems items;
  items.Code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  // Open, close and unknown codes carry nothing after the code; added and removed carry one type.
  if (items.Code == market_list::kWhole) {
    const uint32_t count = ReadCount(p);
    for (uint32_t i = 0; i < count && !p.Exhausted(); ++i) {
      MarketItem item;
      item.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
      // A type's number of offers, Esc(6, 10, 31).
      item.Amount = p.ReadEscaped(6, 10, 31);
      items.Items.push_back(item);
    }
  } else if (items.Code == market_list::kAdded || items.Code == market_list::kRemoved) {
    items.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  }
  return IfComplete(p, std::move(items));
}

std::optional<MarketOwnOffers> ReadMarketOwnOffers(TBitStream& p) {
  MarketOwnOffers own;
  // The leading code field is read and dropped; both builders below always write 0 there.
  p.ReadBits(kCodeBits);
  own.Gold = p.ReadBits(kGoldBits);
  own.Offers = ReadOffers(p);
  return IfComplete(p, std::move(own));
}

std::optional<MarketTypeOffers> ReadMarketTypeOffers(TBitStream& p) {
  MarketTypeOffers offers;
  p.ReadBits(kCodeBits);
  offers.ItemType = static_cast<uint16_t>(p.ReadBits(kItemTypeBits));
  offers.Offers = ReadOffers(p);
  return IfComplete(p, std::move(offers));
}

std::optional<MarketResult> ReadMarketRetrieveResult(TBitStream& p) {
  return ReadResult(p, false);
}

std::optional<MarketResult> ReadMarketBuyResult(TBitStream& p) {
  return ReadResult(p, true);
}

std::optional<uint8_t> ReadMarketSellRefused(TBitStream& p) {
  const auto code = static_cast<uint8_t>(p.ReadBits(kCodeBits));
  return IfComplete(p, code);
}

std::unique_ptr<TBitStream> MarketOffersRequestPayload(uint16_t type) {
  if (!FitsBits(type, kItemTypeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(type, kItemTypeBits);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketSellPayload(const MarketOffer& offer) {
  // Checked against the sale's own price widths, Esc(16, 31), which carry values below 65535 +
  // 2^31 - 1.
  if (!FitsBits(offer.ItemType, kItemTypeBits) || !FitsEscaped(offer.Amount, {9, 31}) ||
      !FitsEscaped(offer.Price, {16, 31})) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(offer.ItemType, kItemTypeBits);
  p->WriteEscaped(offer.Amount, 9, 31);
  p->WriteEscaped(offer.Price, 16, 31);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketRetrievePayload(const MarketOffer& offer) {
  if (!FitsBits(offer.ItemType, kItemTypeBits) || !FitsEscaped(offer.Amount, {9, 31})) {
    return nullptr;
  }
  auto p = NewPayload();
  p->WriteBits(offer.ItemType, kItemTypeBits);
  p->WriteEscaped(offer.Amount, 9, 31);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketBuyPayload(const MarketOffer& offer) {
  if (!OfferFits(offer)) return nullptr;
  auto p = NewPayload();
  WriteOffer(*p, offer);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketItemsPayload(const MarketItems& items) {
  if (!FitsBits(items.Code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(items.Code, kCodeBits);
  // For code 1, the count is checked before it is written and each item before its own fields, so
  // one bad item gives null even after earlier items were written.
  if (items.Code == market_list::kWhole) {
    if (!FitsEscaped(items.Items.size(), {8, 16})) return nullptr;
    p->WriteEscaped(static_cast<uint32_t>(items.Items.size()), 8, 16);
    for (const MarketItem& item : items.Items) {
      if (!FitsBits(item.ItemType, kItemTypeBits) || !FitsEscaped(item.Amount, {6, 10, 31})) {
        return nullptr;
      }
      p->WriteBits(item.ItemType, kItemTypeBits);
      p->WriteEscaped(item.Amount, 6, 10, 31);
    }
  } else if (items.Code == market_list::kAdded || items.Code == market_list::kRemoved) {
    if (!FitsBits(items.ItemType, kItemTypeBits)) return nullptr;
    p->WriteBits(items.ItemType, kItemTypeBits);
  }
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketOwnOffersPayload(const MarketOwnOffers& own) {
  if (!FitsBits(own.Gold, kGoldBits) || !OffersFit(own.Offers)) return nullptr;
  auto p = NewPayload();
  // The code field is always 0, and ReadMarketOwnOffers skips it.
  p->WriteBits(0, kCodeBits);
  p->WriteBits(own.Gold, kGoldBits);
  WriteOffers(*p, own.Offers);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketTypeOffersPayload(const MarketTypeOffers& offers) {
  if (!FitsBits(offers.ItemType, kItemTypeBits) || !OffersFit(offers.Offers)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(0, kCodeBits);
  p->WriteBits(offers.ItemType, kItemTypeBits);
  WriteOffers(*p, offers.Offers);
  return Padded(std::move(p));
}

std::unique_ptr<TBitStream> MarketRetrieveResultPayload(const MarketResult& result) {
  return ResultPayload(result, false);
}

std::unique_ptr<TBitStream> MarketBuyResultPayload(const MarketResult& result) {
  return ResultPayload(result, true);
}

std::unique_ptr<TBitStream> MarketSellRefusedPayload(uint8_t code) {
  if (!FitsBits(code, kCodeBits)) return nullptr;
  auto p = NewPayload();
  p->WriteBits(code, kCodeBits);
  return Padded(std::move(p));
}
