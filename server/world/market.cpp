// The market: the clerk opens it, players look at a type's offers, put stacks up for sale,
// buy, and take back their unsold stacks and the gold their sales earned. Every action
// changes the world at once and goes to the store in one transaction with the characters it
// changed, in the order the actions came, so no gold or item is ever made or lost.
#include <algorithm>

#include "data/item_table.h"
#include "library/log.h"
#include "protocol/item_messages.h"
#include "protocol/kinds.h"
#include "protocol/market_messages.h"
#include "server/world/character_state.h"
#include "server/world/inventory.h"
#include "server/world/world.h"

namespace {

// Result codes of retrieving (kind 101), buying (102) and offering (103).
constexpr uint8_t kMarketDone = 0;
// These codes overlap in value across the three actions. Each is meaningful only inside the
// payload kind its own handler sends: kMarketRetrieveResult, kMarketBuyResult or
// kMarketSellRefused.
constexpr uint8_t kRetrieveNoRoom = 1;
constexpr uint8_t kRetrieveTooHeavy = 2;
constexpr uint8_t kRetrieveRefused = 3;
constexpr uint8_t kBuyNoRoom = 1;
constexpr uint8_t kBuyNoGold = 2;
constexpr uint8_t kBuyTooHeavy = 3;
constexpr uint8_t kBuyRefused = 4;
constexpr uint8_t kBuyOwnItems = 5;
constexpr uint8_t kSellTooMany = 1;
constexpr uint8_t kSellRefused = 2;

// The gold slot's field is 31 bits.
constexpr int64_t kMaxShownEarnings = (int64_t{1} << 31) - 1;

// Gold cannot be offered, and the type must be found in the item table. Both failures are refused
// alike in OnMarketSell.
bool Sellable(uint16_t type) {
  return type != kGoldItem && FindItem(type) != nullptr;
}

// Builds the amount and the item name, e.g. 25 of a type gives "25 " followed by its name. It is
// used only in the seller's sale notice.
std::string StackName(uint32_t amount, uint16_t type) {
  return std::to_string(amount) + " " + std::string(ItemOrNone(type).Name);
}

}  // namespace

// Replaces the book's contents with the store's. Setting MarketCheckedAt to the load time means
// ExpireMarketOffers reports only offers whose lifetime ends after the load. Offers that ran out
// while the server was down are not reported.
void TWorld::LoadMarket() {
  const MarketContents contents = Store.LoadMarket();
  Market.Load(contents);
  MarketCheckedAt = UnixNow();
  if (!contents.Offers.empty()) {
    LogInfo("world", std::to_string(contents.Offers.size()) + " market offers loaded");
  }
}

// The clerk's id is what AtMarket re-checks on every later request. MarketType is reset so that
// MarketTypeChanged pushes no offers for a type viewed on an earlier visit. The client gets the
// open message, then the whole type list, then the player's own offers and earnings.
void TWorld::OpenMarket(Player& player, const WorldNpc& clerk) {
  const SessionId id = player.Session;
  player.MarketNpc = clerk.Id;
  player.MarketType.reset();
  SendPayload(id, server_kind::kMarketItems, MarketItemsPayload({market_list::kOpen, {}, 0}));
  SendPayload(id, server_kind::kMarketItems,
              MarketItemsPayload({market_list::kWhole, Market.TypesForSale(UnixNow()), 0}));
  SendOwnOffers(player);
}

// A MarketNpc of 0 means no market window is open. ServiceNpc re-checks that the clerk is alive,
// on the player's map, in talk range and has the market role. A player who walks away after
// opening is therefore refused.
bool TWorld::AtMarket(Player& player, const char* request) {
  if (player.MarketNpc != 0 && ServiceNpc(player, player.MarketNpc, "market")) return true;
  Refuse(player, request);
  return false;
}

// Returns early when no market is open, so the close message is sent at most once per opening.
void TWorld::CloseMarket(Player& player) {
  if (player.MarketNpc == 0) return;
  player.MarketNpc = 0;
  player.MarketType.reset();
  SendPayload(player.Session, server_kind::kMarketItems,
              MarketItemsPayload({market_list::kClose, {}, 0}));
}

