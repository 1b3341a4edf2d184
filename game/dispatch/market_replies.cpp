// The market: the message that opens its window, the lists the window missed while it was
// being opened, and the outcomes of buying, retrieving and offering, told on the information
// bar. The items themselves arrive as inventory messages.

#include <string>

#include "data/item_table.h"
#include "game/dispatch/dispatcher.h"
#include "game/windows/feature_windows.h"
#include "game/windows/market_window.h"
#include "protocol/kinds.h"
#include "protocol/market_messages.h"
#include "protocol/messages.h"
#include "ui/overlays.h"

namespace {

// Formats an offer as amount, a space and the item name. For example, 3 of a type named X gives "3
// X". ItemOrNone supplies a name even for an unknown type.
std::string Stack(const MarketOffer& offer) {
  return std::to_string(offer.Amount) + " " + std::string(ItemOrNone(offer.ItemType).Name);
}

}  // namespace

namespace replies {

// Only a kMarketItems message whose list code is kOpen opens the market. Every other message is
// handed to the window only in the pass in which it opened. The start position is kept so the
// window can read from the beginning.
bool MarketMessage(TDispatcher& d, ServerMessage& message) {
  TBitStream& p = *message.Payload;
  const int64_t start = p.Position();
  if (message.Type == server_kind::kMarketItems) {
    const uint32_t code = p.ReadBits(4);
    // A payload too short for the 4-bit list code drops the message.
    if (p.Exhausted()) return false;
    if (code == market_list::kOpen) {
      OpenMarket(d.Game);
      return true;
    }
  }
  // The open window read it as a control, unless it opened in this very pass.
  ZO_MarketWindow* window = d.Game.Windows != nullptr ? d.Game.Windows->Market() : nullptr;
  // With no window, or with one open since an earlier pass, the message counts as read here.
  if (window == nullptr || !window->JustOpened) return true;
  // Rewinds, so the window's Read sees the list code too.
  p.Seek(start);
  return window->Read(message, message.Type);
}

bool MarketRetrieved(TDispatcher&, ServerMessage& message) {
  const std::optional<MarketResult> result = ReadMarketRetrieveResult(*message.Payload);
  if (!result) return false;
  // Indexed by result code. Code 0 is handled first as success, so slot 0 is never read. Codes
  // past the table show nothing.
  static constexpr const char* kRefusals[] = {
      nullptr, "[Warning] Not enough inventory space to retrieve item",
      "[Warning] You have too much weight to retrieve the item",
      "[Warning] You can't retrieve this item"};
  if (result->Code == 0) {
    ShowInformation("[Information] Retrieved " + Stack(result->Offer));
  } else if (result->Code < std::size(kRefusals)) {
    ShowInformation(kRefusals[result->Code]);
  }
  return true;
}

bool MarketBought(TDispatcher&, ServerMessage& message) {
  const std::optional<MarketResult> result = ReadMarketBuyResult(*message.Payload);
  if (!result) return false;
  static constexpr const char* kRefusals[] = {
      nullptr,
      "[Warning] Not enough inventory space to buy item",
      "[Warning] You don't have enough gold to buy this item",
      "[Warning] You have too much weight to buy the item",
      "[Warning] You can't buy this item",
      "[Warning] You can't buy your own items"};
  if (result->Code == 0) {
    // The product is taken in 64 bits. For example, 1000 items at 5000000 each gives 5000000000,
    // which is past the 32-bit range.
    const uint64_t total = uint64_t{result->Offer.Amount} * result->Offer.Price;
    ShowInformation("[Information] Bought " + Stack(result->Offer) + " for " +
                    std::to_string(total) + " gold");
  } else if (result->Code < std::size(kRefusals)) {
    ShowInformation(kRefusals[result->Code]);
  }
  return true;
}

// Only codes 1 and 2 are told; every other code, 0 included, shows nothing.
bool MarketSaleRefused(TDispatcher&, ServerMessage& message) {
  const std::optional<uint8_t> code = ReadMarketSellRefused(*message.Payload);
  if (!code) return false;
  if (*code == 1) ShowInformation("[Warning] You can't put any more items for sale");
  if (*code == 2) ShowInformation("[Warning] You can't sell this item");
  return true;
}

}  // namespace replies