void TWorld::SendOwnOffers(Player& player) {
  MarketOwnOffers own;
  // Earnings are held as int64 but shown in 31 bits, so they are clamped. For example,
  // 3,000,000,000 earned shows as 2,147,483,647, while the full amount stays in the book and can
  // be retrieved in parts.
  own.Gold =
      static_cast<uint32_t>(std::min(Market.Earnings(player.Character.Id), kMaxShownEarnings));
  own.Offers = Market.OwnOffers(player.Character.Id);
  SendPayload(player.Session, server_kind::kMarketOwnOffers, MarketOwnOffersPayload(own));
}

// Every player with the market open gets the added or removed notice for the type. Only those
// viewing that type also get its refreshed offers. The list is computed once, lazily, and shared,
// since all viewers see it at the same `now`.
void TWorld::MarketTypeChanged(uint16_t type, bool added) {
  const int64_t now = UnixNow();
  std::optional<std::vector<MarketOffer>> offers;
  for (auto& [id, player] : Players) {
    if (player.MarketNpc == 0) continue;
    SendPayload(
        id, server_kind::kMarketItems,
        MarketItemsPayload({added ? market_list::kAdded : market_list::kRemoved, {}, type}));
    if (player.MarketType != type) continue;
    if (!offers) offers = Market.OffersOfType(type, now);
    SendPayload(id, server_kind::kMarketOffers, MarketTypeOffersPayload({type, *offers}));
  }
}

// Each call covers the window (MarketCheckedAt, now], so every offer's expiry is announced once
// across calls. If the clock has not moved forward, nothing is done and the checkpoint is never
// moved back. Expired offers stay in the book to be retrieved; only the public lists change.
void TWorld::ExpireMarketOffers() {
  const int64_t now = UnixNow();
  if (now <= MarketCheckedAt) return;
  for (const MarketOfferRecord& offer : Market.ExpiredBetween(MarketCheckedAt, now)) {
    MarketTypeChanged(offer.Type, false);
  }
  MarketCheckedAt = now;
}

// Each changed character gets LastSavedAt stamped and its record copied into the change. The book
// change and those inventories are then stored in one call. The worker task returns an empty
// function when the store succeeds, and otherwise one that logs an error.
void TWorld::SaveMarketChange(MarketChange change, const std::vector<Player*>& characters) {
  const uint64_t now = Server.NowMs();
  for (Player* p : characters) {
    p->LastSavedAt = now;
    change.Characters.push_back(p->Character);
  }
  StoreWork.Submit([this, change = std::move(change)]() -> std::function<void()> {
    if (Store.SaveMarketChange(change)) return {};
    return [] { LogError("world", "a market action was not saved"); };
  });
}

// MarketType is recorded before the list is sent, so later MarketTypeChanged calls keep this
// player's offer list current.
void TWorld::OnMarketOffers(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "market offers");
  if (!player) return;
  const std::optional<uint16_t> type = ReadMarketOffersRequest(payload);
  if (!type) return Refuse(*player, "market offers request malformed");
  if (!AtMarket(*player, "market offers away from the market")) return;
  player->MarketType = *type;
  SendPayload(id, server_kind::kMarketOffers,
              MarketTypeOffersPayload({*type, Market.OffersOfType(*type, UnixNow())}));
}

// Clears the same state as CloseMarket but sends no close message back.
void TWorld::OnLeaveMarket(SessionId id, TBitStream&) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "leaving the market");
  if (!player) return;
  // The client closed its window itself.
  player->MarketNpc = 0;
  player->MarketType.reset();
}

void TWorld::OnMarketSell(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "market sale");
  if (!player) return;
  const std::optional<MarketOffer> request = ReadMarketSell(payload);
  if (!request) return Refuse(*player, "market sale malformed");
  if (!AtMarket(*player, "market sale away from the market")) return;
  // The client's form lets through only these.
  if (!IsMarketStack(request->Amount) || request->Price < 1 || request->Price > kMaxMarketPrice) {
    return Refuse(*player, "market sale of a stack size or at a price the market does not take");
  }
  CharacterRecord& c = player->Character;
  // The `hostile` flag is passed through to RefuseWith; of the calls below, only the gold case
  // sets it.
  auto refuse = [&](uint8_t code, const char* why, bool hostile) {
    RefuseWith(*player, why, hostile, server_kind::kMarketSellRefused,
               MarketSellRefusedPayload(code));
  };
  if (!Sellable(request->ItemType)) return refuse(kSellRefused, "market sale of gold", true);
  if (AmountHeld(c.Items, request->ItemType) < request->Amount) {
    return refuse(kSellRefused, "market sale of more than the character carries", false);
  }
  // CountOf counts expired offers not yet taken back, so they keep counting against
  // MaxMarketOffers until retrieved.
  if (Market.CountOf(c.Id) >= Options.MaxMarketOffers) {
    return refuse(kSellTooMany, "market sale past the offers a seller may have", false);
  }
  // The items leave the inventory and the offer enters the book together. Both then go to the
  // store in the one MarketChange with the character's record. `offer` refers into the book's map,
  // so it is copied into the change before anything else alters the book.
  RemoveItems(c.Items, request->ItemType, request->Amount);
  const MarketOfferRecord& offer =
      Market.Add(c.Id, request->ItemType, request->Amount, request->Price, UnixNow());
  SendPayload(id, server_kind::kItemsRemoved,
              ItemAmountPayload({request->ItemType, request->Amount}));
  MarketChange change;
  change.Added = offer;
  SaveMarketChange(std::move(change), {player});
  SendOwnOffers(*player);
  // Announced as added even when the type already had offers for sale.
  MarketTypeChanged(request->ItemType, true);
}

void TWorld::OnMarketRetrieve(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "market retrieval");
  if (!player) return;
  const std::optional<MarketOffer> request = ReadMarketRetrieve(payload);
  if (!request) return Refuse(*player, "market retrieval malformed");
  if (!AtMarket(*player, "market retrieval away from the market")) return;
  CharacterRecord& c = player->Character;
  // The answer echoes the requested type and amount, with a price of 0.
  MarketResult result{kMarketDone, {request->ItemType, request->Amount, 0}};
  auto refuse = [&](uint8_t code, const char* why) {
    result.Code = code;
    RefuseWith(*player, why, false, server_kind::kMarketRetrieveResult,
               MarketRetrieveResultPayload(result));
  };
  // Retrieving gold withdraws earnings, and any amount from 1 up to the balance is allowed. For
  // example, with 500 earned, a request of 200 leaves 300, and a request of 600 is refused.
  const bool gold = request->ItemType == kGoldItem;
  const int64_t earned = Market.Earnings(c.Id);
  // ToRetrieve prefers an expired offer of that type and stack size, and otherwise returns the
  // oldest.
  const MarketOfferRecord* offer =
      gold ? nullptr : Market.ToRetrieve(c.Id, request->ItemType, request->Amount, UnixNow());
  if (gold ? request->Amount == 0 || request->Amount > earned : offer == nullptr) {
    return refuse(kRetrieveRefused, "market retrieval of what the character has not there");
  }
  // The checks run on a copy, so a refused retrieval leaves the inventory untouched.
  std::vector<InventoryEntry> after = c.Items;
  if (AddItems(after, request->ItemType, request->Amount) != AddOutcome::kAdded) {
    return refuse(kRetrieveNoRoom, "market retrieval without room in the grid");
  }
  // Weight is checked only for items; gold retrieval skips CanCarry.
  if (!gold && !CanCarry(c, after)) {
    return refuse(kRetrieveTooHeavy, "market retrieval too heavy to carry");
  }
  c.Items = std::move(after);
  MarketChange change;
  bool was_for_sale = false;
  if (gold) {
    Market.SetEarnings(c.Id, earned - request->Amount);
    change.Earnings = MarketChange::Earned{c.Id, earned - request->Amount};
  } else {
    // This must be read, and the id taken, before Remove. `offer` points into the book's map, and
    // Remove erases it.
    was_for_sale = Market.ForSale(*offer, UnixNow());
    change.Removed = offer->Id;
    Market.Remove(offer->Id);
  }
  SendPayload(id, server_kind::kItemsAdded,
              ItemAmountPayload({request->ItemType, request->Amount}));
  SendPayload(id, server_kind::kMarketRetrieveResult, MarketRetrieveResultPayload(result));
  SaveMarketChange(std::move(change), {player});
  SendOwnOffers(*player);
  // Only an offer still for sale changes the public lists. An expired one was already announced as
  // removed by ExpireMarketOffers.
  if (was_for_sale) MarketTypeChanged(request->ItemType, false);
}

void TWorld::OnMarketBuy(SessionId id, TBitStream& payload) {
  Player* player = PlayerIn(id, PlayerPhase::kPlaying, "market purchase");
  if (!player) return;
  const std::optional<MarketOffer> request = ReadMarketBuy(payload);
  if (!request) return Refuse(*player, "market purchase malformed");
  if (!AtMarket(*player, "market purchase away from the market")) return;
  CharacterRecord& c = player->Character;
  MarketResult result{kMarketDone, *request};
  auto refuse = [&](uint8_t code, const char* why) {
    result.Code = code;
    RefuseWith(*player, why, false, server_kind::kMarketBuyResult, MarketBuyResultPayload(result));
  };
  MarketMiss miss = MarketMiss::kNone;
  // The match needs the exact type, stack size and price. The oldest such offer for sale that is
  // not the buyer's own is chosen, and `miss` says why none was found.
  const MarketOfferRecord* offer =
      Market.ToBuy(request->ItemType, request->Amount, request->Price, c.Id, UnixNow(), miss);
  // Another buyer may have been first: not the client's fault.
  if (miss == MarketMiss::kOwnOnly) return refuse(kBuyOwnItems, "market purchase of own items");
  if (!offer) return refuse(kBuyRefused, "market purchase of an offer no longer there");
  // Stack sizes and prices are checked at sale, so the largest total is 500 × 10,000,000 =
  // 5,000,000,000. That is past 32 bits, so the product is taken in 64 bits.
  const uint64_t total = uint64_t{offer->Amount} * offer->Price;
  if (AmountHeld(c.Items, kGoldItem) < total) {
    return refuse(kBuyNoGold, "market purchase without gold");
  }
  // The client takes the gold first, then adds the items, as the messages below say.
  std::vector<InventoryEntry> after = c.Items;
  if (total > 0) RemoveItems(after, kGoldItem, static_cast<uint32_t>(total));
  if (AddItems(after, offer->Type, offer->Amount) != AddOutcome::kAdded) {
    return refuse(kBuyNoRoom, "market purchase without room in the grid");
  }
  if (!CanCarry(c, after)) return refuse(kBuyTooHeavy, "market purchase too heavy to carry");

  c.Items = std::move(after);
  // A copy is kept because `offer` points into the book's map, which Remove erases from.
  const MarketOfferRecord sold = *offer;
  Market.Remove(sold.Id);
  // The seller is credited in the book at once, whether online or not. The new balance goes to the
  // store in the same change as the removal.
  const int64_t earned = Market.Earnings(sold.Seller) + static_cast<int64_t>(total);
  Market.SetEarnings(sold.Seller, earned);
  SendPayload(id, server_kind::kItemsRemoved,
              ItemAmountPayload({kGoldItem, static_cast<uint32_t>(total)}));
  SendPayload(id, server_kind::kItemsAdded, ItemAmountPayload({sold.Type, sold.Amount}));
  SendPayload(id, server_kind::kMarketBuyResult, MarketBuyResultPayload(result));
  MarketChange change;
  change.Removed = sold.Id;
  change.Earnings = MarketChange::Earned{sold.Seller, earned};
  // Only the buyer's character record goes with the change; the seller's side is just the earnings
  // entry.
  SaveMarketChange(std::move(change), {player});

  // The seller gets the text only while playing. SendOwnOffers runs only if the seller has the
  // market open, so the gold and offers shown there update.
  if (Player* seller = PlayerOfCharacter(sold.Seller)) {
    if (seller->Phase == PlayerPhase::kPlaying) {
      SendText(*seller, "[Market] " + StackName(sold.Amount, sold.Type) + " sold for " +
                            std::to_string(total) + " gold.");
    }
    if (seller->MarketNpc != 0) SendOwnOffers(*seller);
  }
  MarketTypeChanged(sold.Type, false);
}
